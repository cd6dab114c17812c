/*
 * Finds the graphic EQ chart's half range from the largest absolute band gain on either channel.
 */
#include <algorithm>
#include <cmath>

#include "charts/chart_scales.h"
#include "charts/graphic_eq_bands.h"

namespace vorn {

double GraphicEqScaleNow(Workspace& ws) {
    const GraphicEqBands bands = CurrentGraphicEqBands(ws);
    double max = 0;
    for (int band = 1; band <= bands.count; ++band) {
        const auto i = static_cast<size_t>(band);
        if (i < bands.gainLeft.size()) max = std::max(max, std::fabs(bands.gainLeft[i]));
        if (i < bands.gainRight.size()) max = std::max(max, std::fabs(bands.gainRight[i]));
    }
    // Gains peaking at -6.4 give 7; flat or absent bands give 1, never 0.
    return std::floor(max + 1);
}

}  // namespace vorn
