/*
 * Converts a reference's spread between absolute dB edges and distances from its curve, and
 * measures the EQ suggestion against those distances. RangeAroundCurve and SpreadAroundCurve are
 * the two directions of the conversion, while ApplyReferenceRange uses the stored distances on the
 * EQS cells. Rows run 1..1000; row 0 of the arrays stays unused.
 */
#include "eq/reference_range.h"

#include <algorithm>

#include "core/workspace.h"

namespace vorn {

ReferenceRange RangeAroundCurve(const SpectrumSpread& spread, const SpectrumTable& table, int column) {
    ReferenceRange range;
    range.files = spread.files;
    if (spread.files <= 0) return range;
    for (int row = 1; row <= 1000; ++row) {
        const auto r = static_cast<size_t>(row);
        for (size_t c = 0; c < 2; ++c) {
            const double curve = table.Value(row, c == 0 ? kLeft : kRight, column);
            // An edge on the wrong side of the curve becomes 0: with the curve at 1, a lowest
            // value of -3 gives -4, but a lowest value of 2 gives 0. SpreadAroundCurve then
            // returns the curve itself as that edge.
            range.below[r][c] = std::min(0.0, spread.lowest[r][c] - curve);
            range.above[r][c] = std::max(0.0, spread.highest[r][c] - curve);
        }
    }
    return range;
}

SpectrumSpread SpreadAroundCurve(const ReferenceRange& range, const SpectrumTable& table, int column) {
    SpectrumSpread spread;
    spread.files = range.files;
    if (range.files <= 0) return spread;
    for (int row = 1; row <= 1000; ++row) {
        const auto r = static_cast<size_t>(row);
        for (size_t c = 0; c < 2; ++c) {
            const double curve = table.Value(row, c == 0 ? kLeft : kRight, column);
            spread.lowest[r][c] = curve + range.below[r][c];
            spread.highest[r][c] = curve + range.above[r][c];
        }
    }
    return spread;
}

// With below -2 and above 3, a suggestion of 5 gives 3, -5 gives -2 and 1 gives 0.
double DistanceOutsideRange(double suggestion, double below, double above) {
    // Ref + below - Source: how far the lowest edge lies above the source, and likewise the highest.
    if (suggestion + below > 0) return suggestion + below;
    if (suggestion + above < 0) return suggestion + above;
    return 0;
}

// Run this once per fresh suggestion: with `OutsideRange` checked the cells are overwritten, and a
// second run would shrink them again.
void ApplyReferenceRange(Workspace& ws) {
    const ReferenceRange& range = ws.range.reference;
    const bool outsideOnly = ws.ui.Checked("OutsideRange");
    int outside = 0;
    for (int row = 1; row <= 1000; ++row) {
        const auto r = static_cast<size_t>(row);
        bool rowOutside = false;
        for (size_t c = 0; c < 2; ++c) {
            const int channel = c == 0 ? kLeft : kRight;
            const double suggestion = ws.spectrum.Value(row, channel, kEQS);
            const double distance = DistanceOutsideRange(suggestion, range.below[r][c], range.above[r][c]);
            rowOutside = rowOutside || distance != 0;
            if (outsideOnly && distance != suggestion) ws.spectrum.SetNumber(row, channel, kEQS, distance);
        }
        if (rowOutside) ++outside;
    }
    ws.range.rowsOutside = outside;
}

}  // namespace vorn
