/*
 * Reduces the EQS cells of the spectrum table to one left and one right gain per graphic EQ band,
 * then shows them as a grid and a chart. CalcPluginPreset runs the chain: CalcEqFinal first, then
 * the band gains, the chart and both grids. The steps share no return values except the chart
 * scale. They pass data through the workspace, where bandGainLeft and bandGainRight are indexed
 * from 1, so chart and grid must come after CalcBandGains.
 */
#include "eq/plugin_preset.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/host.h"
#include "core/number_text.h"
#include "core/program_log.h"
#include "core/workspace.h"
#include "eq/eq_amount.h"
#include "eq/eq_final.h"
#include "eq/user_eq_file.h"
#include "eq/window_smooth.h"

namespace vorn {
namespace {

constexpr Rgb kBlack = 0;
// Tick marks are drawn one per dB; a half range above this (gains of absurd size read from a damaged
// file) draws the chart without them rather than millions of ticks.
constexpr double kMaxTickScale = 500;

void SetHeadings(Grid& grid) {
    const char* const headings[] = {"Freq", "Mono", "Left", "Right"};
    for (int c = 0; c < 4; ++c) {
        grid.SetText(0, c, headings[c]);
        grid.At(0, c).align = CellAlign::kCenter;
    }
}

void SetWidths(Grid& grid, int first, int others) {
    grid.SetColWidth(0, first);
    for (int c = 1; c < 4; ++c) grid.SetColWidth(c, others);
}

// Clears every row, not just those in use, so that a layout with fewer bands leaves no rows of a
// longer one behind. The headings go in last because the clearing covers row 0 too.
void PrepareBandGrid(Workspace& ws) {
    Grid& grid = ws.ui.GridOf("MSFlexGrid7");
    ws.ui.Text("LabelEQpreset") = ws.ui.Text("PluginBandsLabel");
    grid.Resize(101, 4);
    for (int r = 0; r <= 100; ++r)
        for (int c = 0; c < 4; ++c) grid.SetText(r, c, "");
    SetWidths(grid, 1200, 920);
    SetHeadings(grid);
}

void FillEqFinalGrid(Workspace& ws) {
    Grid& grid = ws.ui.GridOf("MSFlexGrid8");
    grid.Resize(1002, 4);
    SetWidths(grid, 1000, 865);
    SetHeadings(grid);
    const SpectrumTable& t = ws.spectrum;
    for (int r = 1; r <= 1000; ++r) {
        grid.SetText(r, 0, t.Text(r, kFrequency, kEQF));
        // Mono has no column of its own here and is worked out from the two values, while Left and
        // Right reuse the cell text exactly as the table holds it.
        grid.SetText(r, 1, ShortNumberText((t.Value(r, kLeft, kEQF) + t.Value(r, kRight, kEQF)) / 2));
        grid.SetText(r, 2, t.Text(r, kLeft, kEQF));
        grid.SetText(r, 3, t.Text(r, kRight, kEQF));
        for (int c = 0; c < 4; ++c) grid.At(r, c).align = CellAlign::kCenter;
    }
}

void FillBandGridRow(Workspace& ws, int band) {
    Grid& grid = ws.ui.GridOf("MSFlexGrid7");
    const double left = ws.eq.bandGainLeft[static_cast<size_t>(band)];
    const double right = ws.eq.bandGainRight[static_cast<size_t>(band)];
    grid.SetText(
        band, 0,
        SignedPlainText(static_cast<double>(FloorToWhole(ws.eq.bandFreq[static_cast<size_t>(band)]))));
    grid.SetText(band, 1, ShortNumberText((left + right) / 2));
    grid.SetText(band, 2, ShortNumberText(left));
    grid.SetText(band, 3, ShortNumberText(right));
    for (int c = 0; c < 4; ++c) grid.At(band, c).align = CellAlign::kCenter;
}

// Labels are staggered over step + 1 rows: 0 below 25 bands, 1 below 33, 2 below 65, else 4.
int LabelRowStep(int bandCount) {
    // The tests run from the widest limit to the narrowest and the last one that holds wins: 31
    // bands go 4, 2, 1 and end at 1, which gives two label rows.
    int step = 4;
    if (bandCount < 65) step = 2;
    if (bandCount < 33) step = 1;
    if (bandCount < 25) step = 0;
    return step;
}

double LargestGain(const Workspace& ws) {
    double largest = 0;
    for (int b = 1; b <= ws.eq.bandCount; ++b)
        largest = std::max({largest, std::fabs(ws.eq.bandGainLeft[static_cast<size_t>(b)]),
                            std::fabs(ws.eq.bandGainRight[static_cast<size_t>(b)])});
    return largest;
}

// Maps +scale to the top edge, 0 dB to the middle and -scale to the bottom, so `scale` must not be
// 0. The top edge of each box marks the gain. Left sits left of the band's line and Right to its
// right; Mono straddles it and is drawn last, over both. With no box checked all three are shown,
// so the chart is never without marks.
void DrawBandMarks(Workspace& ws, Canvas& canvas, int band, double x, double scale) {
    const double h = canvas.height;
    auto y = [&](double gain) { return h / 2 - gain / scale * h / 2; };
    const double left = ws.eq.bandGainLeft[static_cast<size_t>(band)];
    const double right = ws.eq.bandGainRight[static_cast<size_t>(band)];
    const double mono = (left + right) / 2;
    const bool showMono = ws.ui.Checked("PluginShowMono");
    const bool showLeft = ws.ui.Checked("PluginShowStereo");
    const bool showRight = ws.ui.Checked("PluginShowStereo1");
    const bool none = !showMono && !showLeft && !showRight;
    if (showLeft || none) canvas.Box(x - 200, y(left), x, y(left) + 50, MakeRgb(255, 0, 0), true);
    if (showRight || none) canvas.Box(x, y(right), x + 200, y(right) + 50, MakeRgb(0, 0, 255), true);
    if (showMono || none) canvas.Box(x - 100, y(mono), x + 100, y(mono) + 50, kBlack, true);
}

// The order in which the tick numbers are drawn, as rows i = 1 .. 2S - 1 (value S - i): 0 first, then
// the multiples of 10, of 5 and of 2, then the rest. Where the chart is too low for a number at every
// tick, the labels placed first are the ones kept.
std::vector<int> TickLabelOrder(int scale) {
    auto rank = [scale](int i) {
        const int value = std::abs(scale - i);
        if (value == 0) return 0;
        if (value % 10 == 0) return 1;
        if (value % 5 == 0) return 2;
        return value % 2 == 0 ? 3 : 4;
    };
    std::vector<int> rows;
    for (int i = 1; i <= 2 * scale - 1; ++i) rows.push_back(i);
    // The sort must be stable to keep rows of equal rank from top to bottom. For scale 5 the rows
    // come out as 5, 1, 3, 7, 9, 2, 4, 6, 8, that is 0, 4, 2, -2, -4, 3, 1, -1, -3 dB.
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return rank(a) < rank(b); });
    return rows;
}

