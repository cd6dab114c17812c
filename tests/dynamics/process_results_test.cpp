/*
 * Fills spectrum columns with constant levels, runs ProcessResults and compares the text of two
 * result grids. MSFlexGrid10 gets the mean suggestion of each frequency region, MSFlexGrid11 the
 * deviations in decibels and percent with their totals. The totals are built from the texts in the
 * grid's own cells, so what an earlier run left there can reach a later result.
 */
#include <gtest/gtest.h>

#include "charts/pipeline_steps.h"
#include "dynamics/dynamics_fixture.h"

namespace vorn {
namespace {

using testing::DynamicsFixture;

TEST(ProcessResults, FlatSuggestionFillsEveryRegion) {
    DynamicsFixture fx;
    fx.FillSpectrum(kEQS, 1, 1000, 3.0);
    ProcessResults(fx.ws, fx.host);
    const Grid& g10 = fx.ws.ui.GridOf("MSFlexGrid10");
    // Row 5 is left out because it is a blank row between the two blocks of regions.
    for (int r : {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14})
        for (int c : {3, 4, 5}) EXPECT_EQ(g10.Text(r, c), " 3 dB") << r << "," << c;
    EXPECT_EQ(g10.Text(5, 0), "");
    EXPECT_EQ(g10.Text(11, 0), "Mid High");
    EXPECT_EQ(g10.Text(3, 1), "2 Khz");
    EXPECT_EQ(g10.Text(3, 2), "10 KHz");
    const Grid& g11 = fx.ws.ui.GridOf("MSFlexGrid11");
    for (int c : {1, 2, 3}) EXPECT_EQ(g11.Text(1, c), " 3");
    EXPECT_EQ(fx.ws.ui.Text("Progress1"), "Process Results");
}

// One row of 1 dB among empty ones makes a region's mean 1 divided by its row count. Were row 916
// counted in one neighbour only, the other would show 0 dB.
TEST(ProcessResults, SharedBorderRowsCountInBothRegions) {
    DynamicsFixture fx;
    fx.FillSpectrum(kEQS, 916, 916, 1.0);
    ProcessResults(fx.ws, fx.host);
    const Grid& g10 = fx.ws.ui.GridOf("MSFlexGrid10");
    EXPECT_EQ(g10.Text(3, 4), " .01 dB");   // 1 / 196
    EXPECT_EQ(g10.Text(4, 4), " .01 dB");   // 1 / 85
    EXPECT_EQ(g10.Text(12, 4), " .02 dB");  // 1 / 45
    EXPECT_EQ(g10.Text(13, 4), " 0 dB");
}

// The source and reference levels average 40 dB in size, and the percentages are shares of that: 3
// is 7.5 %, 2 is 5 %, 4 is 10 % and .25 is .63 %. The decibel cells of rows 2 and 3 are
// differences from the suggestion, 2 - 3 and 4 - 3.
TEST(ProcessResults, DeviationsInDecibelsAndPercent) {
    DynamicsFixture fx;
    fx.FillSpectrum(kSource, 1, 1000, -41.5);
    fx.FillSpectrum(kRef, 1, 1000, -38.5);
    fx.FillSpectrum(kEQS, 1, 1000, 3.0);
    fx.FillSpectrum(kEQF, 1, 1000, 2.0);
    fx.FillSpectrum(kPreset, 1, 1000, 4.0);
    Grid& g4 = fx.ws.ui.GridOf("MSFlexGrid4");
    g4.Resize(6, 17);
    const char* leff[] = {" 1", "-3", " .5", " .5"};  // M = size of (-1 / 4)
    for (int b = 1; b <= 4; ++b) g4.SetText(b, 1, leff[b - 1]);
    ProcessResults(fx.ws, fx.host);
    const Grid& g = fx.ws.ui.GridOf("MSFlexGrid11");
    // The empty first row and column let the table use the grid's own indexes, which start at 1
    // for data.
    const char* expected[5][7] = {
        {},
        {"", " 3", " 3", " 3", " 7.5", " 7.5", " 7.5"},
        {"", "-1", "-1", "-1", " 5", " 5", " 5"},
        {"", " 1", " 1", " 1", " 10", " 10", " 10"},
        {"", " .25", " .25", " .25", " .63", " .63", " .63"},
    };
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 6; ++c) EXPECT_EQ(g.Text(r, c), expected[r][c]) << r << "," << c;
    // totals: size of the sum, not the sum of sizes
    EXPECT_EQ(g.Text(6, 1), " 3.25 dB");
    EXPECT_EQ(g.Text(8, 1), " 3.25 dB");
    EXPECT_EQ(g.Text(6, 4), " 23.13 %");
    EXPECT_EQ(g.Text(8, 4), " 76.87 %");
}

// Half the rows at 2 and half at -2 give a mean of 0. Without source and reference levels there is
// nothing to take a percentage of.
TEST(ProcessResults, CancellingSuggestionAndPercentCellsThatKeepTheirText) {
    DynamicsFixture fx;
    fx.FillSpectrum(kEQS, 1, 500, 2.0);
    fx.FillSpectrum(kEQS, 501, 1000, -2.0);
    ProcessResults(fx.ws, fx.host);
    Grid& g = fx.ws.ui.GridOf("MSFlexGrid11");
    EXPECT_EQ(g.Text(1, 1), " 0");
    // no levels: the percentage cells are never written; the totals read them as 0
    EXPECT_EQ(g.Text(1, 4), "");
    EXPECT_EQ(g.Text(6, 4), " 0 %");
    EXPECT_EQ(g.Text(8, 4), " 100 %");
    EXPECT_EQ(g.Text(6, 1), " 0 dB");

    g.SetText(2, 5, " 12");  // left from an earlier run with levels
    ProcessResults(fx.ws, fx.host);
    EXPECT_EQ(g.Text(2, 5), " 12");
    EXPECT_EQ(g.Text(6, 5), " 12 %");
    EXPECT_EQ(g.Text(8, 5), " 88 %");
}

}  // namespace
}  // namespace vorn
