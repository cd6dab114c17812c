// The spectrum chart PicDSP: source and reference curves, left and right, and its dB grid; behind them
// the range of the references when the reference is an average that carries one; over them, on request,
// the Mid of the two files' tonal profiles.
#include <string>
#include <vector>

#include "charts/chart_geometry.h"
#include "charts/chart_names.h"
#include "charts/chart_scales.h"
#include "charts/pipeline_steps.h"
#include "charts/spectrum_grid.h"
#include "core/host.h"
#include "core/number_text.h"
#include "core/program_log.h"
#include "core/workspace.h"
#include "eq/eq_final_curve.h"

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

// The tonal profiles' Mid, both moved by one offset that puts the profile of the file drawn against
// (the reference when it has one) on that file's spectrum over 100 Hz .. 8 kHz: the distance between
// the two traces is the measured tonal difference, on the scale of the specified curves.
struct ProfileTrace {
    const TonalProfile* profile;
    Rgb color;
};

double MeanOver100HzTo8kHz(const std::vector<double>& values, const std::vector<double>& freqHz) {
    double sum = 0;
    int count = 0;
    for (size_t i = 0; i < values.size() && i < freqHz.size(); ++i)
        if (freqHz[i] >= 100 && freqHz[i] <= 8000) sum += values[i], ++count;
    return count > 0 ? sum / count : 0;
}

// Offset from profile dB to the chart's values: the anchor file's spectrum (mean of Left and Right)
// minus its profile's Mid, each averaged over 100 Hz .. 8 kHz.
double ProfileOffset(const Workspace& ws, const TonalProfile& anchor, int column) {
    std::vector<double> freqs, chartDb, profileDb;
    for (int n = 1; n <= 1000; ++n) {
        const double f = ws.spectrum.Value(n, kFrequency, column);
        if (!(f > 0)) continue;
        freqs.push_back(f);
        chartDb.push_back((ws.spectrum.Value(n, kLeft, column) + ws.spectrum.Value(n, kRight, column)) / 2);
        profileDb.push_back(GainAt(anchor.freqHz, anchor.powerDb[kProfileMid], f));
    }
    return MeanOver100HzTo8kHz(chartDb, freqs) - MeanOver100HzTo8kHz(profileDb, freqs);
}

void DrawProfileTraces(Workspace& ws) {
    if (!ws.ui.Checked(chart::kProfileToggle)) return;
    const bool source = ws.profile.source.Measured() && IsLoaded(ws, "Chart1Label", chart::kSourceNotLoaded);
    const bool reference =
        ws.profile.reference.Measured() && IsLoaded(ws, "Chart2Label", chart::kReferenceNotLoaded);
    const double scale = SpectrumScaleNow(ws);
    if ((!source && !reference) || scale == 0) return;
    const int column = reference ? kRef : kSource;
    const double offset = ProfileOffset(ws, reference ? ws.profile.reference : ws.profile.source, column);
    Canvas& canvas = ws.ui.CanvasOf(chart::kSpectrum);
    std::vector<ProfileTrace> traces;
    if (source) traces.push_back({&ws.profile.source, chart::kSourceProfileColor});
    if (reference) traces.push_back({&ws.profile.reference, chart::kReferenceProfileColor});
    for (const ProfileTrace& trace : traces) {
        const std::vector<double>& mid = trace.profile->powerDb[kProfileMid];
        for (int n = 1; n < 1000; ++n) {
            const double f0 = ws.spectrum.Value(n, kFrequency, column);
            const double f1 = ws.spectrum.Value(n + 1, kFrequency, column);
            if (!(f0 > 0) || !(f1 > 0)) continue;
            canvas.Line(RowX(n, canvas.width),
                        DepthY(GainAt(trace.profile->freqHz, mid, f0) + offset, canvas.height, scale),
                        RowX(n + 1, canvas.width),
                        DepthY(GainAt(trace.profile->freqHz, mid, f1) + offset, canvas.height, scale),
                        trace.color);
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
    DrawProfileTraces(ws);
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