void DrawScale(Canvas& canvas, double scale) {
    const double h = canvas.height;
    canvas.Text(kGraphicEqScaleLabelX, 5, SignedPlainText(scale), kBlack);
    canvas.Text(kGraphicEqScaleLabelX, h - 200, SignedPlainText(-scale), kBlack);
    // The two end labels are already drawn here, so an oversized chart still shows its range.
    // Returning now also keeps the cast to int below within small values.
    if (scale > kMaxTickScale) return;
    for (int i = 1; i <= 2 * scale - 1; ++i) {
        const double y = h * i / (2 * scale);
        canvas.Line(0, y, 50, y, kBlack);
    }
    for (const int i : TickLabelOrder(static_cast<int>(scale)))
        canvas.Text(kGraphicEqScaleLabelX, h * i / (2 * scale) - 100, SignedPlainText(scale - i), kBlack);
}

}  // namespace

void CalcBandGains(Workspace& ws, Host& host) {
    const RowSearch search(ws.spectrum, kEQS);
    // A higher Q narrows the window, which reaches f / q to either side of the centre: 1000 Hz at
    // Q 4 averages 750 to 1250 Hz. The lower clamp of 1 keeps the division valid and the window's
    // lower edge from going negative.
    const double q = std::clamp(Val(ws.eq.bandQText), 1.0, 20000.0);
    WindowBounds bounds;
    const int bands = std::clamp(ws.eq.bandCount, 0, EqState::kMaxBands);
    for (int b = 1; b <= bands; ++b) {
        const double f = ws.eq.bandFreq[static_cast<size_t>(b)];
        double lo = f - f / q;
        double hi = f + f / q;
        if (hi > 20000) hi = 20000;
        if (lo > 20000) lo = 20000;
        if (hi < 5) hi = 5;
        if (lo < 5) lo = 5;
        const int lower = search.NearestAtOrBelow(lo, 1, 1000);
        const int upper = search.NearestAtOrBelow(hi, 1, 1000);
        // `bounds` lives outside the loop, so a search that returns a negative row leaves the
        // bound of the previous band in force, or the WindowBounds default at the first band.
        if (lower >= 0) bounds.lower = lower;
        if (upper >= 0) bounds.upper = upper;
        const bool empty = bounds.lower > bounds.upper;
        ws.eq.bandGainLeft[static_cast<size_t>(b)] =
            empty ? 0 : WindowMean(ws.spectrum, kLeft, kEQS, bounds.lower, bounds.upper);
        ws.eq.bandGainRight[static_cast<size_t>(b)] =
            empty ? 0 : WindowMean(ws.spectrum, kRight, kEQS, bounds.lower, bounds.upper);
        ws.run.progress = 99.9 * b / bands;
    }
    // Runs once after the loop, which has just overwritten the gains from the EQS cells, so the
    // amount acts on fresh means and does not build up over repeated calls.
    ApplyAmountToBandGains(ws, bands);
    host.Yield();
}

