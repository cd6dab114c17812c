// A multiband preset loaded with "Load" (the four boxes, then every chart), then saved again.

#include <cstddef>
#include <cstdint>

#include "dynamics/multiband_preset_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vorn::fuzzing::FuzzSession session;
    const std::string path = vorn::fuzzing::WriteInput("input.vmp", data, size);
    session.host.AnswerDialog(path);
    vorn::ComLoadMulti1_Click(session.ws, session.host);
    vorn::MultibandPresetText(session.ws);
    return 0;
}
