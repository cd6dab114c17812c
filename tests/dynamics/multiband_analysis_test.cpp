/*
 * Checks how the three crossover texts split the 1000 spectrum rows into four bands, and what
 * MultibandAnalysis computes from each band's rows. The fixture supplies the crossovers 120, 2000
 * and 10000; a test then fills rows of the spectrum, runs the analysis and reads MSFlexGrid4,
 * MSFlexGrid6 and the text InfoTxt. Neighbouring bands share the two rows around their crossover,
 * so values placed in one band can also show in the next.
 */
#include <gtest/gtest.h>

#include "charts/pipeline_steps.h"
#include "dynamics/dynamics_fixture.h"
#include "dynamics/multiband_bands.h"

namespace vorn {
namespace {

using testing::DynamicsFixture;

struct BandCase {
    const char* m1;
    const char* m2;
    const char* m3;
    int rows[4][2];  // first, last; {-1, -1} for a band without rows
};

TEST(MultibandBands, RowsFollowTheCrossoversAsTyped) {
    // A band starts at the last row below its lower crossover and ends at the first row above its
    // upper one. As 120 Hz falls between these rows, band 1 ends at 381 and band 2 starts at 380.
    // Empty or non-numeric text counts as 0, which is why the last case gives band 2 the rows 0 to
    // 1.
    const BandCase cases[] = {
        {"120", "2000", "10000", {{1, 381}, {380, 721}, {720, 917}, {916, 1000}}},
        // out of order: band 2 stops at the first row above 120 Hz, which is also below 2000 Hz
        {"2000", "120", "10000", {{1, 721}, {381, 381}, {380, 917}, {916, 1000}}},
        // a crossover of 0 makes band 1 the single row 1 and starts band 2 at the edge row 0
        {"0", "2000", "10000", {{1, 1}, {0, 721}, {720, 917}, {916, 1000}}},
        // no row lies above 25000 Hz: band 3 has no rows, band 4 is the last row below it to 19950 Hz
        {"120", "2000", "25000", {{1, 381}, {380, 721}, {-1, -1}, {1000, 1000}}},
        {"120", "2000", "20000", {{1, 381}, {380, 721}, {-1, -1}, {999, 1000}}},
        {"", "abc", "10000", {{1, 1}, {0, 1}, {0, 917}, {916, 1000}}},
    };
    for (const BandCase& c : cases) {
        DynamicsFixture fx;
        fx.ws.ui.Text("Multiband1") = c.m1;
        fx.ws.ui.Text("Multiband2") = c.m2;
        fx.ws.ui.Text("Multiband3") = c.m3;
        const auto bands = FindMultibandRows(fx.ws);
        for (int b = 0; b < 4; ++b) {
            SCOPED_TRACE(std::string(c.m1) + "/" + c.m2 + "/" + c.m3 + " band " + std::to_string(b + 1));
            // For a band without rows only the count is fixed; its first and last are not
            // compared.
            if (c.rows[b][0] < 0) {
                EXPECT_EQ(bands[b].Count(), 0);
                continue;
            }
            EXPECT_EQ(bands[b].first, c.rows[b][0]);
            EXPECT_EQ(bands[b].last, c.rows[b][1]);
        }
    }
}

TEST(MultibandAnalysis, PeakOfTwoDecibelsOnBandOne) {
    DynamicsFixture fx;
    // Fills band 1 completely, and through the shared rows 380 and 381 also touches band 2.
    fx.FillSpectrum(kMulti, 1, 381, 2.0);
    MultibandAnalysis(fx.ws, fx.host);
    const Grid& g = fx.ws.ui.GridOf("MSFlexGrid4");
    ASSERT_EQ(g.Rows(), 6);
    ASSERT_EQ(g.Cols(), 17);
    // With every row at 2 the mean and the maximum are both 2, and column 7 is 2 / sqrt(2) = 1.41.
    // Columns 14 to 16 hold what remains up to the maximum, 2 - 1.41 = .59.
    const std::pair<int, const char*> row1[] = {{3, " 2"},    {5, " 1.27"},  {7, " 1.41"}, {9, " 1.57"},
                                                {11, " 2"},   {13, " 1.65"}, {14, " .59"}, {15, " .59"},
                                                {16, " .59"}, {1, " 0"}};
    for (const auto& [col, text] : row1) EXPECT_EQ(g.Text(1, col), text) << "column " << col;
    EXPECT_EQ(g.Text(2, 3), " .01");  // 2 of the 342 rows of band 2 are at 2.00
    EXPECT_EQ(g.Text(2, 11), " 2");
    // The maxima of the four bands are 2, 2, 0 and 0, which average to 1.
    EXPECT_EQ(g.Text(5, 11), " 1");  // averages row
    // Band 2 reports the same compression as band 1, although only two of its rows are filled,
    // because its maximum is also 2.
    EXPECT_EQ(fx.ws.ui.Text("InfoTxt"),
              "Average Compression Band 1 :    .59 dB\r\n"
              "Average Compression Band 2 :    .59 dB\r\n"
              "Average Compression Band 3 :    0 dB\r\n"
              "Average Compression Band 4 :    0 dB\r\n");

    const Grid& g6 = fx.ws.ui.GridOf("MSFlexGrid6");
    EXPECT_EQ(g6.Text(3, 1), " .59 dB");
    EXPECT_EQ(g6.Text(3, 3), " 0 dB");
    EXPECT_EQ(g6.Text(4, 1), " 0 dB");
}

TEST(MultibandAnalysis, HeadingsWidthsAndBandColours) {
    DynamicsFixture fx;
    MultibandAnalysis(fx.ws, fx.host);
    Grid& g = fx.ws.ui.GridOf("MSFlexGrid4");
    EXPECT_EQ(g.Text(0, 1), "LEff");
    EXPECT_EQ(g.Text(0, 16), "CRight");
    EXPECT_EQ(g.ColWidth(12), 825);
    EXPECT_EQ(g.ColWidth(13), 1000);
    // Labels are compared exactly, so the trailing blank belongs to the text.
    EXPECT_EQ(g.Text(5, 0), "Averages ");
    EXPECT_EQ(g.At(1, 0).foreColor, MakeRgb(0, 255, 0));
    EXPECT_EQ(g.At(4, 0).foreColor, MakeRgb(255, 0, 255));
    EXPECT_EQ(g.At(2, 5).align, CellAlign::kCenter);

    Grid& g6 = fx.ws.ui.GridOf("MSFlexGrid6");
    EXPECT_EQ(g6.Rows(), 6);
    EXPECT_EQ(g6.Cols(), 5);
    EXPECT_EQ(g6.ColWidth(0), 1800);
    EXPECT_EQ(g6.Text(0, 4), "Multiband 4");
    EXPECT_EQ(g6.Text(3, 0), "Average Compression ");
    EXPECT_EQ(g6.Text(4, 0), "Diviation");
}

TEST(MultibandAnalysis, NothingLoadedShowsZeroEverywhere) {
    DynamicsFixture fx;
    MultibandAnalysis(fx.ws, fx.host);
    const Grid& g = fx.ws.ui.GridOf("MSFlexGrid4");
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 16; ++c) EXPECT_EQ(g.Text(r, c), " 0") << r << "," << c;
    // 38 characters are the first line including its line break.
    EXPECT_EQ(fx.ws.ui.Text("InfoTxt").substr(0, 38), "Average Compression Band 1 :    0 dB\r\n");
    const Grid& g6 = fx.ws.ui.GridOf("MSFlexGrid6");
    for (int b = 1; b <= 4; ++b) {
        EXPECT_EQ(g6.Text(3, b), " 0 dB");
        EXPECT_EQ(g6.Text(4, b), " 0 dB");
    }
}

TEST(MultibandAnalysis, SizesForPeaksAndSignedMeanForEffect) {
    DynamicsFixture fx;
    fx.FillSpectrum(kMulti, 100, 100, -3.0);
    // EQ Final minus suggestion is +1 on half of band 4 and -1 on the other half: the mean cancels.
    fx.FillSpectrum(kEQF, 916, 1000, [](int r) { return r <= 957 ? 1.0 : (r <= 999 ? -1.0 : 0.0); });
    // band 1 gets a mean difference of 381 / 381 = 1 through EQS of -1
    fx.FillSpectrum(kEQS, 1, 381, -1.0);
    // Band 4 has 85 rows: 42 at +1, 42 at -1 and row 1000 at 0, so its signed sum is exactly 0. In
    // band 1 the difference is 0 - (-1) = 1 on each row.
    MultibandAnalysis(fx.ws, fx.host);
    const Grid& g = fx.ws.ui.GridOf("MSFlexGrid4");
    EXPECT_EQ(g.Text(1, 11), " 3");   // LMax of a -3 row
    EXPECT_EQ(g.Text(1, 3), " .01");  // 3 / 381
    EXPECT_EQ(g.Text(1, 1), " 1");
    EXPECT_EQ(g.Text(4, 1), " 0");
    EXPECT_EQ(fx.ws.ui.GridOf("MSFlexGrid6").Text(4, 1), " 1 dB");
}

TEST(MultibandAnalysis, BandWithoutRowsShowsZeroAndLimitsShowTypedTexts) {
    DynamicsFixture fx;
    // This crossover lies above the last row, so band 3 finds no end row and stays empty.
    fx.ws.ui.Text("Multiband3") = "25000";
    fx.FillSpectrum(kMulti, 1, 1000, 4.0);
    MultibandAnalysis(fx.ws, fx.host);
    const Grid& g = fx.ws.ui.GridOf("MSFlexGrid4");
    // A band with a count of 0 must show zeros, not the result of a division by 0.
    for (int c = 1; c <= 16; ++c) EXPECT_EQ(g.Text(3, c), " 0") << c;
    EXPECT_EQ(g.Text(4, 11), " 4");     // band 4 is the single row 1000
    EXPECT_EQ(g.Text(5, 11), " 3");     // (4 + 4 + 0 + 4) / 4
    EXPECT_EQ(g.Text(1, 14), " 1.17");  // 4 - 2.83, from the shown LRms
    const Grid& g6 = fx.ws.ui.GridOf("MSFlexGrid6");
    // Row 1 holds the lower limits and row 2 the upper ones. They repeat the typed crossovers and
    // not the rows found, so band 4 reads from 25000 Hz to the fixed 20000 Hz.
    EXPECT_EQ(g6.Text(1, 4), "25000 Hz");
    EXPECT_EQ(g6.Text(2, 3), "25000 Hz");
    EXPECT_EQ(g6.Text(2, 4), "20000 Hz");
    EXPECT_EQ(g6.Text(1, 1), "0 Hz");
}

}  // namespace
}  // namespace vorn
