#pragma once
// Shared by the fuzz targets: a private scratch folder per fuzzing process (removed at exit), the input
// written into a named file there, and a fresh started workspace whose program folder is that folder.

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/program_folders.h"
#include "core/startup.h"
#include "core/workspace.h"
#include "support/fake_host.h"

namespace vorn::fuzzing {

inline void RemoveScratchFolder();

// The scratch folder of this process, ending with "/". Never destroyed, so that the removal at exit can
// still name it.
inline const std::string& ScratchFolder() {
    static const std::string* folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorn-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        std::atexit(RemoveScratchFolder);
        return new std::string(pattern + "/");
    }();
    return *folder;
}

inline void RemoveScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(ScratchFolder(), ignored);
}

// Writes the fuzz input into the scratch file `name` (replacing it) and returns its path.
inline std::string WriteInput(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const std::string path = ScratchFolder() + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!out) std::abort();
    return path;
}

// A workspace as the program has it after start-up on the scratch folder as its program folder. Started
// once per process; every input gets a fresh copy of it.
inline const Workspace& StartedWorkspace() {
    static const Workspace started = [] {
        Workspace ws;
        ws.folders = ResolveProgramFolders(ScratchFolder());
        if (!CreateProgramFolders(ws.folders, nullptr)) std::abort();
        testing::FakeHost host;
        StartUp(ws, host);
        return ws;
    }();
    return started;
}

// The started workspace copied over one kept workspace, so that its tables reuse their storage instead of
// being allocated anew for every input.
inline Workspace& FreshWorkspace() {
    static Workspace* current = new Workspace(StartedWorkspace());
    *current = StartedWorkspace();
    return *current;
}

struct FuzzSession {
    Workspace& ws = FreshWorkspace();
    testing::FakeHost host;
};

}  // namespace vorn::fuzzing
