#pragma once
// The range a set of references spans. An average keeps, per analysis row 1..1000 and channel, the
// lowest and highest value (dB) among the files it was made of: the spread block of its analyzer file.
// A reference loaded with such a block carries that range as distances below and above its own curve, so
// the range follows the curve when the deviation correction shifts it. The EQ suggestion may then keep
// only what lies outside the range ("Correct only outside the reference range").

#include <array>

namespace vorn {

struct Workspace;
class SpectrumTable;

// Lowest and highest values of the files behind an average, dB; [row][0] is Left, [row][1] Right.
struct SpectrumSpread {
    int files = 0;  // 0: no spread is known
    std::array<std::array<double, 2>, 1001> lowest{};
    std::array<std::array<double, 2>, 1001> highest{};
};

// The range around a loaded reference curve: below[row][c] <= 0 <= above[row][c], dB from the curve.
struct ReferenceRange {
    int files = 0;  // 0: the reference carries no spread, its range is the curve itself
    std::array<std::array<double, 2>, 1001> below{};
    std::array<std::array<double, 2>, 1001> above{};
};

struct ReferenceRangeState {
    SpectrumSpread buffer;     // the spread block of the file last read into the Buffer column
    ReferenceRange reference;  // the loaded reference's range
    int rowsOutside = 0;       // rows 1..1000 where the source leaves the range in Left or Right
};

// The range of `spread` around column `column` of the table (rows 1..1000), each side held to its side of
// the curve. A spread of 0 files gives the empty range.
ReferenceRange RangeAroundCurve(const SpectrumSpread& spread, const SpectrumTable& table, int column);

// The edges of `range` around column `column` as lowest and highest values again.
SpectrumSpread SpreadAroundCurve(const ReferenceRange& range, const SpectrumTable& table, int column);

// `suggestion` (Ref - Source, dB) seen against the range: 0 when the source lies inside it, else the
// distance from the source to the nearest edge (positive: the source lies below the lowest reference).
double DistanceOutsideRange(double suggestion, double below, double above);

// Counts the rows where the source leaves the range (ws.range.rowsOutside) from the EQ suggestion; with
// "OutsideRange" checked, turns each EQS cell into its distance outside the range. Cells that keep their
// value keep their text.
void ApplyReferenceRange(Workspace& ws);

}  // namespace vorn
