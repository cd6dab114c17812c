// A WAV file imported as the import command does it: header checks, chunk reads, the whole analysis and
// the analyzer file written beside it.

#include <cstddef>
#include <cstdint>

#include "analysis/import_commands.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vorn::fuzzing::FuzzSession session;
    const std::string path = vorn::fuzzing::WriteInput("input.wav", data, size);
    vorn::ImportWavFile(session.ws, session.host, path, vorn::fuzzing::ScratchFolder() + "input.vrn");
    return 0;
}
