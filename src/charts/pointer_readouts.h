#pragma once
// The readout labels over the charts: what lies under the pointer (frequency, band or time position) and
// the dB value its height stands for on the chart's last scale. Pure functions of the pointer position
// (x, y, in the chart's own units) and the chart's inner size (width, height); they read the tables and
// scales but change nothing.

#include <string>
#include <string_view>
#include <vector>

namespace vorn {

struct Workspace;

// PicDSP, PicEQ, PicEQ1, PicEQ2, PicEQ3: the frequency text of column Buffer at the rounded row under x,
// then the dB value on the chart's scale (only when the scale is above 0).
std::string FrequencyReadout(const Workspace& ws, std::string_view chart, double x, double y, double width,
                             double height);

// PicBD: the label of band Int(x / W x bandCount) + 1 (`bandLabels` indexed from 1; a band beyond them
// shows an empty label), then the dB value on `graphicEqScale`.
std::string BandReadout(const std::vector<std::string>& bandLabels, int bandCount, double graphicEqScale,
                        double x, double y, double width, double height);

// PicSig: the time position in percent, then the depth on `signalsScale`.
std::string SignalsReadout(double signalsScale, double x, double y, double width, double height);

// The readout label of a chart ("PicDSP" -> "PicDSPfreqlabel", ...); "" for a name that is no chart.
std::string ReadoutLabelOf(std::string_view chart);

// Sets the chart's readout label for a pointer at (x, y) over it, using the canvas's inner size. The
// window calls this on every pointer movement over a chart.
void ShowPointerReadout(Workspace& ws, std::string_view chart, double x, double y);

}  // namespace vorn
