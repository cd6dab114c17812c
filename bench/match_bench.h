#pragma once
// The Match EQ benchmark: how close the rendered preview comes to the reference on generated music (known
// EQs undone, different tracks brought together) for each smoothing and gate, the loudness and true peak
// reached, and the time the tonal profile and the Mid/Side render take.

namespace vorn::bench {

// Prints the report; false when a render failed.
bool MatchReport(double minutes);

}  // namespace vorn::bench
