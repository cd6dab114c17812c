#pragma once
// The dynamics benchmark: generated music made more dynamic than its reference by a known expansion in
// each band, then rendered as the preview renders it (the advised band compressors, the Match EQ, the
// gain loop and the limiter) with the dynamics on and off: how close each band's spread and the loudness
// range come to the reference's, how much less the limiter works, whether the loudness is reached; and
// the transparency of the stage when mix and reference are one file.

namespace vorn::bench {

// Prints the report; false when a render failed.
bool DynamicsReport();

}  // namespace vorn::bench
