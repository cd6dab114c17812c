// The header-only read of an analyzer file, as the database listing makes it for every file it shows.

#include <cstddef>
#include <cstdint>

#include "database/analyzer_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vorn::fuzzing::FuzzSession session;
    const std::string path = vorn::fuzzing::WriteInput("input.vrn", data, size);
    vorn::ReadAnalyzerFile(session.ws, session.host, path, vorn::AnalyzerReadMode::kHeaderOnly);
    return 0;
}
