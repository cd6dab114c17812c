#pragma once
// A stereo 32-bit float WAV file in memory (WAVE_FORMAT_IEEE_FLOAT with its "fact" chunk), little-endian,
// for impulse responses that convolution plug-ins load.

#include <string>
#include <vector>

namespace vorn {

// Both channels as long as the longer one (the shorter padded with zeros). A `comment` that is not empty
// goes into a "LIST" "INFO" chunk as its "ICMT" (what players and editors show as the file's comment).
std::string StereoFloatWavBytes(const std::vector<double>& left, const std::vector<double>& right,
                                int sampleRate, const std::string& comment = "");

}  // namespace vorn
