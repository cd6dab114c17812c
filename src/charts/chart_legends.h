#pragma once
// What the colours of a chart stand for, read from its display list: an entry is listed only when the
// chart holds a stroke or box of its colour (a mono curve only where a black curve segment is drawn, not
// for the black grid), so a legend never names a curve that is not there. The report prints one under
// every chart.

#include <string>
#include <vector>

#include "core/color.h"

namespace vorn {

struct Workspace;

struct LegendEntry {
    Rgb color = 0;
    std::string text;
};

// The legend of the chart `canvas` (a chart name of chart_names.h) as it is drawn now; empty for a chart
// without curves.
std::vector<LegendEntry> ChartLegend(const Workspace& ws, const std::string& canvas);

}  // namespace vorn