double DrawBandChart(Workspace& ws) {
    Canvas& canvas = ws.ui.CanvasOf("PicBD");
    const double w = canvas.width;
    const double h = canvas.height;
    canvas.visible = true;
    canvas.Clear();
    canvas.Line(0, h / 2, w, h / 2, kBlack);
    // The half range is a whole number more than 1 dB and at most 2 dB above the largest gain,
    // which keeps the marks off the edges: 3.4 dB gives 5. With all gains at 0 it is 2, so the
    // divisions by it stay valid.
    const double scale = std::floor(LargestGain(ws) + 2);
    const int bands = std::clamp(ws.eq.bandCount, 0, EqState::kMaxBands);
    const int step = LabelRowStep(bands);
    int row = 0;
    for (int b = 1; b <= bands; ++b) {
        // Dividing by bands + 1 spaces the bands evenly and leaves a margin at both sides.
        const double x = w * b / (bands + 1);
        const double f = ws.eq.bandFreq[static_cast<size_t>(b)];
        canvas.Text(x - 110 - (f / 20000) * (static_cast<double>(b) / bands), h - 180 - 180.0 * row,
                    ws.eq.bandLabel[static_cast<size_t>(b)], kBlack);
        // The line stops 20 twips above its own label, so it ends higher for labels in higher
        // rows.
        canvas.Line(x, 0, x, h - 200 - 180.0 * row, kBlack);
        DrawBandMarks(ws, canvas, b, x, scale);
        if (++row > step) row = 0;
        for (int i = 1; scale <= kMaxTickScale && i <= 2 * scale - 1; ++i) {
            const double y = h * i / (2 * scale);
            canvas.Line(x - 50, y, x + 50, y, kBlack);
        }
    }
    DrawScale(canvas, scale);
    return scale;
}

// CalcEqFinal comes first so that the gains and the EQ Final grid rest on current values. The band
// rows are filled after CalcBandGains and therefore show gains with the amount applied. Without an
// EQ Final nothing is touched, but the host still gets its yield.
void CalcPluginPreset(Workspace& ws, Host& host) {
    if (IsLoaded(ws, "Chart7label", "EQ Final not Loaded")) {
        CalcEqFinal(ws, host);
        SetStatus(ws, host, "Calculate Plugin Preset");
        PrepareBandGrid(ws);
        CalcBandGains(ws, host);
        ws.charts.graphicEqScale = DrawBandChart(ws);
        FillEqFinalGrid(ws);
        for (int b = 1; b <= std::min(ws.eq.bandCount, EqState::kMaxBands); ++b) FillBandGridRow(ws, b);
    }
    host.Yield();
}

// Calculates no gains and redraws nothing itself; a caller that wants the preset refreshed has to
// run CalcPluginPreset.
void ApplyBandLayout(Workspace& ws, Host& host) {
    if (!IsLoaded(ws, "Chart7label", "EQ Final not Loaded")) {
        RaiseError(ws, "No Final EQ Loaded, can't calculate preset");
        return;
    }
    SaveCurrentEqLayout(ws, host);
    host.Yield();
}

}  // namespace vorn
