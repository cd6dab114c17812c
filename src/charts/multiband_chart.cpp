// The multiband chart PicEQ3: the Multi curves, a dB tick scale and one line per band at its average
// compression. The frames, grid, zero line and corner labels come from the refresh before it.
#include <array>
#include <cmath>

#include "charts/chart_geometry.h"
#include "charts/chart_names.h"
#include "charts/chart_scales.h"
#include "charts/pipeline_steps.h"
#include "core/host.h"
#include "core/number_text.h"
#include "core/program_log.h"
#include "core/workspace.h"

namespace vorn {
namespace {

constexpr Rgb kBlack = MakeRgb(0, 0, 0);

void DrawMultiCurves(Workspace& ws, Canvas& canvas, double scale) {
    const SpectrumTable& table = ws.spectrum;
    const bool left = ws.ui.Checked("MultiLeft");
    const bool right = ws.ui.Checked("Multiright");
    const double w = canvas.width;
    const double h = canvas.height;
    for (int n = 1; n <= 1000; ++n) {
        const double x = RowX(n, w);
        if (left)
            canvas.Line(x, BipolarY(table.Value(n, kLeft, kMulti), h, scale), x,
                        BipolarY(table.Value(n + 1, kLeft, kMulti), h, scale), MakeRgb(255, 0, 0));
        if (right)
            canvas.Line(x, BipolarY(table.Value(n, kRight, kMulti), h, scale), x,
                        BipolarY(table.Value(n + 1, kRight, kMulti), h, scale), MakeRgb(0, 0, 255));
        ws.run.progress = n / 1000.0 * 99.99;
    }
}

// Ticks start at i = 1 whatever the step: values S - 1, S - 1 - step, ...
double DrawMultiTicks(Canvas& canvas, double scale) {
    const double span = 2 * scale;
    const double step = TickStepForSpan(span, 0);
    if (!(span > 0) || !std::isfinite(span)) return step;
    for (double i = 1; i <= span - 1; i += step) {
        const double y = canvas.height * i / span;
        canvas.Line(0, y, 7, y, kBlack);
        const double value = scale - i;
        if (value != 0) canvas.Text(12, y - 100, SignedPlainText(value), kBlack);
    }
    return step;
}

// The first horizontal position whose row lies above each crossover; a crossover no position passes (one
// above the axis) ends its band at the right edge.
std::array<double, 3> BandEnds(Workspace& ws, double width) {
    const double crossover[3] = {Val(ws.ui.Text("Multiband1")), Val(ws.ui.Text("Multiband2")),
                                 Val(ws.ui.Text("Multiband3"))};
    std::array<double, 3> ends{width, width, width};
    std::array<bool, 3> found{};
    for (double x = 1; x <= width; ++x) {
        const int row = GridRow(x, width);
        const double f =
            row >= 0 && row < SpectrumTable::kRows ? ws.spectrum.Value(row, kFrequency, kSource) : 0;
        for (int k = 0; k < 3; ++k)
            if (!found[static_cast<size_t>(k)] && crossover[k] < f) {
                ends[static_cast<size_t>(k)] = x;
                found[static_cast<size_t>(k)] = true;
            }
    }
    return ends;
}

void DrawBandLines(Workspace& ws, Canvas& canvas, double scale) {
    const std::array<double, 3> ends = BandEnds(ws, canvas.width);
    const double from[4] = {0, ends[0], ends[1], ends[2]};
    const double to[4] = {ends[0], ends[1], ends[2], canvas.width};
    const Rgb colors[4] = {MakeRgb(0, 255, 0), MakeRgb(255, 255, 0), MakeRgb(255, 255, 255),
                           MakeRgb(255, 0, 255)};
    const Grid& grid = ws.ui.GridOf("MSFlexGrid4");
    for (int band = 0; band < 4; ++band) {
        const double y = BipolarY(Val(grid.Text(band + 1, 14)), canvas.height, scale);
        canvas.Line(from[band], y, to[band], y, colors[band]);
    }
}

}  // namespace

void DrawMultiband(Workspace& ws, Host& host) {
    if (!IsLoaded(ws, "Chart9Label", chart::kMultibandNotLoaded)) return;
    SetStatus(ws, host, "EQ Multiband Display");
    const double scale = BipolarScaleOf(ws, kMulti);
    ws.charts.multibandScale = scale;
    SpectrumTable& table = ws.spectrum;
    for (int channel : {kLeft, kRight}) table.Cell(1001, channel, kMulti) = table.Cell(1000, channel, kMulti);
    Canvas& canvas = ws.ui.CanvasOf(chart::kMultiband);
    DrawMultiCurves(ws, canvas, scale);
    ws.charts.tickStep = DrawMultiTicks(canvas, scale);
    DrawBandLines(ws, canvas, scale);
    canvas.visible = true;
    host.Yield();
}

}  // namespace vorn
