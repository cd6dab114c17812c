/*
 * Builds one line operation from the chart's size and returns it undrawn.
 */
#include "charts/play_mark.h"

#include <algorithm>

namespace vorn {

DrawOp PlayMarkOp(const Canvas& chart, double share) {
    // A share of 1.2 lands on the right edge.
    const double x = std::clamp(share, 0.0, 1.0) * chart.width;
    DrawOp op;
    op.kind = DrawOp::Kind::kLine;
    op.x1 = op.x2 = x;
    op.y1 = 0;
    op.y2 = chart.height;
    op.color = kPlayMarkColor;
    op.width = 2;
    return op;
}

}  // namespace vorn
