// A user EQ file read into the current layout, then written back as the default file, as loading a
// layout and the next refresh do.

#include <cstddef>
#include <cstdint>

#include "eq/user_eq_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vorn::fuzzing::FuzzSession session;
    const std::string path = vorn::fuzzing::WriteInput("input.vue", data, size);
    if (vorn::ReadUserEqFile(session.ws, session.host, path)) vorn::UserEqFileContent(session.ws);
    return 0;
}
