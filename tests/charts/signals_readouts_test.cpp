// The signals chart and the pointer readouts.
#include <gtest/gtest.h>

#include "chart_fixture.h"
#include "charts/pipeline_steps.h"
#include "charts/pointer_readouts.h"

namespace vorn::testing {
namespace {

// With no file loaded the scale stays 0 and the canvas holds exactly 38 operations, 18 black grid
// lines and 20 others, so one stray curve or mean line would change the count.
TEST(SignalsChart, NothingLoadedDrawsOnlyGridAndLabels) {
    ChartFixture f;
    DrawSignals(f.ws, f.host);
    const Canvas& canvas = f.CanvasOf("PicSig");
    EXPECT_EQ(f.ws.charts.signalsScale, 0);
    EXPECT_EQ(canvas.ops.size(), 18u + 20u);
    EXPECT_EQ(OpsOf(canvas, DrawOp::Kind::kLine, kBlack).size(), 18u);
    const DrawOp* thirty = FindText(canvas, " 30 %");
    ASSERT_NE(thirty, nullptr);
    // The third grid step is at 14775 / 10 * 3 = 4432.5 and the text starts 25 to the right of it,
    // at 4457.5.
    EXPECT_DOUBLE_EQ(thirty->x1, 14775 / 10.0 * 3 + 25);
    EXPECT_DOUBLE_EQ(thirty->y1, 9495 - 180);
    EXPECT_DOUBLE_EQ(FindText(canvas, " 90 dB")->y1, 9495 / 10.0 * 9);
    EXPECT_EQ(f.ws.ui.Text("Progress1"), "Signals Display");
}

TEST(SignalsChart, ConstantLevelsPutCurvesAtTheBottomAndMeansHigher) {
    ChartFixture f;
    f.LoadSource();
    f.LoadReference();
    f.FillSignals(kSignalSource, -20);
    f.FillSignals(kSignalRef, -20);
    DrawSignals(f.ws, f.host);
    const Canvas& canvas = f.CanvasOf("PicSig");
    const double h = canvas.height;
    EXPECT_EQ(f.ws.charts.signalsScale, 20);
    const auto red = OpsOf(canvas, DrawOp::Kind::kLine, kRed);
    // Two strokes for each of 1000 rows make the 2000.
    ASSERT_EQ(red.size(), 2000u + 1);  // BB and RMS strokes, then the mean line
    // Right-channel stroke of row 1 (x = 14): from (14, H) to (64, H + 25).
    EXPECT_DOUBLE_EQ(red[0].x1, 14);
    // At scale 20 a level of -20 dB falls on the lower edge, so the stroke starts at y = H.
    EXPECT_DOUBLE_EQ(red[0].y1, h);
    EXPECT_DOUBLE_EQ(red[0].x2, 64);
    EXPECT_DOUBLE_EQ(red[0].y2, h + 25);
    const auto blue = OpsOf(canvas, DrawOp::Kind::kLine, kBlue);
    // The left channel starts at the same point but rises to the right, which keeps the two
    // channels apart when their levels are equal.
    EXPECT_DOUBLE_EQ(blue[0].x2, 14 + 25);
    EXPECT_DOUBLE_EQ(blue[0].y2, h - 25);
    // Taking the last red line works only while the mean lines are drawn after the curves.
    const DrawOp& mean = red.back();
    EXPECT_EQ(mean.x1, 0);
    EXPECT_EQ(mean.x2, canvas.width);
    // The mean lies 0.7205 * 20 = 14.41 dB below the top, so it is not the plain average of the
    // -20 dB levels.
    EXPECT_NEAR(mean.y1, 0.7205 * h, 1e-9);
    EXPECT_EQ(OpsOf(canvas, DrawOp::Kind::kLine, kGreen).size(), 2001u);
    EXPECT_EQ(f.ws.signals.Text(1001, kBbRight, kSignalRef), f.ws.signals.Text(1000, kBbRight, kSignalRef));
}

TEST(SignalsChart, ChannelAndFileTogglesChooseStrokes) {
    ChartFixture f;
    f.LoadSource();
    f.LoadReference();
    f.FillSignals(kSignalSource, -30);
    f.FillSignals(kSignalRef, -35);
    f.ws.ui.Value("LeftCheck1") = 0;
    // Clearing this box takes away the mean line alone: red drops from 2001 to 2000, and the RMS
    // strokes stay.
    f.ws.ui.Value("SignalRMS") = 0;
    DrawSignals(f.ws, f.host);
    const Canvas& canvas = f.CanvasOf("PicSig");
    EXPECT_EQ(OpsOf(canvas, DrawOp::Kind::kLine, kRed).size(), 2000u);
    // LeftCheck1 governs the left channel of both files, so blue and yellow go together.
    EXPECT_TRUE(OpsOf(canvas, DrawOp::Kind::kLine, kBlue).empty());
    EXPECT_EQ(OpsOf(canvas, DrawOp::Kind::kLine, kGreen).size(), 2000u);
    EXPECT_TRUE(OpsOf(canvas, DrawOp::Kind::kLine, kYellow).empty());
}

TEST(SignalsChart, ZeroScaleWithDataDrawsNoCurvesAndNoMeans) {
    ChartFixture f;
    f.LoadSource();
    f.FillSignals(kSignalSource, -5);  // within 9 dB: scale 0
    DrawSignals(f.ws, f.host);
    EXPECT_EQ(f.ws.charts.signalsScale, 0);
    EXPECT_EQ(f.CanvasOf("PicSig").ops.size(), 38u);
    // The same ratio as for the mean line: -5 * 0.7205 = -3.6025, shown with one decimal.
    EXPECT_EQ(f.ws.ui.GridOf("MSFlexGrid5").Text(1, 3), "-3.6");  // the loudness figures still run
}

TEST(PointerReadouts, FrequencyCharts) {
    ChartFixture f;
    f.ws.charts.spectrumScale = 100;
    f.ws.charts.eqSuggScale = 12;
    f.ws.charts.multibandScale = 11;
    const double x = 638.0 / 1001 * 985;  // row 638
    const std::string hz = PlainText(static_cast<double>(FloorToWhole(f.ws.freq[638]))) + " Hz";
    struct Case {
        const char* chart;
        double y, h;
        std::string label;
    };
    // PicDSP runs from 0 at the top to -scale at the bottom, and number plus unit together are cut
    // to six characters, so "-100 dB" loses its B. The PicEQ charts have 0 dB in the middle: y =
    // 40 of 160 gives 12 * (1 - 2 * 40 / 160) = 6.
    for (const Case& c :
         {Case{"PicDSP", 0, 449, hz + "  0 dB "}, Case{"PicDSP", 449, 449, hz + "  -100 d"},
          Case{"PicDSP", 224.5, 449, hz + "  -50 dB"}, Case{"PicEQ", 84.5, 169, hz + "  0 dB"},
          Case{"PicEQ", 0, 169, hz + "  12 dB"}, Case{"PicEQ", 40, 160, hz + "  6 dB"},
          Case{"PicEQ1", 40, 160, hz}})  // scale 0: only the frequency
        EXPECT_EQ(FrequencyReadout(f.ws, c.chart, x, c.y, 985, c.h), c.label) << c.chart << " " << c.y;
    // PicEQ3 takes its frequency from the spectrum grid's text, not from ws.freq, which is why
    // edge row 1001 below shows no number before Hz.
    EXPECT_EQ(FrequencyReadout(f.ws, "PicEQ3", x, 7695.0 / 4, 985, 7695),
              f.ws.spectrum.Text(638, kFrequency, kBuffer) + " Hz  5.5 dB");
    EXPECT_EQ(FrequencyReadout(f.ws, "PicEQ", 0, 0, 985, 169), "0 Hz  12 dB");     // edge row 0
    EXPECT_EQ(FrequencyReadout(f.ws, "PicEQ3", 985, 0, 985, 7695), " Hz  11 dB");  // edge row 1001
    f.ws.charts.eqSuggScale = 3;
    // 3 * (1 - 2 * 50 / 169) = 1.22485; here the number alone is cut and the unit stays whole.
    EXPECT_EQ(FrequencyReadout(f.ws, "PicEQ", x, 50, 985, 169), hz + "  1.2248 dB");  // cut to six characters
}

TEST(PointerReadouts, GraphicEqAndSignals) {
    // Bands count from 1, so entry 0 is only a filler.
    std::vector<std::string> labels{""};
    for (int b = 1; b <= 31; ++b) labels.push_back("B" + std::to_string(b));
    // In the left third x stays below 328.4, and 328.4 / 985 * 31 is about 10.3, so band 11 is the
    // highest that may appear.
    for (double x = 0; x < 985.0 / 3; x += 7)
        EXPECT_LE(std::stoi(BandReadout(labels, 31, 0, x, 0, 985, 488).substr(1)), 11) << x;
    EXPECT_EQ(BandReadout(labels, 31, 0, 984.9, 0, 985, 488), "B31");
    EXPECT_EQ(BandReadout(labels, 31, 4.5, 0, 0, 985, 488), "B1  4.5 dB");
    EXPECT_EQ(BandReadout(labels, 31, 4, 985, 244, 985, 488), "  0 dB");  // past the last band
    EXPECT_EQ(SignalsReadout(40, 14775.0 / 2, 9495 * 12.34 / 40, 14775, 9495), "50% Time -12.34 dB ");
    // 100 / 14775 is 0.68 %, shown as 01 and not cut down to 00; scale 0 drops the dB part.
    EXPECT_EQ(SignalsReadout(0, 100, 50, 14775, 9495), "01% Time ");
}

TEST(PointerReadouts, ShowSetsTheChartsLabel) {
    ChartFixture f;
    f.ws.charts.signalsScale = 20;
    ShowPointerReadout(f.ws, "PicSig", 0, 0);
    EXPECT_EQ(f.ws.ui.Text("PicSigFreqlabel"), "00% Time .00 dB ");
    ShowPointerReadout(f.ws, "PicEQ2", 0, 0);
    EXPECT_EQ(f.ws.ui.Text("PicEQ2freqlabel"), "0 Hz");
    // A readout changes the label of its own chart only, so this one keeps its first text.
    EXPECT_EQ(f.ws.ui.Text("PicDSPfreqlabel"), "None");
}

}  // namespace
}  // namespace vorn::testing
