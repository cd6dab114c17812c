#pragma once
// The EQ charts beyond the refresh steps: the graphic EQ preset's real response over PicEQ1, the tick
// scale the EQ charts draw on their left edge, and the scale of the EQ Final chart.

#include <optional>

#include "eq/match_eq.h"

namespace vorn {

struct Workspace;
class Host;
class Canvas;

// The Match EQ the EQ Final chart shows over its curves: the one applied (at the amount and width) when
// it is chosen and both files carry a tonal profile; nothing otherwise, and the chart is the EQ Final's
// alone.
std::optional<MatchEq> ChartedMatchEq(Workspace& ws);

// The half range of the EQ Final chart: its own ("Free dB") or the suggestion display's ("Reference dB"),
// widened to hold the charted Match EQ whole.
double EqFinalChartScale(Workspace& ws, const std::optional<MatchEq>& match);

// Draws the Preset curves (left, right and mono) over the current contents of PicEQ1.
void DrawEqPresetReal(Workspace& ws, Host& host);

struct TickLabelPlace {
    double x;     // left edge of the labels
    double rise;  // labels sit this far above their tick
};

// Ticks from (0, y) to (10, y) at t = step, 2 step, ... while t <= 2L - 1, y = H t / 2L, labelled L - t
// (except 0) as signed plain text. `boundShift` is 0.1 for most EQ charts and 0 for EQ Final. Returns the
// step used.
double DrawEqTicks(Canvas& canvas, double labelScale, double boundShift, TickLabelPlace place);

}  // namespace vorn
