// A batch preset loaded into the listing grid in each of the three listing modes.

#include <cstddef>
#include <cstdint>

#include "batch/batch_presets.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const char* mode : {"AudioCheck", "SourceCheck", "ReferenceCheck"}) {
        vorn::fuzzing::FuzzSession session;
        for (const char* toggle : {"AudioCheck", "SourceCheck", "ReferenceCheck"})
            session.ws.ui.Value(toggle) = 0;
        session.ws.ui.Value(mode) = 1;
        const std::string path = vorn::fuzzing::WriteInput("input.vub", data, size);
        vorn::LoadBatchPresetFile(session.ws, session.host, path);
    }
    return 0;
}
