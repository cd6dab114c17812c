#include "eq/plugin_preset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <string>

#include "charts/chart_labels.h"
#include "comparison_fixture.h"
#include "core/number_text.h"
#include "eq/eq_final.h"
#include "eq/eq_layouts.h"
#include "eq/eq_preset_curve.h"
#include "eq/eq_suggestion.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

class PluginPresetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ws.folders.program = folder.Path();
        testing::FillAxis(ws, host);
        ws.ui.Text("QFinal") = " 9";
        ws.ui.Text("Qmulti") = "20000";
        ws.ui.Value("AutoDiviation") = 0;
        // The suggestion equals the row number, so a window's mean tells which rows it held.
        testing::PutComparison(
            ws, [](int, int) { return 0.0; },
            [](int row, int channel) { return channel == kLeft ? row : -row; });
        RecalcEqSuggestion(ws, host);
        CalcEqFinal(ws, host);
    }
    void Use(FixedLayout layout) {
        SetCurrentLayout(ws, MakeFixedLayout(layout));
        CalcPluginPreset(ws, host);
    }
    // The first and last analysis rows whose frequency text lies within lo..hi.
    std::pair<int, int> RowsWithin(double lo, double hi) {
        int first = 1;
        while (ws.spectrum.Value(first, kFrequency, kEQS) < lo - 0.001) ++first;
        int last = first;
        while (last < 1000 && ws.spectrum.Value(last + 1, kFrequency, kEQS) <= hi + 0.001) ++last;
        return {first, last};
    }

    testing::TempFolder folder;
    Workspace ws;
    testing::FakeHost host;
};

TEST_F(PluginPresetTest, BandGainsAverageTheSuggestionOverTheBandsWindow) {
    Use(FixedLayout::kStandard15);
    EXPECT_EQ(ws.eq.bandQText, " 4.36");
    // The 20 Hz band: 20 -+ 20/4.36 = 15.41 .. 24.59 Hz, from the highest row at or below 15.41 Hz.
    auto [first, last] = RowsWithin(20 - 20 / 4.36, 20 + 20 / 4.36);
    const int lower = first - 1;
    EXPECT_DOUBLE_EQ(ws.eq.bandGainLeft[1], (lower + last) / 2.0);
    EXPECT_DOUBLE_EQ(ws.eq.bandGainRight[1], -(lower + last) / 2.0);
    EXPECT_EQ(ws.ui.GridOf("MSFlexGrid7").Text(1, 0), " 20");
    EXPECT_EQ(ws.ui.GridOf("MSFlexGrid7").Text(1, 1), " 0");
    EXPECT_EQ(ws.ui.GridOf("MSFlexGrid7").Text(1, 2), ShortNumberText((lower + last) / 2.0));
    EXPECT_EQ(ws.ui.Text("LabelEQpreset"), "Standard 15 Band Graphic Equalizer");
}

TEST_F(PluginPresetTest, WindowsAreLimitedTo5And20000Hz) {
    Use(FixedLayout::kStandard31);
    // 19950 Hz with Q 9: hi is limited to 20000 Hz, so the window ends at row 1000.
    const auto [first, last] = RowsWithin(19950 - 19950 / 9.0, 20000);
    EXPECT_EQ(last, 1000);
    EXPECT_DOUBLE_EQ(ws.eq.bandGainLeft[31], (first - 1 + 1000) / 2.0);

    // The 5 Hz band of the bottom end layout: lo is raised to 5 Hz and finds no row, so the window starts
    // at row 0 (a copy of row 1) and ends at the last row at or below 5 + 5/15.97 Hz (5.3 Hz, row 2).
    Use(FixedLayout::kBottomEnd55);
    EXPECT_EQ(ws.eq.bandQText, " 15.97");
    EXPECT_EQ(RowsWithin(5, 5 + 5 / 15.97).second, 2);
    EXPECT_DOUBLE_EQ(ws.eq.bandGainLeft[1], (1 + 1 + 2) / 3.0);
}

