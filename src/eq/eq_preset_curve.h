#pragma once
// The Preset column: the response the current graphic EQ layout would give, the EQ suggestion smoothed
// with the layout's Q (BandCount / 3.444, held as the short number text BandQText).

namespace vorn {

struct Workspace;
class Host;

// Does nothing until an EQ suggestion exists. Sets BandQText.
void CalcEqPresetCurve(Workspace& ws, Host& host);

// Val of BandQText = BandCount / 3.444 as short number text.
double LayoutQ(Workspace& ws);

}  // namespace vorn
