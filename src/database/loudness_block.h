#pragma once
// The optional loudness block after the end line of analyzer files ("END!") and full data files ("END"),
// where the readers of the fixed part never look:
//
//   LOUDNESS!
//   integrated loudness, LUFS
//   loudness range, LU
//   maximum momentary loudness, LUFS
//   maximum short-term loudness, LUFS
//   sample peak, dBFS (overall, left, right: three lines)
//   true peak, dBTP (overall, left, right: three lines)
//   END!
//
// One figure a line, two decimals with a point, or "n/a" when not measurable. A full data file carries
// two such blocks, "SOURCE LOUDNESS!" and "REFERENCE LOUDNESS!", for the figures of each file.

#include <map>
#include <string>
#include <vector>

#include "dynamics/loudness_figures_standard.h"

namespace vorn {

class TextFileWriter;
class FieldReader;

inline constexpr const char* kLoudnessMarker = "LOUDNESS!";
inline constexpr const char* kSourceLoudnessMarker = "SOURCE LOUDNESS!";
inline constexpr const char* kReferenceLoudnessMarker = "REFERENCE LOUDNESS!";

// Writes the block under `marker` when the figures were measured; nothing otherwise.
void WriteLoudnessBlock(TextFileWriter& out, const StandardLoudness& figures,
                        const char* marker = kLoudnessMarker);

// Reads the figures and the end line of one block whose marker was read. Returns "" or why the block is
// not whole: too few figures, a figure that is not a number within -300 .. 100 or "n/a", no end line.
std::string ReadLoudnessFigures(FieldReader& in, StandardLoudness& figures);

// Reads the blocks where `in` stands (right after the end line), each of `markers` at most once, and returns
// the figures under their marker. Nothing left, or only empty lines: no block, `damage` stays empty. Lines
// that are not such a block, a block that is not whole or holds a figure that is not a number within
// -300 .. 100: `damage` says why, and the blocks read so far are all that is returned.
std::map<std::string, StandardLoudness> ReadLoudnessBlocks(FieldReader& in,
                                                           const std::vector<std::string>& markers,
                                                           std::string& damage);

}  // namespace vorn
