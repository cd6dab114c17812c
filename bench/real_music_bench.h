#pragma once
// The preview on real music, as a user runs it: clips of the stereo 44.1 kHz files of a folder (mastered
// tracks), imported and rendered by the program's own command line, measured with the tests' 1/3-octave
// meter. Known EQs undone against the original peaking near 0 dBFS, every pair of different tracks, and
// the speed of a 10-minute render with compression that needs 5 to 6 dB of limiting, against sox's fir
// of 16384 taps.
#include <string>

namespace vorn::bench {

bool RealMusicReport(const std::string& folder);

}  // namespace vorn::bench
