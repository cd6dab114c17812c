// The curves of the spectrum, EQ and multiband charts, their tick scales and labels.
#include <gtest/gtest.h>

#include "chart_fixture.h"
#include "charts/chart_geometry.h"
#include "charts/eq_charts.h"
#include "charts/pipeline_steps.h"
#include "charts/spectrum_grid.h"

namespace vorn::testing {
namespace {

// The left channel is drawn red at -50 dB and the right blue at -30 dB. Green belongs to the
// reference's left channel, so with no reference loaded there must be none.
TEST(SpectrumChart, SourceCurvesOnlyWithReferenceMissing) {
    ChartFixture f;
    f.LoadSource();
    f.FillSpectrum(kSource, -50, -30);
    // Row 1000 alone gets another level, so that the segment running into it and the one leaving
    // it can be told from the rest of the curve at -50 dB.
    f.ws.spectrum.SetNumber(1000, kLeft, kSource, -40);
    RefreshCharts(f.ws, f.host);
    const Canvas& dsp = f.CanvasOf("PicDSP");
    const auto red = OpsOf(dsp, DrawOp::Kind::kLine, kRed);
    const auto blue = OpsOf(dsp, DrawOp::Kind::kLine, kBlue);
    // One segment for each of the rows 1 to 1000, so index i holds the segment that starts at row
    // i + 1.
    ASSERT_EQ(red.size(), 1000u);
    ASSERT_EQ(blue.size(), 1000u);
    EXPECT_TRUE(OpsOf(dsp, DrawOp::Kind::kLine, kGreen).empty());
    // Row 200 at x = 197, -50 dB at half the depth of 100 dB.
    EXPECT_EQ(red[199].x1, 197);
    EXPECT_DOUBLE_EQ(red[199].y1, 224.5);
    // A level lies at -level * height / scale: -30 dB on a chart 449 high and 100 dB deep gives
    // 134.7.
    EXPECT_DOUBLE_EQ(blue[199].y1, 30 * 449 / 100.0);
    // Row 999 runs to row 1000; row 1000 ends flat on its copy in row 1001.
    EXPECT_DOUBLE_EQ(red[998].y2, 40 * 449 / 100.0);
    EXPECT_DOUBLE_EQ(red[999].y1, red[999].y2);
    // Drawing writes the copy into the spectrum itself, because the segment of row 1000 needs a
    // row 1001 to run to.
    EXPECT_EQ(f.ws.spectrum.Text(1001, kLeft, kSource), "-40");
}

// The source's left and the reference's right are switched off, which leaves blue and green: one
// curve of each file, enough to check both the toggles and the drawing order.
TEST(SpectrumChart, ReferenceDrawnOverSourceAndTogglesChooseChannels) {
    ChartFixture f;
    f.LoadSource();
    f.LoadReference();
    f.FillSpectrum(kSource, -20, -20);
    f.FillSpectrum(kRef, -10, -10);
    f.ws.ui.Value("LeftCheck1") = 0;
    f.ws.ui.Value("RightCheck2") = 0;
    RefreshCharts(f.ws, f.host);
    const Canvas& dsp = f.CanvasOf("PicDSP");
    EXPECT_TRUE(OpsOf(dsp, DrawOp::Kind::kLine, kRed).empty());
    EXPECT_EQ(OpsOf(dsp, DrawOp::Kind::kLine, kBlue).size(), 1000u);
    EXPECT_EQ(OpsOf(dsp, DrawOp::Kind::kLine, kGreen).size(), 1000u);
    EXPECT_TRUE(OpsOf(dsp, DrawOp::Kind::kLine, kYellow).empty());
    // Later operations cover earlier ones, so the last blue operation must come before the first
    // green one. The counts above have already shown that both colours occur.
    size_t lastBlue = 0, firstGreen = dsp.ops.size();
    for (size_t i = 0; i < dsp.ops.size(); ++i) {
        if (dsp.ops[i].color == kBlue) lastBlue = i;
        if (dsp.ops[i].color == kGreen && i < firstGreen) firstGreen = i;
    }
    EXPECT_LT(lastBlue, firstGreen);
    // PicEQ follows the spectrum toggles: left from LeftCheck2, right from RightCheck1.
    f.ws.ui.Text("Chart3label") = "EQ Suggestion : Loaded";
    // LeftCheck1 is still 0 from above, so the red curve found on PicEQ shows that its left
    // channel does not follow the source's toggle.
    f.ws.ui.Value("RightCheck1") = 0;
    RefreshCharts(f.ws, f.host);
    EXPECT_EQ(OpsOf(f.CanvasOf("PicEQ"), DrawOp::Kind::kLine, kRed).size(), 1000u);
    EXPECT_TRUE(OpsOf(f.CanvasOf("PicEQ"), DrawOp::Kind::kLine, kBlue).empty());
}

// The depth is cut into ten steps and the labels stand at the first ten multiples: a scale of 60
// gives steps of 6, from 0 to -54. The foot of the chart gets no label.
TEST(SpectrumChart, DbGridLabelsMatchTheScale) {
    struct Case {
        double scale;
        std::vector<std::string> labels;
    };
    for (const Case& c :
         {Case{100, {"0", "-10", "-20", "-30", "-40", "-50", "-60", "-70", "-80", "-90"}},
          Case{60, {"0", "-6", "-12", "-18", "-24", "-30", "-36", "-42", "-48", "-54"}}, Case{0, {}}}) {
        ChartFixture f;
        // The scale is set by hand because DrawSpectrumGrid is called alone here, without the
        // refresh that would work it out.
        f.ws.charts.spectrumScale = c.scale;
        DrawSpectrumGrid(f.ws, f.host);
        const Canvas& dsp = f.CanvasOf("PicDSP");
        EXPECT_EQ(TextsOf(dsp), c.labels) << c.scale;
        // The nine inner lines are there at scale 0 too, where no labels are written.
        EXPECT_EQ(OpsOf(dsp, DrawOp::Kind::kLine, kBlack).size(), 9u);
    }
    ChartFixture f;
    f.ws.charts.spectrumScale = 100;
    DrawSpectrumGrid(f.ws, f.host);
    const Canvas& dsp = f.CanvasOf("PicDSP");
    // The step is 449 / 10 = 44.9, so the fifth line lies at 224.5 and its label starts one unit
    // lower, at 225.5. The comparison is in single precision because the expected value is built
    // from a float.
    EXPECT_FLOAT_EQ(static_cast<float>(FindText(dsp, "-50")->y1), 1 + 5 * 44.9f);
}

// Ticks are found by their shape, a level line from x = 0 to tickLength, which passes over the
// zero line across the whole chart. A label counts only when it is the operation right after its
// tick, so this depends on the drawing order; a tick without one gives "".
std::vector<std::string> TickLabels(const Canvas& canvas, int tickLength) {
    std::vector<std::string> labels;
    for (size_t i = 0; i < canvas.ops.size(); ++i) {
        const DrawOp& op = canvas.ops[i];
        if (op.kind != DrawOp::Kind::kLine || op.x1 != 0 || op.x2 != tickLength || op.y1 != op.y2) continue;
        const bool labelled = i + 1 < canvas.ops.size() && canvas.ops[i + 1].kind == DrawOp::Kind::kText;
        labels.push_back(labelled ? canvas.ops[i + 1].text : "");
    }
    return labels;
}

// The scale S is the largest level cut to whole dB plus 2, and the first tick lies one step below
// S. For 9.5, S = 11 and the step is 3, so the labels run 8, 5, 2 down to -10. For 0, S = 2 and
// the step is 1, and the tick at 0 has no text.
TEST(EqCharts, TickScalesOfTheWorkedExamples) {
    struct Case {
        double max;
        std::vector<std::string> labels;
    };
    for (const Case& c :
         {Case{0, {" 1", "", "-1"}}, Case{9.5, {" 8", " 5", " 2", "-1", "-4", "-7", "-10"}}}) {
        ChartFixture f;
        f.ws.ui.Text("Chart8label") = "EQ Suggestion :   mix / master";
        f.FillSpectrum(kEQS, c.max, -c.max / 2);
        DrawEqSuggestionDisplay(f.ws, f.host);
        EXPECT_EQ(TickLabels(f.CanvasOf("PicEQ1"), 10), c.labels) << c.max;
    }
}

TEST(EqCharts, TickPositionsAndLabelPlaces) {
    ChartFixture f;
    f.ws.ui.Text("Chart3label") = "EQ Suggestion : Loaded";
    f.FillSpectrum(kEQS, 9.5, 0);  // S = 11, span 22, step 3
    DrawEqSuggestion(f.ws, f.host);
    const Canvas& eq = f.CanvasOf("PicEQ");
    const DrawOp* eight = FindText(eq, " 8");
    ASSERT_NE(eight, nullptr);
    EXPECT_EQ(eight->x1, 25);
    // The tick for 8 lies 3 dB below the top of a span of 22 dB on a chart 169 high, at about
    // 23.05. The label starts 7 units above it.
    EXPECT_DOUBLE_EQ(eight->y1, 169.0 * 3 / 22 - 7);
    EXPECT_EQ(f.ws.charts.tickStep, 3);
    EXPECT_EQ(f.ws.charts.eqSuggScale, 11);
}

// With EQFinalRef on, the chart takes over the scale of the suggestion display, here 10, although
// its own levels of 2 dB would give 4. Switching it off brings back the 4.
TEST(EqCharts, EqFinalUsesItsOwnBoundsAndTheReferenceScale) {
    ChartFixture f;
    f.ws.ui.Text("Chart7label") = "EQ Final : Parametric Equalizer";
    f.ws.charts.eqSuggDisplayScale = 10;  // span 20: step 3 on EQ Final, 2 elsewhere
    f.FillSpectrum(kEQF, 2, -2);
    DrawEqFinal(f.ws, f.host);
    EXPECT_EQ(f.ws.charts.tickStep, 3);
    EXPECT_EQ(f.ws.charts.eqFinalScale, 10);
    const auto red = OpsOf(f.CanvasOf("PicEQ2"), DrawOp::Kind::kLine, kRed);
    ASSERT_EQ(red.size(), 1000u);
    EXPECT_DOUBLE_EQ(red[0].y1, BipolarY(2, 313, 10));  // curves on the same scale as the labels
    f.ws.ui.Value("EQFinalRef") = 0;
    // Emptied so that the first red line found below comes from the second drawing and not from
    // the first.
    f.CanvasOf("PicEQ2").Clear();
    DrawEqFinal(f.ws, f.host);
    EXPECT_EQ(f.ws.charts.eqFinalScale, 4);
    EXPECT_DOUBLE_EQ(OpsOf(f.CanvasOf("PicEQ2"), DrawOp::Kind::kLine, kRed)[0].y1, BipolarY(2, 313, 4));
}

// With no channel chosen the chart falls back to left and right, as the first case shows;
// otherwise just the chosen ones are drawn.
TEST(EqCharts, DisplayChannelsLeftRightMono) {
    struct Case {
        bool left, right, mono;
        size_t red, blue, black;
    };
    for (const Case& c : {Case{false, false, false, 1000, 1000, 0}, Case{true, false, false, 1000, 0, 0},
                          Case{false, false, true, 0, 0, 1000}, Case{true, true, true, 1000, 1000, 1000}}) {
        ChartFixture f;
        f.ws.ui.Text("Chart8label") = "EQ Suggestion :   a / b";
        f.FillSpectrum(kEQS, 4, -2);
        f.ws.ui.Value("EQsuggLeft") = c.left;
        f.ws.ui.Value("EQsuggRight") = c.right;
        f.ws.ui.Value("EQsuggMono") = c.mono;
        DrawEqSuggestionDisplay(f.ws, f.host);
        const Canvas& canvas = f.CanvasOf("PicEQ1");
        EXPECT_EQ(OpsOf(canvas, DrawOp::Kind::kLine, kRed).size(), c.red);
        EXPECT_EQ(OpsOf(canvas, DrawOp::Kind::kLine, kBlue).size(), c.blue);
        // Black is also the colour of ticks and the zero line, so mono segments are picked out by
        // having one x at both ends and starting at the height of the mean. The scale is 4 + 2 =
        // 6.
        size_t monoSegments = 0;
        for (const DrawOp& op : OpsOf(canvas, DrawOp::Kind::kLine, kBlack))
            if (op.x1 == op.x2 && op.y1 == BipolarY(1, 313, 6)) ++monoSegments;  // (4 - 2) / 2 = 1 dB
        EXPECT_EQ(monoSegments, c.black);
    }
}

TEST(EqCharts, PresetRealDrawsOverTheSuggestionPane) {
    ChartFixture f;
    f.ws.ui.Text("Chart8label") = "EQ Suggestion :   a / b";
    f.FillSpectrum(kPreset, 3, -1);
    // This text stands for what the pane already shows. It must survive, since the preset curves
    // are laid over the pane without emptying it.
    f.CanvasOf("PicEQ1").Text(1, 1, "kept", kBlack);
    DrawEqPresetReal(f.ws, f.host);
    const Canvas& canvas = f.CanvasOf("PicEQ1");
    EXPECT_NE(FindText(canvas, "kept"), nullptr);
    EXPECT_EQ(f.ws.charts.eqPresetRealScale, 5);
    EXPECT_EQ(OpsOf(canvas, DrawOp::Kind::kLine, kRed).size(), 1000u);
    EXPECT_EQ(OpsOf(canvas, DrawOp::Kind::kLine, kBlue).size(), 1000u);
    EXPECT_EQ(f.ws.ui.Text("Progress1"), "EQ Preset Real");
}

// The labels keep their defaults, and it is they, not the levels in the spectrum, that decide
// whether a chart is drawn.
TEST(EqCharts, NotLoadedChartsStayAsTheRefreshLeftThem) {
    ChartFixture f;
    f.FillSpectrum(kEQS, 4, 4);
    for (auto* draw : {DrawEqSuggestion, DrawEqSuggestionDisplay, DrawEqFinal, DrawEqPresetReal})
        draw(f.ws, f.host);
    // Three canvases cover the four functions because the suggestion display and the preset share
    // PicEQ1.
    for (const char* name : {"PicEQ", "PicEQ1", "PicEQ2"}) EXPECT_TRUE(f.CanvasOf(name).ops.empty()) << name;
    // A chart that is not drawn does not write the end copy into row 1001 either.
    EXPECT_EQ(f.ws.spectrum.Text(1001, kLeft, kEQS), "");
}

void SetBandLevels(Workspace& ws, const std::vector<std::string>& cMono) {
    Grid& grid = ws.ui.GridOf("MSFlexGrid4");
    // Band b stands in row b of column 14, the last of the 15; row 0 is left alone.
    grid.Resize(6, 15);
    for (size_t b = 0; b < cMono.size(); ++b) grid.SetText(static_cast<int>(b) + 1, 14, cMono[b]);
}

// Here the ticks start 1 dB below the top rather than one step below it: for S = 11 they run from
// 10 in steps of 3 to -8. The next, -11, would be the bottom edge.
TEST(MultibandChart, TickScalesOfTheWorkedExamples) {
    struct Case {
        double max;
        std::vector<std::string> labels;
    };
    for (const Case& c :
         {Case{0, {" 1", "", "-1"}}, Case{9.5, {" 10", " 7", " 4", " 1", "-2", "-5", "-8"}}}) {
        ChartFixture f;
        f.ws.ui.Text("Chart9Label") = "EQ Multiband : Loaded";
        // The largest level is given as a negative one, so the scale has to go by magnitude.
        f.FillSpectrum(kMulti, -c.max, 0);
        SetBandLevels(f.ws, {" 0", " 0", " 0", " 0"});
        DrawMultiband(f.ws, f.host);
        EXPECT_EQ(TickLabels(f.CanvasOf("PicEQ3"), 7), c.labels) << c.max;
    }
}

// DrawMultiband is called without a refresh, so the band frames, which use the same colours, are
// absent and each colour checked has just its level line.
TEST(MultibandChart, CurvesBandLinesAndToggles) {
    ChartFixture f;
    f.ws.ui.Text("Chart9Label") = "EQ Multiband : Loaded";
    f.FillSpectrum(kMulti, 9.5, -5);  // S = 11
    SetBandLevels(f.ws, {" 0", " 2.5", "-1", " 11"});
    f.ws.ui.Value("MultiLeft") = 0;
    DrawMultiband(f.ws, f.host);
    const Canvas& canvas = f.CanvasOf("PicEQ3");
    const double h = canvas.height;
    // The left channel is switched off but its 9.5 dB still sets the scale; the visible -5 dB
    // alone would give 7.
    EXPECT_EQ(f.ws.charts.multibandScale, 11);
    EXPECT_TRUE(OpsOf(canvas, DrawOp::Kind::kLine, kRed).empty());
    const auto blue = OpsOf(canvas, DrawOp::Kind::kLine, kBlue);
    ASSERT_EQ(blue.size(), 1000u);
    EXPECT_DOUBLE_EQ(blue[0].y1, h / 2 * (5.0 / 11) + h / 2);
    const auto green = OpsOf(canvas, DrawOp::Kind::kLine, kGreen);
    ASSERT_EQ(green.size(), 1u);
    EXPECT_EQ(green[0].x1, 0);
    EXPECT_EQ(green[0].x2, 375);  // the same place as the frame edge of the refresh
    EXPECT_DOUBLE_EQ(green[0].y1, h / 2);
    const auto yellow = OpsOf(canvas, DrawOp::Kind::kLine, kYellow);
    ASSERT_EQ(yellow.size(), 1u);
    EXPECT_EQ(yellow[0].x1, 375);
    EXPECT_DOUBLE_EQ(yellow[0].y1, BipolarY(2.5, h, 11));
    const auto magenta = OpsOf(canvas, DrawOp::Kind::kLine, kMagenta);
    ASSERT_EQ(magenta.size(), 1u);
    EXPECT_EQ(magenta[0].x2, canvas.width);
    // A level equal to the scale, 11 dB, lies exactly on the top edge.
    EXPECT_DOUBLE_EQ(magenta[0].y1, 0);
}

// The axis ends at 20000 Hz, so no position lies above a crossover of 25000 Hz. Band 3 then runs
// to the right edge, and band 4 starts there.
TEST(MultibandChart, CrossoverAboveTheAxisEndsBandsAtTheRightEdge) {
    ChartFixture f;
    f.ws.ui.Text("Chart9Label") = "EQ Multiband : Loaded";
    f.ws.ui.Text("Multiband3") = "25000";
    SetBandLevels(f.ws, {" 0", " 0", " 0", " 0"});
    DrawMultiband(f.ws, f.host);
    const Canvas& canvas = f.CanvasOf("PicEQ3");
    const auto white = OpsOf(canvas, DrawOp::Kind::kLine, kWhite);
    ASSERT_EQ(white.size(), 1u);
    EXPECT_EQ(white[0].x2, canvas.width);
    const auto magenta = OpsOf(canvas, DrawOp::Kind::kLine, kMagenta);
    ASSERT_EQ(magenta.size(), 1u);
    EXPECT_EQ(magenta[0].x1, canvas.width);
}

// The label is left at its default, which is enough to keep the canvas empty.
TEST(MultibandChart, NothingWithoutMultibandData) {
    ChartFixture f;
    DrawMultiband(f.ws, f.host);
    EXPECT_TRUE(f.CanvasOf("PicEQ3").ops.empty());
}

}  // namespace
}  // namespace vorn::testing
