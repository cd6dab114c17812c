/*
 * Turns a pointer position over a chart into the text of that chart's readout label.
 * ShowPointerReadout finds the label by chart name, takes the size from the canvas and calls one
 * of three text builders, for bands, for time or for frequency. Each builder puts the horizontal
 * position first and adds a dB value only when the chart's scale is above 0. The scales come from
 * ws.charts, so a readout depends on what was last stored there.
 */
#include "charts/pointer_readouts.h"

#include <algorithm>

#include "charts/chart_names.h"
#include "charts/graphic_eq_bands.h"
#include "core/number_text.h"
#include "core/workspace.h"

namespace vorn {
namespace {

// The plain text of a dB value cut to its first six characters ("-23.456" -> "-23.45").
std::string SixCharacters(std::string text) {
    return text.substr(0, std::min<size_t>(6, text.size()));
}

// Zero lies at half height, +scale at the top and -scale at the bottom: scale 12, height 400 and y
// = 100 give (200 - 100) / 200 * 12 = 6. The height must not be 0, which both callers check first.
std::string BipolarPart(double scale, double y, double height) {
    const double value = (height / 2 - y) / (height / 2) * scale;
    return "  " + SixCharacters(PlainText(value)) + " dB";
}

double ScaleOf(const Workspace& ws, std::string_view chart) {
    const ChartsState& c = ws.charts;
    if (chart == chart::kSpectrum) return c.spectrumScale;
    if (chart == chart::kEqSuggestion) return c.eqSuggScale;
    if (chart == chart::kEqSuggestionDisplay) return c.eqSuggDisplayScale;
    if (chart == chart::kEqFinal) return c.eqFinalScale;
    if (chart == chart::kMultiband) return c.multibandScale;
    return 0;
}

}  // namespace

std::string FrequencyReadout(const Workspace& ws, std::string_view chart, double x, double y, double width,
                             double height) {
    if (width <= 0 || height <= 0) return "";
    // The clamp keeps the row inside the table when x lies outside the chart. For x = 150 of width
    // 600 the product is 250.25, so row 250 is read.
    const long long row = std::clamp<long long>(RoundHalfEven(x / width * 1001), 0, SpectrumTable::kRows - 1);
    const std::string& frequency = ws.spectrum.Text(static_cast<int>(row), kFrequency, kBuffer);
    const bool spectrum = chart == chart::kSpectrum;
    std::string label =
        chart == chart::kMultiband
            ? frequency + " Hz"
            : PlainText(static_cast<double>(FloorToWhole(Val(frequency)))) + (spectrum ? " Hz  " : " Hz");
    const double scale = ScaleOf(ws, chart);
    // The negated test also stops a NaN scale, and ScaleOf's 0 for an unlisted chart ends here
    // too.
    if (!(scale > 0)) return label;
    // Unlike the other charts handled here, the spectrum has its zero at the top edge: y = 100 of
    // height 400 on scale 60 gives -15.
    if (spectrum) return label + SixCharacters(PlainText(-y / height * scale) + " dB ");
    return label + BipolarPart(scale, y, height);
}

std::string BandReadout(const std::vector<std::string>& bandLabels, int bandCount, double graphicEqScale,
                        double x, double y, double width, double height) {
    if (width <= 0 || height <= 0) return "";
    // Cuts the width into bandCount equal columns numbered from 1. With 10 bands over 500 units, x
    // = 120 gives floor(2.4) + 1 = 3. The right edge gives 11 and a negative x gives 0 or less,
    // hence the check at both ends before the label is read.
    const long long band = FloorToWhole(x / width * bandCount) + 1;
    std::string label;
    if (band >= 1 && band < static_cast<long long>(bandLabels.size()))
        label = bandLabels[static_cast<size_t>(band)];
    if (!(graphicEqScale > 0)) return label;
    return label + BipolarPart(graphicEqScale, y, height);
}

std::string SignalsReadout(double signalsScale, double x, double y, double width, double height) {
    if (width <= 0 || height <= 0) return "";
    const double t = x / width * 1001;
    std::string label = PatternText(t / 10, "##00") + "% Time ";
    if (!(signalsScale > 0)) return label;
    return label + PatternText(-y / height * signalsScale, "##.00") + " dB ";
}

// The first two names differ in their capitals from the name + "freqlabel" rule of the other five,
// so they are spelled out.
std::string ReadoutLabelOf(std::string_view chart) {
    if (chart == chart::kGraphicEq) return "PicBDFreqLabel";
    if (chart == chart::kSignals) return "PicSigFreqlabel";
    for (const char* name : {chart::kSpectrum, chart::kEqSuggestion, chart::kEqSuggestionDisplay,
                             chart::kEqFinal, chart::kMultiband})
        if (chart == name) return std::string(name) + "freqlabel";
    return "";
}

void ShowPointerReadout(Workspace& ws, std::string_view chart, double x, double y) {
    const std::string label = ReadoutLabelOf(chart);
    if (label.empty()) return;
    const Canvas& canvas = ws.ui.CanvasOf(std::string(chart));
    if (chart == chart::kGraphicEq) {
        const GraphicEqBands bands = CurrentGraphicEqBands(ws);
        ws.ui.Text(label) = BandReadout(bands.labels, bands.count, ws.charts.graphicEqScale, x, y,
                                        canvas.width, canvas.height);
    } else if (chart == chart::kSignals) {
        ws.ui.Text(label) = SignalsReadout(ws.charts.signalsScale, x, y, canvas.width, canvas.height);
    } else {
        ws.ui.Text(label) = FrequencyReadout(ws, chart, x, y, canvas.width, canvas.height);
    }
}

}  // namespace vorn
