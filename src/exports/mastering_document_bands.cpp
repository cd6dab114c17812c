// The bands of the current graphic EQ layout as the mastering document prints them.

#include <algorithm>

#include "core/workspace.h"
#include "exports/mastering_document.h"

namespace vorn {

std::vector<DocumentBand> CurrentLayoutBands(const Workspace& ws) {
    const EqState& eq = ws.eq;
    const int count = std::clamp(eq.bandCount, 0, EqState::kMaxBands);
    std::vector<DocumentBand> bands;
    for (int b = 1; b <= count; ++b)
        bands.push_back({eq.bandFreq[b], eq.bandGainLeft[b], eq.bandGainRight[b]});
    return bands;
}

}  // namespace vorn
