// Where chart labels are painted: left out only where they would run into a label kept before them,
// moved back inside at the right edge, each on a patch that covers it; on the EQ and signals charts at the
// sizes the window gives them, the labels that matter (the zero, the corners, the dB grid) stay.
#include "charts/chart_labels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "chart_fixture.h"
#include "charts/pipeline_steps.h"
#include "core/number_text.h"

namespace vorn::testing {
namespace {

struct Placed {
    std::string text;
    bool drawn;
};

std::vector<Placed> Place(const Canvas& canvas, double width, double height) {
    std::vector<Placed> out;
    for (const PlacedLabel& label : PlaceChartLabels(canvas, width, height))
        out.push_back({canvas.ops[label.op].text, label.drawn});
    return out;
}

TEST(ChartLabels, LeftOutOnlyWhereTheyWouldRunTogether) {
    Canvas canvas;
    canvas.SetPixelSize(200, 100);
    canvas.Text(10, 10, "-10", 0);
    canvas.Text(12, 12, "-20", 0);     // on top of -10
    canvas.Text(10, 60, "-30", 0);     // well below
    canvas.Text(1, 80, "0", 0);        // the zero of a bipolar chart ...
    canvas.Text(15, 84, "-1", 0);      // ... and a tick label beside it would read "0-1"
    canvas.Text(20, 76, " 2", 0);      // ... or "0 2", a little higher
    canvas.Text(10, 26, "-40", 0);     // a row below -10: room enough
    canvas.Text(60, 60, "100", 0);     // beside -30 with a clear gap
    canvas.Text(190, 40, "19953", 0);  // past the right edge: moved in
    const std::vector<Placed> placed = Place(canvas, 200, 100);
    const std::vector<bool> drawn = {true, false, true, true, false, false, true, true, true};
    ASSERT_EQ(placed.size(), drawn.size());
    for (size_t i = 0; i < drawn.size(); ++i) EXPECT_EQ(placed[i].drawn, drawn[i]) << placed[i].text;

    const auto labels = PlaceChartLabels(canvas, 200, 100);
    EXPECT_EQ(labels[2].x, 10) << "a label with room keeps its place";
    EXPECT_EQ(labels[2].y, 60);
    EXPECT_LE(labels[8].ink.right, 200) << "moved in from the right edge";
    for (const PlacedLabel& label : labels) {
        EXPECT_LE(label.patch.left, label.ink.left);
        EXPECT_LE(label.patch.top, label.ink.top);
        EXPECT_GE(label.patch.right, label.ink.right);
        EXPECT_GE(label.patch.bottom, label.ink.bottom);
    }
    // Drawn at half the size, the labels keep their own size: -40 now runs into -10.
    EXPECT_FALSE(Place(canvas, 100, 50)[6].drawn);
}

TEST(ChartLabels, ALabelMovedInAtTheEdgeIsKeptOverTheOneItWouldRunInto) {
    Canvas canvas;
    canvas.SetPixelSize(200, 100);
    canvas.Text(150, 40, "10k", 0);
    canvas.Text(195, 40, "15k", 0);
    const std::vector<Placed> placed = Place(canvas, 200, 100);
    EXPECT_FALSE(placed[0].drawn);
    EXPECT_TRUE(placed[1].drawn);
}

// The EQ Suggestion and EQ Final panes and the signals chart drawn at the sizes the window gives them at
// 1280 x 800 and 1200 x 760 (both panes, or one of them large and the other small).
TEST(ChartLabels, TheEqAndSignalsChartsKeepTheirZeroCornersAndDbGrid) {
    struct Size {
        int width, eqSuggestion, eqFinal, signals;
    };
    for (const Size size : {Size{1250, 255, 255, 370}, Size{1170, 236, 236, 340}, Size{1250, 500, 89, 370},
                            Size{1170, 89, 480, 340}}) {
        ChartFixture f;
        f.LoadSource();
        f.LoadReference();
        f.ws.ui.Text("Chart8label") = "EQ Suggestion :   mix / master";
        f.ws.ui.Text("Chart7label") = "EQ Final : Parametric Equalizer";
        for (int row = 1; row <= 1000; ++row) {
            const double wave = 9 * std::sin(row / 40.0);
            for (int channel : {kLeft, kRight}) {
                f.ws.spectrum.SetNumber(row, channel, kEQS, wave + (row % 7) - 3);
                f.ws.spectrum.SetNumber(row, channel, kEQF, wave * 0.4);
            }
            for (int signal = 0; signal < SignalsTable::kSignals; ++signal) {
                f.ws.signals.SetNumber(row, signal, kSource, -20 - 30 * std::fabs(std::sin(row / 30.0)));
                f.ws.signals.SetNumber(row, signal, kRef, -15 - 25 * std::fabs(std::cos(row / 25.0)));
            }
        }
        f.CanvasOf("PicEQ1").SetPixelSize(size.width, size.eqSuggestion);
        f.CanvasOf("PicEQ2").SetPixelSize(size.width, size.eqFinal);
        f.CanvasOf("PicSig").SetPixelSize(size.width, size.signals);
        RefreshCharts(f.ws, f.host);
        const std::string where = std::to_string(size.width) + " wide";
        for (const char* chart : {"PicEQ1", "PicEQ2"}) {
            const Canvas& canvas = f.CanvasOf(chart);
            const double scale =
                chart == std::string("PicEQ1") ? f.ws.charts.eqSuggDisplayScale : f.ws.charts.eqFinalScale;
            int ticks = 0;
            for (const PlacedLabel& label :
                 PlaceChartLabels(canvas, canvas.PixelWidth(), canvas.PixelHeight())) {
                const DrawOp& op = canvas.ops[label.op];
                const bool kept = op.text == "0" || op.text == SignedPlainText(scale) ||
                                  op.text == SignedPlainText(-scale) || op.text == "10" || op.text == "15k";
                if (kept && op.x1 <= 1) {
                    EXPECT_TRUE(label.drawn) << where << " " << chart << " " << op.text;
                }
                ticks += label.drawn && op.x1 == 15;
            }
            EXPECT_GE(ticks, canvas.PixelHeight() > 200 ? 4 : 0) << where << " " << chart;
        }
        const Canvas& signals = f.CanvasOf("PicSig");
        for (const PlacedLabel& label :
             PlaceChartLabels(signals, signals.PixelWidth(), signals.PixelHeight()))
            EXPECT_TRUE(label.drawn) << where << " " << signals.ops[label.op].text;
    }
}

}  // namespace
}  // namespace vorn::testing
