// The frequency axis, the scales, and what every refresh draws before the curves.
#include <gtest/gtest.h>

#include "chart_fixture.h"
#include "charts/chart_geometry.h"
#include "charts/pipeline_steps.h"

namespace vorn::testing {
namespace {

// The fixture has already filled the axis when the test starts. Numbers are kept as text with a
// leading space in the place of the sign. Rows 0 and 1001 lie outside the axis and stay blank.
TEST(InitScales, FillsAxisAndFrequencyTexts) {
    ChartFixture f;
    EXPECT_EQ(f.ws.spectrum.Text(1, kFrequency, kSource), " 5.25");
    EXPECT_EQ(f.ws.spectrum.Text(1000, kFrequency, kBuffer), " 20000");
    EXPECT_EQ(f.ws.spectrum.Text(1000, kFrequency, kMulti), " 20000");
    EXPECT_EQ(f.ws.spectrum.Text(0, kFrequency, kSource), "");
    EXPECT_EQ(f.ws.spectrum.Text(1001, kFrequency, kSource), "");
    EXPECT_EQ(f.ws.spectrum.Text(500, kFrequency, kPreset), "");  // Preset and Init keep no frequencies
    EXPECT_NEAR(f.ws.freq[1000], 20000.0, 1e-9);
    EXPECT_EQ(f.ws.ui.Text("Progress1"), "Init VORN Scales");
}

// The step is one more than the number of whole tens in span - shift. The shift decides what
// happens on an exact ten: span 20 gives 19.9 and step 2 with a shift of 0.1, but 20 and step 3
// with a shift of 0. There is no upper limit: 250 gives 26.
TEST(ChartGeometry, TickStepFollowsSpanAndContinuesBeyondSixty) {
    struct Case {
        double span, shift, step;
    };
    for (const Case& c : {Case{4, 0.1, 1}, Case{10, 0.1, 1}, Case{10.1, 0.1, 2}, Case{20, 0.1, 2},
                          Case{20, 0, 3}, Case{22, 0.1, 3}, Case{59.9, 0.1, 6}, Case{60, 0.1, 6},
                          Case{60, 0, 7}, Case{60.1, 0.1, 7}, Case{70.1, 0.1, 8}, Case{250, 0, 26}})
        EXPECT_EQ(TickStepForSpan(c.span, c.shift), c.step) << "span " << c.span << " shift " << c.shift;
}

// RowX cuts to whole pixels, so row 1 at 0.985 lands on 0. GridRow is not its exact inverse: row
// 1000 lies at x = 985, but x = 985 gives 1001, one past the last row.
TEST(ChartGeometry, RowsMapToWholePixelsAndBack) {
    EXPECT_EQ(RowX(1, 985), 0);
    EXPECT_EQ(RowX(200, 985), 197);
    EXPECT_EQ(RowX(1000, 985), 985);
    EXPECT_EQ(GridRow(79, 985), 80);
    EXPECT_EQ(GridRow(985, 985), 1001);
    EXPECT_DOUBLE_EQ(BipolarY(0, 300, 2), 150);
    EXPECT_DOUBLE_EQ(BipolarY(2, 300, 2), 0);
    // Negative levels lie below the middle, since y grows downwards: -5 dB at a scale of 11 is
    // about 218.2 on a chart 300 high.
    EXPECT_DOUBLE_EQ(BipolarY(-5, 300, 11), 150.0 * 5 / 11 + 150);
    EXPECT_DOUBLE_EQ(DepthY(-50, 449, 100), 224.5);
}

// Empty columns count as 0 dB, so the EQ scales come to 0 + 2 = 2 and their charts never have a
// span of zero.
TEST(ChartScales, NothingLoaded) {
    ChartFixture f;
    CalcChartScales(f.ws, f.host);
    EXPECT_EQ(f.ws.charts.spectrumScale, 100);
    EXPECT_EQ(f.ws.charts.eqSuggScale, 2);
    EXPECT_EQ(f.ws.charts.eqSuggDisplayScale, 2);
    EXPECT_EQ(f.ws.charts.eqFinalScale, 2);
    EXPECT_EQ(f.ws.charts.multibandScale, 2);
    EXPECT_EQ(f.ws.charts.eqPresetRealScale, 2);
    EXPECT_EQ(f.ws.charts.graphicEqScale, 1);
    // Without the fixed depth of 100 dB the spectrum scale comes from loaded levels alone, and
    // with none it is 0.
    f.ws.ui.Value("EQDSPpref") = 0;
    CalcChartScales(f.ws, f.host);
    EXPECT_EQ(f.ws.charts.spectrumScale, 0);
}

// The deepest level counts, and the step to the next ten comes 1 dB early: 58.9 gives 50, while
// 59.0 gives 60. With EQDSPpref on, the depth is 100 whatever the levels are, even at -120 dB.
TEST(ChartScales, SpectrumDepthRoundsDownToTensUnlessHundredIsChosen) {
    struct Case {
        double level;
        bool hundred;
        double scale;
    };
    for (const Case& c : {Case{-63.4, false, 60}, Case{-63.4, true, 100}, Case{-58.9, false, 50},
                          Case{-59.0, false, 60}, Case{-120, true, 100}}) {
        ChartFixture f;
        f.LoadSource();
        f.FillSpectrum(kSource, c.level, -1);
        f.ws.ui.Value("EQDSPpref") = c.hundred ? 1 : 0;
        CalcChartScales(f.ws, f.host);
        EXPECT_EQ(f.ws.charts.spectrumScale, c.scale) << c.level;
    }
}

// Had the -80 dB of the source counted, the scale would be 80. The deepest loaded level, -31 dB,
// gives 30.
TEST(ChartScales, UnloadedColumnsDoNotCount) {
    ChartFixture f;
    f.ws.ui.Value("EQDSPpref") = 0;
    f.FillSpectrum(kSource, -80, -80);  // left from an earlier load, but the label says not loaded
    f.LoadReference();
    f.FillSpectrum(kRef, -31, -20);
    CalcChartScales(f.ws, f.host);
    EXPECT_EQ(f.ws.charts.spectrumScale, 30);
}

// The display scale is 9 + 2 = 11 and EQ Final takes it over while EQFinalRef is on. On its own,
// EQ Final goes by the magnitude of -2.5 dB: 2 + 2 = 4. No label is set here, so these scales,
// unlike the spectrum's, do not wait for a loaded one.
TEST(ChartScales, EqFinalFollowsSuggestionWhenReferenceDbIsOn) {
    ChartFixture f;
    f.FillSpectrum(kEQS, 9.5, -3);
    f.FillSpectrum(kEQF, 1, -2.5);
    CalcChartScales(f.ws, f.host);
    EXPECT_EQ(f.ws.charts.eqSuggDisplayScale, 11);
    EXPECT_EQ(f.ws.charts.eqFinalScale, 11);
    f.ws.ui.Value("EQFinalRef") = 0;
    CalcChartScales(f.ws, f.host);
    EXPECT_EQ(f.ws.charts.eqFinalScale, 4);
}

// The first x of a chart of width w whose grid row reaches `row`.
double FirstXReaching(int row, double w) {
    // The search goes up one whole pixel at a time and has no stop at the right edge, so `row`
    // must be one that the chart reaches.
    double x = 1;
    while (GridRow(x, w) < row) ++x;
    return x;
}

TEST(RefreshCharts, NothingLoadedDrawsGridZeroLinesAndCornerLabels) {
    ChartFixture f;
    RefreshCharts(f.ws, f.host);
    for (const char* name : {"PicDSP", "PicEQ", "PicEQ1", "PicEQ2", "PicEQ3"}) {
        const Canvas& canvas = f.CanvasOf(name);
        // Counts the frequency lines: black, upright, and running from the foot of the chart to
        // its top. There is one for each of the eleven labels below.
        int vertical = 0;
        for (const DrawOp& op : OpsOf(canvas, DrawOp::Kind::kLine, kBlack))
            if (op.x1 == op.x2 && op.y2 == 0 && op.y1 == canvas.height) ++vertical;
        EXPECT_EQ(vertical, 11) << name;
        for (const char* label : {"10", "25", "50", "100", "250", "500", "1k", "2.5k", "5k", "10k", "15k"})
            EXPECT_NE(FindText(canvas, label), nullptr) << name << " " << label;
    }
    // "10" at the first pixel whose row is 80 or more, "15k" at the first whose row is 966 or more.
    const Canvas& eq = f.CanvasOf("PicEQ");
    EXPECT_EQ(FindText(eq, "10")->x1, FirstXReaching(80, eq.width));
    // The plain number stands beside the computed one so that a shift in GridRow, which the helper
    // uses too, does not go unnoticed.
    EXPECT_EQ(FindText(eq, "10")->x1, 79);
    EXPECT_EQ(FindText(eq, "15k")->x1, 951);
    EXPECT_EQ(FindText(eq, "15k")->y1, eq.height - 15);
    // PicEQ3 measures its height in units of 1/15 pixel, 7695 for 513 pixels, so its label offsets
    // are larger numbers than those of the other charts.
    EXPECT_EQ(FindText(f.CanvasOf("PicEQ3"), "15k")->y1, f.CanvasOf("PicEQ3").height - 200);
    for (const char* name : {"PicEQ", "PicEQ1", "PicEQ2", "PicEQ3"}) {
        const Canvas& canvas = f.CanvasOf(name);
        EXPECT_NE(FindText(canvas, "0"), nullptr) << name;
        EXPECT_NE(FindText(canvas, " 2"), nullptr) << name;
        EXPECT_NE(FindText(canvas, "-2"), nullptr) << name;
        // The zero line has to span the whole width at exactly half the height, which sets it
        // apart from short ticks.
        bool zeroLine = false;
        for (const DrawOp& op : OpsOf(canvas, DrawOp::Kind::kLine, kBlack))
            zeroLine |= op.x1 == 0 && op.x2 == canvas.width && op.y1 == canvas.height / 2;
        EXPECT_TRUE(zeroLine) << name;
    }
    EXPECT_EQ(FindText(f.CanvasOf("PicEQ3"), "-2")->y1, 7695 - 200);
    EXPECT_EQ(FindText(f.CanvasOf("PicEQ3"), "0")->y1, 7695 / 2.0 - 100);
    // No curves and no dB grid on the spectrum chart.
    EXPECT_TRUE(OpsOf(f.CanvasOf("PicDSP"), DrawOp::Kind::kLine, kRed).empty());
    // Eleven texts are the frequency labels alone; a dB grid would add ten more, although the
    // scale is already 100 with nothing loaded.
    EXPECT_EQ(TextsOf(f.CanvasOf("PicDSP")).size(), 11u);
}

// Each frame is made of several lines in the colour of its band. The last band has four instead of
// five, and one of them stands a unit inside the right edge of the chart.
TEST(RefreshCharts, MultibandFramesAtDefaultCrossovers) {
    ChartFixture f;
    RefreshCharts(f.ws, f.host);
    const Canvas& canvas = f.CanvasOf("PicEQ3");
    const double b = canvas.height - 10;
    const auto green = OpsOf(canvas, DrawOp::Kind::kLine, kGreen);
    ASSERT_EQ(green.size(), 5u);
    EXPECT_EQ(green[0].x1, 375);  // first position whose row lies above 120 Hz
    EXPECT_EQ(green[0].y1, 1);
    EXPECT_EQ(green[0].y2, b);
    // A second upright line of the green frame stands two units to the left of the first.
    EXPECT_EQ(green[1].x1, 373);
    EXPECT_EQ(OpsOf(canvas, DrawOp::Kind::kLine, kYellow).size(), 5u);
    EXPECT_EQ(OpsOf(canvas, DrawOp::Kind::kLine, kWhite).size(), 5u);
    const auto magenta = OpsOf(canvas, DrawOp::Kind::kLine, kMagenta);
    ASSERT_EQ(magenta.size(), 4u);
    EXPECT_EQ(magenta[2].x1, canvas.width - 1);
    // The place of the crossover is kept in the workspace; the level line of band 1 ends at the
    // same x.
    EXPECT_EQ(f.ws.charts.crossoverX[0], 375);
}

// The x of the grid line labelled `label` on `canvas` (-1 when it has none).
double GridLineX(const Canvas& canvas, const char* label) {
    // The place of the label is taken for that of its line, so the two must be written at the same
    // x.
    const DrawOp* text = FindText(canvas, label);
    return text ? text->x1 : -1;
}

TEST(RefreshCharts, EveryChartPlacesItsGridByItsOwnWidth) {
    // Charts on tabs that were not in front when the window was resized keep their old widths: each
    // one's grid must still follow the width its curves are drawn with.
    ChartFixture f;
    f.LoadSource();
    f.FillSpectrum(kSource, -20, -30);
    struct Case {
        const char* name;
        int pixelWidth;
    };
    // Five different widths, so that a grid placed by the width of another chart would miss its
    // expected positions. PicEQ keeps the usual 985.
    const Case cases[] = {
        {"PicDSP", 1240}, {"PicEQ", 985}, {"PicEQ1", 1163}, {"PicEQ2", 700}, {"PicEQ3", 1200}};
    for (const Case& c : cases) {
        Canvas& canvas = f.CanvasOf(c.name);
        // Changes the width alone; the height stays as it was.
        canvas.SetPixelSize(c.pixelWidth, canvas.PixelHeight());
    }
    RefreshCharts(f.ws, f.host);
    struct Line {
        const char* label;
        int row;  // the first row above the label's frequency
    };
    for (const Case& c : cases) {
        const Canvas& canvas = f.CanvasOf(c.name);
        // The rows lie 279 apart, one decade each, because the axis is logarithmic.
        for (const Line& line : {Line{"10", 80}, Line{"100", 359}, Line{"1k", 638}, Line{"10k", 917}}) {
            const double x = GridLineX(canvas, line.label);
            // At a width of 985, row 80 is first reached at x = 79, while RowX cuts 78.8 to 78.
            // That is the one pixel allowed below.
            EXPECT_EQ(x, FirstXReaching(line.row, canvas.width)) << c.name << " " << line.label;
            // The curve's point of that row lies on the line, give or take the pixel of rounding.
            EXPECT_NEAR(RowX(line.row, canvas.width), x, 1.0) << c.name << " " << line.label;
        }
    }
    // The source curve of the spectrum chart spans the chart's own width.
    double rightmost = 0;
    for (const DrawOp& op : OpsOf(f.CanvasOf("PicDSP"), DrawOp::Kind::kLine, kRed))
        rightmost = std::max(rightmost, op.x1);
    EXPECT_EQ(rightmost, 1240);
    // The 120 Hz band frame sits between the 100 Hz and the 250 Hz lines of the same chart.
    const Canvas& multiband = f.CanvasOf("PicEQ3");
    // With at(), a missing frame ends the test with an exception instead of reading past an empty
    // list.
    const double frame = OpsOf(multiband, DrawOp::Kind::kLine, kGreen).at(0).x1;
    EXPECT_GT(frame, GridLineX(multiband, "100"));
    EXPECT_LT(frame, GridLineX(multiband, "250"));
    // Row 381 is the first one above 120 Hz.
    EXPECT_EQ(frame, FirstXReaching(381, multiband.width));
}

// No row of the axis lies above 25000 Hz, so the frames on both sides of this crossover are left
// out, while the lower two stay complete. The level lines of DrawMultiband act differently: there
// band 3 is drawn on to the right edge.
TEST(RefreshCharts, CrossoverAboveTheAxisDrawsNoFrame) {
    ChartFixture f;
    f.ws.ui.Text("Multiband3") = "25000";
    RefreshCharts(f.ws, f.host);
    const Canvas& canvas = f.CanvasOf("PicEQ3");
    EXPECT_EQ(OpsOf(canvas, DrawOp::Kind::kLine, kGreen).size(), 5u);
    EXPECT_EQ(OpsOf(canvas, DrawOp::Kind::kLine, kYellow).size(), 5u);
    EXPECT_TRUE(OpsOf(canvas, DrawOp::Kind::kLine, kWhite).empty());
    EXPECT_TRUE(OpsOf(canvas, DrawOp::Kind::kLine, kMagenta).empty());
}

// One toggle alone enlarges its own pane and shrinks the other. Both together give the same even
// split as neither.
TEST(RefreshCharts, PaneLayoutFollowsTheLayoutToggles) {
    struct Case {
        bool suggestion, final;
        double upper, lower, top;
    };
    for (const Case& c : {Case{false, false, 4695, 4695, 5745}, Case{true, false, 8055, 1350, 9090},
                          Case{false, true, 1335, 8070, 2370}, Case{true, true, 4695, 4695, 5745}}) {
        ChartFixture f;
        f.ws.ui.Value("EQprSuggEQ") = c.suggestion;
        f.ws.ui.Value("EQprFinalEQ") = c.final;
        LayoutEqPanes(f.ws, f.host);
        EXPECT_EQ(f.CanvasOf("PicEQ1").layoutHeightTwips, c.upper);
        // The layout counts 15 twips to a pixel, so 4695 twips make 313 pixels; the canvas has to
        // be resized along with the layout.
        EXPECT_EQ(f.CanvasOf("PicEQ1").PixelHeight(), c.upper / 15);
        EXPECT_EQ(f.CanvasOf("PicEQ2").layoutHeightTwips, c.lower);
        EXPECT_EQ(f.CanvasOf("PicEQ2").layoutTopTwips, c.top);
    }
}

// Pixel size and drawing units differ by chart: PicDSP, PicEQ and PicEQ1 draw in pixels, PicSig
// and PicBD in 1/15 pixel both ways, and PicEQ3 in pixels across but 1/15 pixel down. Code that
// mixes the two on PicEQ3 would be off by a factor of 15.
TEST(RefreshCharts, ChartsHaveTheLayoutSizesAndUnits) {
    ChartFixture f;
    struct Case {
        const char* name;
        int pixelWidth, pixelHeight;
        double width, height;
    };
    for (const Case& c : {Case{"PicDSP", 985, 449, 985, 449}, Case{"PicEQ", 985, 169, 985, 169},
                          Case{"PicEQ1", 985, 313, 985, 313}, Case{"PicEQ3", 985, 513, 985, 7695},
                          Case{"PicSig", 985, 633, 14775, 9495}, Case{"PicBD", 985, 488, 14775, 7320}}) {
        const Canvas& canvas = f.CanvasOf(c.name);
        EXPECT_EQ(canvas.PixelWidth(), c.pixelWidth) << c.name;
        EXPECT_EQ(canvas.PixelHeight(), c.pixelHeight) << c.name;
        EXPECT_EQ(canvas.width, c.width) << c.name;
        EXPECT_EQ(canvas.height, c.height) << c.name;
        EXPECT_EQ(canvas.background, MakeRgb(240, 240, 240)) << c.name;
    }
}

}  // namespace
}  // namespace vorn::testing
