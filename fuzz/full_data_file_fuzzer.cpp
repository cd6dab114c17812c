// A full data file loaded with "Load Full Data": the whole comparison restored, then the suggestion, the
// EQ Final and every chart recomputed from it.

#include <cstddef>
#include <cstdint>

#include "exports/full_data_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vorn::fuzzing::FuzzSession session;
    const std::string path = vorn::fuzzing::WriteInput("input.vfd", data, size);
    vorn::ReadFullDataFile(session.ws, session.host, path);
    return 0;
}
