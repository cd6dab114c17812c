#pragma once
// The table rows of the four multiband bands, cut at the three crossover texts.

#include <array>

namespace vorn {

struct Workspace;

// Rows first..last of the spectrum table, both included. A band whose upper crossover no row of the axis
// exceeds (20000 Hz or more) has no rows.
struct BandRows {
    int first = 0;
    int last = 0;
    bool empty = false;
    int Count() const { return empty ? 0 : last - first + 1; }
};

// The rows of bands 1..4 (index 0..3) for the crossover texts `Multiband1`..`Multiband3` and the upper
// limit 19950 Hz, over the `Multi` frequency texts of rows 1..1000. Neighbouring bands share the last row
// below, the first row above and a row exactly at their crossover; out-of-order crossovers are used as
// typed, so a band may shrink to one row.
std::array<BandRows, 4> FindMultibandRows(const Workspace& ws);

}  // namespace vorn
