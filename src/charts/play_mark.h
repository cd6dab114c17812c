#pragma once
// The player's place over the Signals chart, whose x axis runs over the whole file (0 % to 100 %): a line
// down the chart at the share of the file played. The window draws it over the chart, never into the
// chart's display list, so pictures and the document keep the chart as it is drawn.

#include "core/canvas.h"
#include "core/color.h"

namespace vorn {

// A colour none of the chart's curves, mean lines or grid use.
inline constexpr Rgb kPlayMarkColor = MakeRgb(200, 0, 200);

// The line at `share` (clamped to 0..1) of `chart`'s width, from its top to its bottom, in the chart's
// own units.
DrawOp PlayMarkOp(const Canvas& chart, double share);

}  // namespace vorn
