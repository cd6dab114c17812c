// The full read of an analyzer file as "Load Source" makes it: the descriptive texts, both tables, the
// signals smoothing, then the copy into the Source columns with its clamping of low levels. (The recompute
// chain that follows a load is exercised with edge values in every cell by the tests; under coverage
// instrumentation it costs a second per input.)

#include <cstddef>
#include <cstdint>

#include "database/analyzer_file.h"
#include "database/source_reference_loading.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vorn::fuzzing::FuzzSession session;
    const std::string path = vorn::fuzzing::WriteInput("input.vrn", data, size);
    if (vorn::ReadAnalyzerFile(session.ws, session.host, path, vorn::AnalyzerReadMode::kFull))
        vorn::CreateSourceBuffer(session.ws, session.host);
    return 0;
}
