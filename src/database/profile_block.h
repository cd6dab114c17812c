#pragma once
// The optional tonal profile block after the end line of analyzer files ("END!") and full data files
// ("END"), beside the loudness and spread blocks:
//
//   PROFILE!
//   number of bands, a whole number from 1 to 2000
//   seconds of audio the profile averages, a number from 0
//   one line a band, ascending: centre Hz, Left, Right, Mid, Side (mean power density, dB), one blank apart
//   DYNAMICS, then eight lines of band dynamics (Mid's four bands, then Side's: 10th, 50th, 90th and 95th
//   percentile of the short-term levels and the peak-to-RMS ratio, dB) -- only when they were measured
//   END!
//
// A full data file keeps the source's under "SOURCE PROFILE!" and the reference's under
// "REFERENCE PROFILE!".

#include <string>

#include "analysis/tonal_profile.h"

namespace vorn {

class TextFileWriter;
class FieldReader;

inline constexpr const char* kProfileMarker = "PROFILE!";
inline constexpr const char* kSourceProfileMarker = "SOURCE PROFILE!";
inline constexpr const char* kReferenceProfileMarker = "REFERENCE PROFILE!";

// Writes the block under `marker` when the profile was measured; nothing otherwise.
void WriteProfileBlock(TextFileWriter& out, const TonalProfile& profile, const char* marker = kProfileMarker);

// Reads the lines of one block whose marker was read, up to and with its end line. Returns "" or why the
// block is not whole: a band count or length that is not a number in range, a band line that is not five
// numbers (a centre above the previous one within 1 .. 100000 Hz, levels within -200 .. 200 dB), or a
// missing end line. `profile` is left not measured unless the block is whole.
std::string ReadProfileFigures(FieldReader& in, TonalProfile& profile);

}  // namespace vorn
