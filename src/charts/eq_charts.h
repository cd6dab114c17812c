#pragma once
// The EQ charts beyond the refresh steps: the graphic EQ preset's real response over PicEQ1, and the tick
// scale the EQ charts draw on their left edge.

namespace vorn {

struct Workspace;
class Host;
class Canvas;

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
