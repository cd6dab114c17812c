/*
 * Picks one program folder, turns it into an absolute text ending in "/", and derives the four
 * sub-folders from it by plain joining, so that ending has to be there first. Resolving creates
 * nothing on disk; CreateProgramFolders does that from the finished struct. The last two functions
 * split path texts without looking at the disk.
 */
#include "core/program_folders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace vorn {
namespace {

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string Absolute(const std::string& folder) {
    std::error_code ec;
    const auto path = std::filesystem::absolute(folder, ec);
    return ec ? folder : path.lexically_normal().string();
}

}  // namespace

ProgramFolders ResolveProgramFolders(const std::optional<std::string>& home) {
    std::string program;
    // An empty `home` or an empty variable counts as not given and falls through to the next
    // source. The last resort, "VORN", is relative and so lands in the current directory.
    if (home && !home->empty()) {
        program = *home;
    } else if (const char* env = std::getenv("VORN_HOME"); env && *env) {
        program = env;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        program = std::string(xdg) + "/VORN";
    } else if (const char* user = std::getenv("HOME"); user && *user) {
        program = std::string(user) + "/.local/share/VORN";
    } else {
        program = "VORN";
    }
    ProgramFolders folders;
    folders.program = WithSlash(Absolute(program));
    folders.music = folders.program + "VORN Files/Music/";
    folders.sources = folders.program + "VORN Files/Sources/";
    folders.references = folders.program + "VORN Files/References/";
    folders.lame = folders.program + "Lame/";
    return folders;
}

bool CreateProgramFolders(const ProgramFolders& folders, std::string* error) {
    // Stops at the first folder that fails; those made before it stay. A folder that exists
    // already is no failure.
    for (const std::string* folder : {&folders.program, &folders.music, &folders.sources, &folders.references,
                                      &folders.lame}) {
        std::error_code ec;
        std::filesystem::create_directories(*folder, ec);
        if (ec && !std::filesystem::is_directory(*folder)) {
            if (error) *error = *folder + "  cannot be created: " + ec.message();
            return false;
        }
    }
    return true;
}

std::string FileNamePart(const std::string& path) {
    // "/a/b.wav" is cut at 2 and gives "b.wav"; a path ending in a separator gives "".
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string FolderPart(const std::string& path) {
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

}  // namespace vorn
