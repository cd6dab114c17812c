#pragma once
// The optional spread block after the end line of analyzer files ("END!") and full data files ("END"),
// beside the loudness blocks:
//
//   SPREAD!
//   number of files, a whole number from 1
//   1000 lines, one per analysis row 1..1000: lowest Left, highest Left, lowest Right, highest Right (dB),
//   separated by one blank
//   END!
//
// An average writes it under "SPREAD!"; a full data file keeps the range of its reference under
// "REFERENCE SPREAD!".

#include <string>

#include "eq/reference_range.h"

namespace vorn {

class TextFileWriter;
class FieldReader;

inline constexpr const char* kSpreadMarker = "SPREAD!";
inline constexpr const char* kReferenceSpreadMarker = "REFERENCE SPREAD!";

// Writes the block under `marker` when the spread is known (files > 0); nothing otherwise.
void WriteSpreadBlock(TextFileWriter& out, const SpectrumSpread& spread, const char* marker = kSpreadMarker);

// Reads the lines of one block whose marker was read, up to and with its end line. Returns "" or why the
// block is not whole: a count that is not a whole number from 1 to 1000000, a row line that is not four
// numbers within -1000 .. 1000 with each lowest not above its highest, or a missing end line.
std::string ReadSpreadFigures(FieldReader& in, SpectrumSpread& spread);

}  // namespace vorn
