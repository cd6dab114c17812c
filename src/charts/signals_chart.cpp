// The signals chart PicSig: the time lines of source and reference as short slanted strokes, a fixed
// percent/dB grid, and the mean-level lines of the loudness figures.
#include <cmath>

#include "charts/chart_names.h"
#include "charts/chart_scales.h"
#include "charts/pipeline_steps.h"
#include "core/host.h"
#include "core/number_text.h"
#include "core/program_log.h"
#include "core/workspace.h"
#include "dynamics/loudness_advice.h"
#include "dynamics/loudness_figures.h"

namespace vorn {
namespace {

constexpr Rgb kBlack = MakeRgb(0, 0, 0);

struct SignalColors {
    Rgb right, left;
};
// The initialisers follow the struct's order, right before left.
constexpr SignalColors kSourceColors{MakeRgb(255, 0, 0), MakeRgb(0, 0, 255)};
constexpr SignalColors kReferenceColors{MakeRgb(0, 255, 0), MakeRgb(255, 255, 0)};

// Nine inner lines each way cut the canvas into tenths; the outer edges get no line.
void DrawSignalsGrid(Canvas& canvas) {
    const double w = canvas.width;
    const double h = canvas.height;
    for (int i = 1; i <= 9; ++i) {
        canvas.Line(i * w / 10, 0, i * w / 10, h, kBlack);
        canvas.Line(0, i * h / 10, w, i * h / 10, kBlack);
    }
    // Labels start at 0, unlike the lines, so each tenth is marked at its left or upper edge.
    for (int i = 0; i <= 9; ++i) {
        canvas.Text(w / 10 * i + 25, h - 180, SignedPlainText(i * 10) + " %", kBlack);
        canvas.Text(25, h / 10 * i, SignedPlainText(i * 10) + " dB", kBlack);
    }
}

// The right channel's stroke runs further right and down, the left one's less far right and up.
void DrawStroke(Canvas& canvas, const SignalsTable& table, int n, int signal, int column, double x,
                double scale, bool rightChannel, Rgb color) {
    const double h = canvas.height;
    // Values are negated because y grows downwards: -12 at height 400 and scale 60 lands 80 units
    // below the top. The scale must not be 0. The stroke ends at the level of row n + 1, so n =
    // 1000 reads row 1001, which DrawSignals fills beforehand.
    const double y0 = -table.Value(n, signal, column) * h / scale;
    const double y1 = -table.Value(n + 1, signal, column) * h / scale;
    if (rightChannel)
        canvas.Line(x, y0, x + 50, y1 + 25, color);
    else
        canvas.Line(x, y0, x + 25, y1 - 25, color);
}

// The same two check boxes rule the source and the reference. The order matters where strokes
// cross: the kRms pair is drawn after the kBb pair, and within each pair left comes after right.
void DrawStrokesOfRow(Workspace& ws, Canvas& canvas, int n, int column, double x, double scale,
                      SignalColors colors) {
    const bool left = ws.ui.Checked("LeftCheck1");
    const bool right = ws.ui.Checked("RightCheck1");
    const SignalsTable& table = ws.signals;
    if (right) DrawStroke(canvas, table, n, kBbRight, column, x, scale, true, colors.right);
    if (left) DrawStroke(canvas, table, n, kBbLeft, column, x, scale, false, colors.left);
    if (right) DrawStroke(canvas, table, n, kRmsRight, column, x, scale, true, colors.right);
    if (left) DrawStroke(canvas, table, n, kRmsLeft, column, x, scale, false, colors.left);
}

void DrawSignalCurves(Workspace& ws, Canvas& canvas, double scale, bool source, bool reference) {
    const bool drawSource = source && ws.ui.Checked("SignalSource");
    const bool drawReference = reference && ws.ui.Checked("SignalReference");
    for (int n = 1; n <= 1000; ++n) {
        // Whole units only: n = 7 on a width of 1500 gives 10.5, drawn at 10.
        const double x = std::floor(n / 1000.0 * canvas.width);
        ws.run.progress = n / 1000.0 * 99.99;
        // DrawStroke divides by the scale, so a zero scale draws nothing. The loop still runs on,
        // and progress reaches 99.99.
        if (scale == 0) continue;
        if (drawSource) DrawStrokesOfRow(ws, canvas, n, kSignalSource, x, scale, kSourceColors);
        if (drawReference) DrawStrokesOfRow(ws, canvas, n, kSignalRef, x, scale, kReferenceColors);
    }
}

// A mean of -20 on scale 80 and height 400 gives a line at y = 100. The caller must rule out a
// zero scale.
void DrawMeanLine(Canvas& canvas, double mean, double scale, Rgb color) {
    const double y = -mean * canvas.height / scale;
    canvas.Line(0, y, canvas.width, y, color);
}

}  // namespace

void DrawSignals(Workspace& ws, Host& host) {
    SetStatus(ws, host, "Signals Display");
    const bool source = IsLoaded(ws, "Chart1Label", chart::kSourceNotLoaded);
    const bool reference = IsLoaded(ws, "Chart2Label", chart::kReferenceNotLoaded);
    const double scale = SignalsScaleNow(ws);
    // Kept for the pointer readout, which then converts heights with the same scale the strokes
    // used.
    ws.charts.signalsScale = scale;
    // Row 1001 repeats row 1000 for each signal of both columns, which gives the last stroke an
    // end level. This must come before the curves are drawn.
    for (int column : {kSignalSource, kSignalRef})
        for (int signal = 0; signal < SignalsTable::kSignals; ++signal)
            ws.signals.Cell(1001, signal, column) = ws.signals.Cell(1000, signal, column);
    Canvas& canvas = ws.ui.CanvasOf(chart::kSignals);
    DrawSignalsGrid(canvas);
    DrawSignalCurves(ws, canvas, scale, source, reference);
    // The figures are worked out even when SignalRMS is off or the scale is 0. Keep this call
    // ahead of the mean lines, which read ws.dynamics.scaledMeans.
    CalcLoudnessFigures(ws, host);
    ShowStandardLoudness(ws);
    if (ws.ui.Checked("SignalRMS") && scale != 0) {
        const ScaledMeanLevels& means = ws.dynamics.scaledMeans;
        // Only the loaded state counts here; the SignalSource, SignalReference and channel boxes
        // do not hide the mean lines.
        if (source) {
            DrawMeanLine(canvas, means.srcRmsRight, scale, kSourceColors.right);
            DrawMeanLine(canvas, means.srcRmsLeft, scale, kSourceColors.left);
        }
        if (reference) {
            DrawMeanLine(canvas, means.refRmsRight, scale, kReferenceColors.right);
            DrawMeanLine(canvas, means.refRmsLeft, scale, kReferenceColors.left);
        }
    }
    canvas.visible = true;
    host.Yield();
}

}  // namespace vorn
