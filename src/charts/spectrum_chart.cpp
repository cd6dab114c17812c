// The spectrum chart PicDSP: source and reference curves, left and right, and its dB grid; behind them
// the range of the references when the reference is an average that carries one.
#include <string>

#include "charts/chart_geometry.h"
#include "charts/chart_names.h"
#include "charts/chart_scales.h"
#include "charts/pipeline_steps.h"
#include "charts/spectrum_grid.h"
#include "core/host.h"
#include "core/number_text.h"
#include "core/program_log.h"
#include "core/workspace.h"

namespace vorn {
namespace {

struct SpectrumCurves {
    const char* guardLabel;
    const char* notLoadedCaption;
    const char* status;
    int column;
    const char* leftToggle;
    const char* rightToggle;
    Rgb leftColor;
    Rgb rightColor;
};

void DrawSpectrumCurves(Workspace& ws, Host& host, const SpectrumCurves& curves) {
    if (!IsLoaded(ws, curves.guardLabel, curves.notLoadedCaption)) return;
    SetStatus(ws, host, curves.status);
    const double scale = SpectrumScaleNow(ws);
    ws.charts.spectrumScale = scale;
    SpectrumTable& table = ws.spectrum;
    for (int channel : {kLeft, kRight})
        table.Cell(1001, channel, curves.column) = table.Cell(1000, channel, curves.column);
    Canvas& canvas = ws.ui.CanvasOf(chart::kSpectrum);
    const double w = canvas.width;
    const double h = canvas.height;
    const bool left = ws.ui.Checked(curves.leftToggle);
    const bool right = ws.ui.Checked(curves.rightToggle);
    for (int n = 1; n <= 1000; ++n) {
        const double x = RowX(n, w);
        if (scale != 0) {
            if (left)
                canvas.Line(x, DepthY(table.Value(n, kLeft, curves.column), h, scale), x,
                            DepthY(table.Value(n + 1, kLeft, curves.column), h, scale), curves.leftColor);
            if (right)
                canvas.Line(x, DepthY(table.Value(n, kRight, curves.column), h, scale), x,
                            DepthY(table.Value(n + 1, kRight, curves.column), h, scale), curves.rightColor);
        }
        ws.run.progress = n / 1000.0 * 99.99;
    }
    DrawSpectrumGrid(ws, host);
    host.Yield();
}

// The reference range as a shaded band: one vertical line per row and shown channel from the lowest to
// the highest edge, in a pale shade of the reference curve's colour.
void DrawReferenceRange(Workspace& ws) {
    const ReferenceRange& range = ws.range.reference;
    if (range.files <= 0 || !IsLoaded(ws, "Chart2Label", chart::kReferenceNotLoaded)) return;
    const double scale = SpectrumScaleNow(ws);
    if (scale == 0) return;
    Canvas& canvas = ws.ui.CanvasOf(chart::kSpectrum);
    const struct {
        const char* toggle;
        int channel;
        Rgb shade;
    } bands[] = {{"RightCheck2", kRight, MakeRgb(236, 236, 170)},
                 {"LeftCheck2", kLeft, MakeRgb(176, 232, 176)}};
    for (const auto& band : bands) {
        if (!ws.ui.Checked(band.toggle)) continue;
        const size_t c = band.channel == kLeft ? 0 : 1;
        for (int n = 1; n <= 1000; ++n) {
            const auto row = static_cast<size_t>(n);
            const double curve = ws.spectrum.Value(n, band.channel, kRef);
            if (range.above[row][c] - range.below[row][c] <= 0) continue;
            const double x = RowX(n, canvas.width);
            canvas.Line(x, DepthY(curve + range.below[row][c], canvas.height, scale), x,
                        DepthY(curve + range.above[row][c], canvas.height, scale), band.shade);
        }
    }
}

}  // namespace

void DrawSourceSpectrum(Workspace& ws, Host& host) {
    DrawReferenceRange(ws);
    DrawSpectrumCurves(ws, host,
                       {"Chart1Label", chart::kSourceNotLoaded, "Creating Source Display", kSource,
                        "LeftCheck1", "RightCheck1", MakeRgb(255, 0, 0), MakeRgb(0, 0, 255)});
}

void DrawReferenceSpectrum(Workspace& ws, Host& host) {
    DrawSpectrumCurves(ws, host,
                       {"Chart2Label", chart::kReferenceNotLoaded, "Creating Reference Display", kRef,
                        "LeftCheck2", "RightCheck2", MakeRgb(0, 255, 0), MakeRgb(255, 255, 0)});
}

void DrawSpectrumGrid(Workspace& ws, Host& host) {
    Canvas& canvas = ws.ui.CanvasOf(chart::kSpectrum);
    const double scale = ws.charts.spectrumScale;
    const float step = static_cast<float>(canvas.height / 10);
    int k = 0;
    for (float y = 1; y <= canvas.height; y += step) {
        if (k > 0) canvas.Line(1, y, canvas.width, y, MakeRgb(0, 0, 0));
        if (scale > 0) canvas.Text(1, y, PlainText(-scale / 10 * k).substr(0, 5), MakeRgb(0, 0, 0));
        ++k;
        if (step <= 0) break;
    }
    host.Yield();
}

}  // namespace vorn