TEST_F(PluginPresetTest, OutOfOrderBandWithAnEmptyWindowGetsZero) {
    Use(FixedLayout::kStandard15);
    ws.eq.bandFreq[2] = 5;  // after a band at 20 Hz: lo finds no row, L stays above U
    ws.eq.bandFreq[1] = 10000;
    CalcPluginPreset(ws, host);
    EXPECT_EQ(ws.eq.bandGainLeft[2], 0);
    EXPECT_EQ(ws.ui.GridOf("MSFlexGrid7").Text(2, 2), " 0");
}

TEST_F(PluginPresetTest, EqFinalGridShowsTheFinalCurve) {
    Use(FixedLayout::kStandard15);
    const Grid& grid = ws.ui.GridOf("MSFlexGrid8");
    ASSERT_EQ(grid.Rows(), 1002);
    ASSERT_EQ(grid.Cols(), 4);
    EXPECT_EQ(grid.Text(0, 0), "Freq");
    EXPECT_EQ(grid.Text(0, 3), "Right");
    EXPECT_EQ(grid.ColWidth(0), 1000);
    EXPECT_EQ(grid.Text(500, 0), ws.spectrum.Text(500, kFrequency, kEQF));
    EXPECT_EQ(grid.Text(500, 1), " 0");
    EXPECT_EQ(grid.Text(500, 2), ws.spectrum.Text(500, kLeft, kEQF));
    EXPECT_EQ(grid.At(500, 2).align, CellAlign::kCenter);
    const Grid& bands = ws.ui.GridOf("MSFlexGrid7");
    EXPECT_EQ(bands.Rows(), 101);
    EXPECT_EQ(bands.ColWidth(0), 1200);
    EXPECT_EQ(bands.Text(16, 0), "");
}

TEST_F(PluginPresetTest, NothingIsComputedWithoutAnEqFinal) {
    Workspace fresh;
    CalcPluginPreset(fresh, host);
    EXPECT_EQ(fresh.ui.GridOf("MSFlexGrid7").Rows(), 0);
    ApplyBandLayout(fresh, host);
    EXPECT_EQ(fresh.run.errorMessage, "No Final EQ Loaded, can't calculate preset");
}

TEST_F(PluginPresetTest, BandChartStaggersLabelsAndDrawsTheChosenMarks) {
    struct Case {
        FixedLayout layout;
        int labelRows;
    };
    for (const Case& c : {Case{FixedLayout::kStandard15, 1}, Case{FixedLayout::kStandard31, 2},
                          Case{FixedLayout::kFirium50, 3}, Case{FixedLayout::kFull100, 5}}) {
        Use(c.layout);
        const Canvas& chart = ws.ui.CanvasOf("PicBD");
        std::set<double> labelRows;
        for (const DrawOp& op : chart.ops)
            if (op.kind == DrawOp::Kind::kText && op.x1 != kGraphicEqScaleLabelX) labelRows.insert(op.y1);
        EXPECT_EQ(static_cast<int>(labelRows.size()), c.labelRows) << ws.eq.bandCount;
    }
    auto countBoxes = [&](Rgb color) {
        int n = 0;
        for (const DrawOp& op : ws.ui.CanvasOf("PicBD").ops)
            if (op.kind == DrawOp::Kind::kFilledBox && op.color == color) ++n;
        return n;
    };
    Use(FixedLayout::kStandard15);
    // With no toggle on, all three marks are drawn.
    ws.ui.Value("PluginShowMono") = 0;
    ws.ui.Value("PluginShowStereo") = 0;
    ws.ui.Value("PluginShowStereo1") = 0;
    CalcPluginPreset(ws, host);
    EXPECT_EQ(countBoxes(MakeRgb(255, 0, 0)), 15);
    EXPECT_EQ(countBoxes(MakeRgb(0, 0, 255)), 15);
    EXPECT_EQ(countBoxes(0), 15);
    ws.ui.Value("PluginShowMono") = 1;
    CalcPluginPreset(ws, host);
    EXPECT_EQ(countBoxes(MakeRgb(255, 0, 0)), 0);
    EXPECT_EQ(countBoxes(0), 15);
    // The scale is the whole part of the largest gain + 2, printed at the top.
    const double largest = std::max(std::fabs(ws.eq.bandGainLeft[15]), std::fabs(ws.eq.bandGainLeft[1]));
    bool found = false;
    for (const DrawOp& op : ws.ui.CanvasOf("PicBD").ops)
        found |= op.kind == DrawOp::Kind::kText && op.x1 == kGraphicEqScaleLabelX && op.y1 == 5 &&
                 op.text == SignedPlainText(std::floor(largest + 2));
    EXPECT_TRUE(found);
    EXPECT_EQ(ws.charts.graphicEqScale, std::floor(largest + 2));
}

