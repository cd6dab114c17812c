/*
 * Copies the graphic EQ state into vectors of count + 1 entries, keeping index 0 so bands still
 * start at 1; the clamped count bounds the copied ranges.
 */
#include "charts/graphic_eq_bands.h"

#include <algorithm>

#include "core/workspace.h"

namespace vorn {

GraphicEqBands CurrentGraphicEqBands(const Workspace& ws) {
    GraphicEqBands bands;
    bands.count = std::clamp(ws.eq.bandCount, 0, EqState::kMaxBands);
    bands.labels.assign(ws.eq.bandLabel.begin(), ws.eq.bandLabel.begin() + bands.count + 1);
    bands.gainLeft.assign(ws.eq.bandGainLeft.begin(), ws.eq.bandGainLeft.begin() + bands.count + 1);
    bands.gainRight.assign(ws.eq.bandGainRight.begin(), ws.eq.bandGainRight.begin() + bands.count + 1);
    return bands;
}

}  // namespace vorn
