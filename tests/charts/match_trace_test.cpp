// The Match EQ's traces on the EQ Final chart: drawn only when the Match EQ is the EQ in use, whole within
// the chart's scale, ending where the correction ends (no edge down to the held bands), named in the
// legend, and drawn again when the chooser or the width changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "chart_fixture.h"
#include "charts/chart_geometry.h"
#include "charts/chart_legends.h"
#include "charts/chart_names.h"
#include "charts/refresh_charts.h"
#include "core/number_text.h"
#include "eq/comparison_files.h"
#include "eq/match_eq_choice.h"
#include "support/profile_maker.h"
#include "support/reference_sets.h"
#include "support/temp_folder.h"

namespace vorn::testing {
namespace {

// Two files a dB or two apart (a small EQ Final) whose profiles ask for a 10 dB treble shelf; the mix has
// no Side above 16 kHz, so the Side's correction is held flat (at 0 dB) a little above it.
struct MatchChart {
    TempFolder folder;
    LoadedPair pair{WriteComparisonFile(folder.File("mix.vrn"), {[](int, int) { return -30.0; }, -20}),
                    WriteComparisonFile(folder.File("master.vrn"),
                                        {[](int row, int) { return -29 + (row > 800 ? 1.5 : 0); }, -20})};
    Workspace& ws = pair.ws;

    MatchChart() {
        ws.folders.program = folder.Path();
        ws.profile.source = ShapedProfile([](double) { return -30.0; },
                                          [](double f) { return f > 16000 ? kProfileFloorDb : -40.0; });
        ws.profile.reference = ShapedProfile([](double f) { return -30 + Shelf(f, 10, 6000); },
                                             [](double f) { return -40 + Shelf(f, 10, 6000); });
        RefreshCharts(ws, pair.host);
    }
    const Canvas& Chart() { return ws.ui.CanvasOf(chart::kEqFinal); }
    std::vector<DrawOp> Trace(Rgb color) { return OpsOf(Chart(), DrawOp::Kind::kLine, color); }
};

TEST(MatchTrace, WholeWithinTheScaleAndEndingWhereTheCorrectionEnds) {
    MatchChart f;
    const double scale = f.ws.charts.eqFinalScale;
    const MatchEq eq = *MatchEqOfProfiles(f.ws);
    double largest = 0;
    for (const double gain : eq.midDb) largest = std::max(largest, std::fabs(gain));
    ASSERT_GT(largest, 6);
    EXPECT_GE(scale, largest + 1);
    // The scale's labels say so.
    EXPECT_NE(FindText(f.Chart(), SignedPlainText(scale)), nullptr);
    const double h = f.Chart().height, w = f.Chart().width;
    const double perDb = h / (2 * scale);
    for (const Rgb color : {chart::kMatchMidColor, chart::kMatchSideColor}) {
        const std::vector<DrawOp> trace = f.Trace(color);
        ASSERT_GT(trace.size(), 500u);
        double right = 0;
        for (const DrawOp& op : trace) {
            EXPECT_GE(std::min(op.y1, op.y2), 0);
            EXPECT_LE(std::max(op.y1, op.y2), h);
            // Neighbouring rows lie within 2 dB: nothing falls straight down to a held band (a band of
            // 1/24 octave is about 3.5 rows).
            EXPECT_LT(std::fabs(op.y1 - op.y2), 2 * perDb) << op.x1;
            right = std::max(right, op.x2);
        }
        // The Side's trace ends within 1/12 octave of 16 kHz, where the mix's Side ends.
        if (color == chart::kMatchSideColor) {
            EXPECT_LT(right, RowX(981, w));  // row 981 lies at about 17 kHz
            EXPECT_GT(right, RowX(960, w));  // row 960 at about 14.4 kHz
        }
    }
    const std::vector<LegendEntry> legend = ChartLegend(f.ws, chart::kEqFinal);
    std::vector<std::string> texts;
    for (const LegendEntry& entry : legend) texts.push_back(entry.text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Match EQ Mid (applied, amount 100 %)"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Match EQ Side (applied, width 100 %)"), texts.end());
}

TEST(MatchTrace, TheChooserAndTheWidthRedrawIt) {
    MatchChart f;
    const std::vector<DrawOp> side = f.Trace(chart::kMatchSideColor);
    f.ws.ui.Text(kWidthBox) = "0";
    MatchBoxesChanged(f.ws, f.pair.host);
    // At width 0 the Side follows the Mid where both are drawn.
    const std::vector<DrawOp> mid = f.Trace(chart::kMatchMidColor), narrow = f.Trace(chart::kMatchSideColor);
    ASSERT_FALSE(narrow.empty());
    for (size_t i = 0; i < narrow.size(); ++i) EXPECT_DOUBLE_EQ(narrow[i].y1, mid[i].y1);
    EXPECT_FALSE(std::equal(side.begin(), side.end(), narrow.begin(), narrow.end(),
                            [](const DrawOp& a, const DrawOp& b) { return a.y1 == b.y1; }));

    // "final": the EQ Final chart as it is without any profile, op for op.
    f.ws.ui.Text(kEqChoiceBox) = "final";
    MatchBoxesChanged(f.ws, f.pair.host);
    const std::vector<DrawOp> chosenFinal = f.Chart().ops;
    const double finalScale = f.ws.charts.eqFinalScale;
    EXPECT_TRUE(f.Trace(chart::kMatchMidColor).empty());
    EXPECT_LT(finalScale, 6);
    f.ws.profile = {};
    RefreshCharts(f.ws, f.pair.host);
    EXPECT_EQ(f.ws.charts.eqFinalScale, finalScale);
    ASSERT_EQ(f.Chart().ops.size(), chosenFinal.size());
    for (size_t i = 0; i < chosenFinal.size(); ++i) {
        EXPECT_EQ(f.Chart().ops[i].x1, chosenFinal[i].x1);
        EXPECT_EQ(f.Chart().ops[i].y1, chosenFinal[i].y1);
        EXPECT_EQ(f.Chart().ops[i].text, chosenFinal[i].text);
    }
}

}  // namespace
}  // namespace vorn::testing
