// The EQ charts: the suggestion on PicEQ and PicEQ1, EQ Final on PicEQ2, and the preset's real response.
#include "charts/eq_charts.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "charts/chart_geometry.h"
#include "charts/chart_names.h"
#include "charts/chart_scales.h"
#include "charts/pipeline_steps.h"
#include "core/host.h"
#include "core/number_text.h"
#include "core/program_log.h"
#include "core/workspace.h"
#include "eq/eq_amount.h"
#include "eq/eq_final_curve.h"
#include "eq/match_eq_choice.h"

namespace vorn {
namespace {

constexpr Rgb kRed = MakeRgb(255, 0, 0);
constexpr Rgb kBlue = MakeRgb(0, 0, 255);
constexpr Rgb kBlack = MakeRgb(0, 0, 0);
constexpr Rgb kMatchMid = chart::kMatchMidColor;
constexpr Rgb kMatchSide = chart::kMatchSideColor;
constexpr int kInUsePen = 2;  // the EQ in use stands out from the EQ Final's curves

struct Channels {
    bool left, right, mono;
};

// The channels of PicEQ1 and PicEQ2: with none of the three toggles on, left and right.
Channels DisplayChannels(Workspace& ws) {
    Channels c{ws.ui.Checked("EQsuggLeft"), ws.ui.Checked("EQsuggRight"), ws.ui.Checked("EQsuggMono")};
    if (!c.left && !c.right && !c.mono) c.left = c.right = true;
    return c;
}

void CopyEdgeRow(SpectrumTable& table, int column) {
    for (int channel : {kLeft, kRight}) table.Cell(1001, channel, column) = table.Cell(1000, channel, column);
}

// One vertical segment per row from the row's value to the next row's, in the bipolar mapping.
void DrawBipolarCurves(Workspace& ws, Canvas& canvas, int column, double scale, Channels channels) {
    const SpectrumTable& table = ws.spectrum;
    const double w = canvas.width;
    const double h = canvas.height;
    for (int n = 1; n <= 1000; ++n) {
        const double x = RowX(n, w);
        const double l0 = table.Value(n, kLeft, column), l1 = table.Value(n + 1, kLeft, column);
        const double r0 = table.Value(n, kRight, column), r1 = table.Value(n + 1, kRight, column);
        if (channels.left) canvas.Line(x, BipolarY(l0, h, scale), x, BipolarY(l1, h, scale), kRed);
        if (channels.right) canvas.Line(x, BipolarY(r0, h, scale), x, BipolarY(r1, h, scale), kBlue);
        if (channels.mono)
            canvas.Line(x, BipolarY((l0 + r0) / 2, h, scale), x, BipolarY((l1 + r1) / 2, h, scale), kBlack);
        ws.run.progress = n / 1000.0 * 99.99;
    }
}

// Whether `hz` lies on or next to a band held flat (either band it lies between is held): the gain there
// is no longer the measured correction alone.
bool HeldAt(const std::vector<double>& freqHz, const std::vector<bool>& held, double hz) {
    if (held.empty()) return false;
    const auto above = std::lower_bound(freqHz.begin(), freqHz.end(), hz);
    const size_t k = std::min(static_cast<size_t>(above - freqHz.begin()), freqHz.size() - 1);
    return held[k] || (k > 0 && held[k - 1]);
}

// The Match EQ (Mid and Side) over the rows' frequencies where it is measured, with its legend at the top
// right: the traces end where the correction ends instead of falling to the held bands.
void DrawMatchTrace(Workspace& ws, Canvas& canvas, int column, double scale, const MatchEq& eq) {
    const double w = canvas.width, h = canvas.height;
    for (const auto& [curve, held, color] :
         {std::tuple{&eq.midDb, &eq.midHeld, kMatchMid}, std::tuple{&eq.sideDb, &eq.sideHeld, kMatchSide}}) {
        for (int n = 1; n < 1000; ++n) {
            const double f0 = ws.spectrum.Value(n, kFrequency, column),
                         f1 = ws.spectrum.Value(n + 1, kFrequency, column);
            if (!(f0 > 0) || !(f1 > 0)) continue;
            if (HeldAt(eq.freqHz, *held, f0) || HeldAt(eq.freqHz, *held, f1)) continue;
            canvas.Line(RowX(n, w), BipolarY(GainAt(eq.freqHz, *curve, f0), h, scale), RowX(n + 1, w),
                        BipolarY(GainAt(eq.freqHz, *curve, f1), h, scale), color, kInUsePen);
        }
    }
    // The legend only where the chart is wide enough for it (a narrow pane shows the curves alone).
    if (w < 4000) return;
    canvas.Text(w - 2400, 60, "Match EQ Mid", kMatchMid);
    canvas.Text(w - 1200, 60, "Match EQ Side", kMatchSide);
}

struct EqChart {
    const char* guardLabel;
    const char* notLoadedCaption;
    const char* status;
    const char* canvas;
    int column;
};

// Guard, status line, curve scale and the edge row: the start every EQ chart procedure shares. Returns
// the canvas to draw on, or nullptr when the chart's data is not loaded.
Canvas* BeginEqChart(Workspace& ws, Host& host, const EqChart& chart, double* scale) {
    if (!IsLoaded(ws, chart.guardLabel, chart.notLoadedCaption)) return nullptr;
    SetStatus(ws, host, chart.status);
    *scale = BipolarScaleOf(ws, chart.column);
    CopyEdgeRow(ws.spectrum, chart.column);
    return &ws.ui.CanvasOf(chart.canvas);
}

}  // namespace

std::optional<MatchEq> ChartedMatchEq(Workspace& ws) {
    if (!MatchChosen(ws)) return std::nullopt;
    return MatchEqOfProfiles(ws, ReadAmountBox(ws) / 100);
}

double EqFinalChartScale(Workspace& ws, const std::optional<MatchEq>& match) {
    double scale = ws.ui.Checked("EQFinalRef") ? ws.charts.eqSuggDisplayScale : BipolarScaleOf(ws, kEQF);
    if (!match) return scale;
    double largest = 0;
    for (const std::vector<double>* curve : {&match->midDb, &match->sideDb})
        for (const double gain : *curve)
            if (std::isfinite(gain)) largest = std::max(largest, std::fabs(gain));
    return std::max(scale, std::floor(largest + 2));
}

double DrawEqTicks(Canvas& canvas, double labelScale, double boundShift, TickLabelPlace place) {
    const double span = 2 * labelScale;
    const double step = TickStepForSpan(span, boundShift);
    // A scale grown to infinity by a damaged file would never end the tick loop.
    if (!(span > 0) || !std::isfinite(span)) return step;
    for (double t = step; t <= span - 1; t += step) {
        const double y = canvas.height * t / span;
        canvas.Line(0, y, 10, y, kBlack);
        const double value = labelScale - t;
        if (value != 0) canvas.Text(place.x, y - place.rise, SignedPlainText(value), kBlack);
    }
    return step;
}

void DrawEqSuggestion(Workspace& ws, Host& host) {
    double scale = 0;
    Canvas* canvas = BeginEqChart(ws, host,
                                  {"Chart3label", chart::kEqSuggestionNotLoaded,
                                   "Creating EQ Suggestion Display", chart::kEqSuggestion, kEQS},
                                  &scale);
    if (!canvas) return;
    ws.charts.eqSuggScale = scale;
    const Channels channels{ws.ui.Checked("LeftCheck1") || ws.ui.Checked("LeftCheck2"),
                            ws.ui.Checked("RightCheck1") || ws.ui.Checked("RightCheck2"), false};
    DrawBipolarCurves(ws, *canvas, kEQS, scale, channels);
    ws.charts.tickStep = DrawEqTicks(*canvas, scale, 0.1, {25, 7});
    host.Yield();
}

void DrawEqSuggestionDisplay(Workspace& ws, Host& host) {
    double scale = 0;
    Canvas* canvas = BeginEqChart(ws, host,
                                  {"Chart8label", chart::kEqSuggestionNotLoaded, "EQ Suggestion Display",
                                   chart::kEqSuggestionDisplay, kEQS},
                                  &scale);
    if (!canvas) return;
    ws.charts.eqSuggDisplayScale = scale;
    DrawBipolarCurves(ws, *canvas, kEQS, scale, DisplayChannels(ws));
    ws.charts.tickStep = DrawEqTicks(*canvas, scale, 0.1, {15, 6});
    host.Yield();
}

// With "Reference dB" on, the curves, labels and readout all use the suggestion display's scale, so the
// axis and the curve agree; with "Free dB" the chart has its own scale. A charted Match EQ widens either to
// hold its traces whole.
void DrawEqFinal(Workspace& ws, Host& host) {
    double scale = 0;
    Canvas* canvas = BeginEqChart(
        ws, host, {"Chart7label", chart::kEqFinalNotLoaded, "EQ Final Display", chart::kEqFinal, kEQF},
        &scale);
    if (!canvas) return;
    const std::optional<MatchEq> match = ChartedMatchEq(ws);
    scale = EqFinalChartScale(ws, match);
    ws.charts.eqFinalScale = scale;
    if (scale != 0) DrawBipolarCurves(ws, *canvas, kEQF, scale, DisplayChannels(ws));
    if (scale != 0 && match) DrawMatchTrace(ws, *canvas, kEQF, scale, *match);
    ws.charts.tickStep = DrawEqTicks(*canvas, scale, 0, {15, 6});
    host.Yield();
}

void DrawEqPresetReal(Workspace& ws, Host& host) {
    double scale = 0;
    Canvas* canvas = BeginEqChart(ws, host,
                                  {"Chart8label", chart::kEqSuggestionNotLoaded, "EQ Preset Real",
                                   chart::kEqSuggestionDisplay, kPreset},
                                  &scale);
    if (!canvas) return;
    ws.charts.eqPresetRealScale = scale;
    DrawBipolarCurves(ws, *canvas, kPreset, scale, {true, true, true});
    ws.charts.tickStep = DrawEqTicks(*canvas, scale, 0.1, {15, 6});
    host.Yield();
}

}  // namespace vorn
