#pragma once
// The render benchmark: the whole render of a preview (decode, FIR, loudness, limiter, write) of
// music-like 44.1 kHz stereo against sox running a FIR of the same length (its `fir` effect) over the same
// file in the same run, and the peak memory of a render of one hour.

#include <string>

namespace vorn::bench {

// The bench's EQ as sox's fir effect reads it: the coefficients of 16384 taps as text, one a line.
bool WriteCoefficients(const std::string& path);

// Child jobs ("render IN OUT", "fir-coefficients FILE"); -1 when `argv[0]` is none of them.
int RunRenderChild(int argc, char** argv);

// Prints the report; false when a render failed or sox is missing.
bool RenderReport(double minutes, bool hour);

}  // namespace vorn::bench
