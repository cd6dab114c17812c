#pragma once
// The graphic EQ preset of the current layout: one gain per band and channel (the mean of the EQ
// suggestion over a window around the band's centre), the band grid `MSFlexGrid7`, the EQ Final grid
// `MSFlexGrid8` and the band chart on `PicBD` (twips).

namespace vorn {

struct Workspace;
class Host;

// Band gains, both grids and the band chart; only while an EQ Final exists. Recomputes the EQ Final first.
void CalcPluginPreset(Workspace& ws, Host& host);

// BandGainLeft/Right for bands 1..BandCount from the EQS cells; a band whose window holds no row gets 0.
void CalcBandGains(Workspace& ws, Host& host);

// Where the numbers of the band chart's dB scale start (twips from the left edge): well clear of the tick
// marks at the edge, so that a tick before a number is not read as its minus sign.
inline constexpr double kGraphicEqScaleLabelX = 240;

// Draws the band chart on `PicBD` from the current gains; returns the chart's dB half range.
double DrawBandChart(Workspace& ws);

// Saves the current layout as the default user EQ file; refused without an EQ Final.
void ApplyBandLayout(Workspace& ws, Host& host);

}  // namespace vorn