// The numbers of the band chart's dB scale as they are painted at a target size: each one that is drawn is
// a number, stands at the height of its own tick, and has no tick or line (the zero line included) showing
// up to just before its first character, where it would read as a minus sign ("- 2" or "--1" for 2 and 1).
// Zero is always among them.
TEST_F(PluginPresetTest, EveryScaleNumberReadsAsItsValue) {
    struct Target {
        double width, height;  // pixels: the window at 1280 px, a picture, a chart box of the report
    };
    SetCurrentLayout(ws, MakeFixedLayout(FixedLayout::kStandard31));
    for (const double largest : {0.4, 4.5, 15.2, 38.0})
        for (const Target t : {Target{1250, 400}, Target{985, 488}, Target{680, 336}}) {
            for (int b = 1; b <= ws.eq.bandCount; ++b) {
                ws.eq.bandGainLeft[static_cast<size_t>(b)] = largest * std::sin(b);
                ws.eq.bandGainRight[static_cast<size_t>(b)] = -largest * std::cos(b);
            }
            ws.eq.bandGainLeft[1] = largest;
            const double scale = DrawBandChart(ws);
            const Canvas& chart = ws.ui.CanvasOf("PicBD");
            const double sx = t.width / chart.width, sy = t.height / chart.height;
            const std::string where = std::to_string(scale) + " dB at " + std::to_string(t.width);
            int drawn = 0;
            bool zero = false;
            for (const PlacedLabel& label : PlaceChartLabels(chart, t.width, t.height)) {
                const DrawOp& op = chart.ops[label.op];
                if (op.x1 != kGraphicEqScaleLabelX || !label.drawn) continue;
                const std::optional<double> value = StrictNumber(op.text);
                ASSERT_TRUE(value.has_value()) << where << " \"" << op.text << "\"";
                ++drawn;
                zero |= *value == 0;
                if (std::fabs(*value) < scale) {
                    const double tickY = (scale - *value) / (2 * scale) * t.height;
                    EXPECT_GE(tickY, label.ink.top) << where << " \"" << op.text << "\"";
                    EXPECT_LE(tickY, label.ink.bottom) << where << " \"" << op.text << "\"";
                }
                // What shows of a line at the label's rows ends where the label's patch begins.
                const double digit = 0.7 * label.fontPixels;
                for (const DrawOp& line : chart.ops) {
                    if (line.kind != DrawOp::Kind::kLine || line.y1 != line.y2) continue;
                    const double y = line.y1 * sy, start = std::min(line.x1, line.x2) * sx,
                                 end = std::max(line.x1, line.x2) * sx;
                    if (y < label.ink.top || y > label.ink.bottom || start >= label.ink.left) continue;
                    const double shown = std::min(end, label.patch.left);
                    EXPECT_FALSE(shown > label.ink.left - digit)
                        << where << " a line ends at " << shown << " just before \"" << op.text << "\"";
                }
            }
            EXPECT_TRUE(zero) << where;
            EXPECT_GE(drawn, 3) << where;
        }
}

}  // namespace
}  // namespace vorn
