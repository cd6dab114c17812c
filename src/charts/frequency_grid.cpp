// The frequency grid shared by the frequency charts, the band frames of the multiband chart, and the zero
// lines with their scale labels: what every refresh draws before the curves.
#include <array>

#include "charts/chart_geometry.h"
#include "charts/chart_names.h"
#include "charts/pipeline_steps.h"
#include "core/host.h"
#include "core/number_text.h"
#include "core/workspace.h"

namespace vorn {
namespace {

struct GridLabel {
    const char* text;
    double thresholdHz;
};

constexpr std::array<GridLabel, 11> kGridLabels{{{"10", 10},
                                                 {"25", 25},
                                                 {"50", 50},
                                                 {"100", 100},
                                                 {"250", 250},
                                                 {"500", 500},
                                                 {"1k", 1000},
                                                 {"2.5k", 2500},
                                                 {"5k", 5000},
                                                 {"10k", 10000},
                                                 {"15k", 15000}}};

constexpr Rgb kBlack = MakeRgb(0, 0, 0);
constexpr Rgb kGreen = MakeRgb(0, 255, 0);
constexpr Rgb kYellow = MakeRgb(255, 255, 0);
constexpr Rgb kWhite = MakeRgb(255, 255, 255);
constexpr Rgb kMagenta = MakeRgb(255, 0, 255);

// The frequency (Hz) under horizontal position x of a chart of width `width`, from the source column.
double FrequencyAt(Workspace& ws, double x, double width) {
    const int row = GridRow(x, width);
    if (row < 0 || row >= SpectrumTable::kRows) return 0;
    return ws.spectrum.Value(row, kFrequency, kSource);
}

void DrawGridLine(Canvas& canvas, double x, const char* label, double labelRise) {
    canvas.Text(x, canvas.height - labelRise, label, kBlack);
    canvas.Line(x, canvas.height, x, 0, kBlack);
}

}  // namespace

void DrawFrequencyGrid(Workspace& ws, Host&) {
    // Each chart places its lines by its own width, the width its curves are drawn with: a chart on a
    // tab that was not in front when the window was resized has another width than the rest.
    struct GridChart {
        const char* name;
        double labelRise;  // how far above the bottom edge the labels sit, in the chart's vertical unit
    };
    for (const GridChart& chart : {GridChart{chart::kSpectrum, 15}, GridChart{chart::kEqSuggestion, 15},
                                   GridChart{chart::kEqSuggestionDisplay, 15}, GridChart{chart::kEqFinal, 15},
                                   GridChart{chart::kMultiband, 200}}) {
        ws.charts.gridLabelDone.fill(false);
        Canvas& canvas = ws.ui.CanvasOf(chart.name);
        const double width = canvas.width;
        for (double x = 1; x <= width; ++x) {
            const double f = FrequencyAt(ws, x, width);
            for (size_t i = 0; i < kGridLabels.size(); ++i) {
                if (!(f > kGridLabels[i].thresholdHz) || ws.charts.gridLabelDone[i]) continue;
                DrawGridLine(canvas, x, kGridLabels[i].text, chart.labelRise);
                ws.charts.gridLabelDone[i] = true;
            }
        }
    }
}

void DrawMultibandFrames(Workspace& ws, Host& host) {
    host.Yield();
    ChartsState& charts = ws.charts;
    charts.crossoverDrawn.fill(false);
    Canvas& canvas = ws.ui.CanvasOf(chart::kMultiband);
    const double w = canvas.width;
    const double b = canvas.height - 10;
    const double crossover[3] = {Val(ws.ui.Text("Multiband1")), Val(ws.ui.Text("Multiband2")),
                                 Val(ws.ui.Text("Multiband3"))};
    for (double x = 1; x <= w; ++x) {
        const double f = FrequencyAt(ws, x, w);
        if (f > crossover[0] && !charts.crossoverDrawn[0]) {
            canvas.Line(x, 1, x, b, kGreen);
            canvas.Line(x - 2, 1, x - 2, b, kGreen);
            canvas.Line(1, 1, x, 1, kGreen);
            canvas.Line(1, 1, 1, b, kGreen);
            canvas.Line(1, b, x, b, kGreen);
            charts.crossoverX[0] = x;
            charts.crossoverDrawn[0] = true;
        }
        if (f > crossover[1] && !charts.crossoverDrawn[1]) {
            const double x1 = charts.crossoverX[0];
            canvas.Line(x, 1, x, b, kYellow);
            canvas.Line(x1 - 1, 1, x1 - 1, b, kYellow);
            canvas.Line(x1, 1, x1, b, kYellow);
            canvas.Line(x1, b, x, b, kYellow);
            canvas.Line(x1, 1, x, 1, kYellow);
            charts.crossoverX[1] = x;
            charts.crossoverDrawn[1] = true;
        }
        if (f > crossover[2] && !charts.crossoverDrawn[2]) {
            const double x2 = charts.crossoverX[1];
            canvas.Line(x + 1, 1, x + 1, b, kWhite);
            canvas.Line(x2 + 1, 1, x2 + 1, b, kWhite);
            canvas.Line(x2 + 2, 1, x2 + 2, b, kWhite);
            canvas.Line(x2, b, x, b, kWhite);
            canvas.Line(x2, 1, x, 1, kWhite);
            charts.crossoverDrawn[2] = true;
            canvas.Line(x, 1, w - 1, 1, kMagenta);
            canvas.Line(x, b, w - 1, b, kMagenta);
            canvas.Line(w - 1, 1, w - 1, b, kMagenta);
            canvas.Line(x + 2, 1, x + 2, b, kMagenta);
        }
    }
}

void DrawZeroLinesAndScales(Workspace& ws, Host&) {
    struct Bipolar {
        const char* name;
        double scale;
        double labelRise;  // how far above the bottom edge the lower label sits, in the chart's unit
        double zeroRise;   // how far above the middle line the "0" label sits
    };
    const ChartsState& charts = ws.charts;
    const Bipolar charts4[] = {{chart::kEqSuggestion, charts.eqSuggScale, 15, 7},
                               {chart::kEqSuggestionDisplay, charts.eqSuggDisplayScale, 15, 7},
                               {chart::kEqFinal, charts.eqFinalScale, 15, 7},
                               {chart::kMultiband, charts.multibandScale, 200, 100}};
    for (const Bipolar& c : charts4) {
        Canvas& canvas = ws.ui.CanvasOf(c.name);
        canvas.Line(0, canvas.height / 2, canvas.width, canvas.height / 2, kBlack);
    }
    for (const Bipolar& c : charts4) {
        Canvas& canvas = ws.ui.CanvasOf(c.name);
        canvas.Text(1, canvas.height / 2 - c.zeroRise, "0", kBlack);
        if (c.scale == 0) continue;
        canvas.Text(1, 0, SignedPlainText(c.scale), kBlack);
        canvas.Text(1, canvas.height - c.labelRise, SignedPlainText(-c.scale), kBlack);
    }
}

}  // namespace vorn
