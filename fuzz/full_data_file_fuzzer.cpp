// The reading part of "Load Full Data": every field of the file into the captions, tables and the band
// layout. (The recompute that follows a load is exercised with edge values by the tests; under coverage
// instrumentation it costs a second per input, which would leave the reader itself hardly fuzzed.)

#include <cstddef>
#include <cstdint>

#include "exports/full_data_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vorn::fuzzing::FuzzSession session;
    const std::string path = vorn::fuzzing::WriteInput("input.vfd", data, size);
    vorn::ReadFullDataFields(session.ws, session.host, path);
    return 0;
}
