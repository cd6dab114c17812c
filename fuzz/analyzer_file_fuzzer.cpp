// An analyzer file loaded as the source and as the reference, as "Load Source" and "Load Reference" do:
// the full read, the signals smoothing, the copy into the Source and Ref columns and the recompute chain
// with every chart.

#include <cstddef>
#include <cstdint>

#include "database/source_reference_loading.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vorn::fuzzing::FuzzSession session;
    const std::string path = vorn::fuzzing::WriteInput("input.vrn", data, size);
    session.host.AnswerDialog(path);
    session.host.AnswerDialog(path);
    vorn::LoadSourceFromDialog(session.ws, session.host);
    vorn::LoadReferenceFromDialog(session.ws, session.host);
    return 0;
}
