/*
 * Works out how many 8000-frame chunks an import has, the number of its last chunk and the step of
 * the spectrum pass.
 */
#include "analysis/chunk_plan.h"

#include "analysis/analysis_state.h"
#include "core/number_text.h"

namespace vorn {

std::int64_t AutomaticStep(double frames, int baseStep, bool bestAndSlowest) {
    const std::int64_t b = baseStep;
    if (bestAndSlowest) return 1;
    // The longest limit is tested first, so the first match wins: 5,000,000 frames with a base
    // step of 2 give 10.
    if (frames > 38'400'000) return 40 * b;
    if (frames > 19'200'000) return 20 * b;
    if (frames > 9'600'000) return 10 * b;
    if (frames > 4'800'000) return 5 * b;
    if (frames > 480'000) return 2 * b;
    if (frames > 8'000) return b;
    return 1;
}

double ChunkCount(double frames) {
    const double chunks = frames / kChunkFrames;
    return chunks < 1 ? 1 : chunks;
}

std::int64_t LastChunkNumber(double chunkCount) {
    // 3.5 chunks give 2.5 and so 2, while 4.5 chunks give 3.5 and so 4.
    return RoundHalfEven(chunkCount - 1);
}

}  // namespace vorn
