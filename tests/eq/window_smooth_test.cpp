/*
 * Holds the fast window search and the smoothing built on it against plainer calculations. A
 * literal scan is the yardstick: both searches run over rows 1 to 1000 of one table and must name
 * the same rows, whether the frequencies rise, jump about or repeat. The smoothed cells are then
 * compared with means worked out from the bounds found.
 */
#include "eq/window_smooth.h"

#include <gtest/gtest.h>

#include <random>

#include "comparison_fixture.h"
#include "core/number_text.h"

namespace vorn {
namespace {

// The window search exactly as described: every row of the range scanned in order.
struct LiteralBounds {
    int lower = 0;
    int upper = 0;
};

void LiteralFind(const SpectrumTable& t, int column, int k, double q, LiteralBounds& b) {
    const double f = t.Value(k, kFrequency, column);
    double lo = f, hi = f;
    // Q 20000 is a special case: the window closes to the row's own frequency. Q 19999 still has a
    // width, about 1 Hz to each side at 20000 Hz.
    if (q != 20000) {
        lo = f - f / q;
        hi = f + f / q;
    }
    double best = 22050;
    for (int i = 0; i <= k + 1; ++i) {
        const double d = lo - t.Value(i, kFrequency, column);
        // A row up to 0.001 Hz above the edge still counts. The strict comparison with best keeps
        // the first of several equal rows, a choice the fast search must share.
        if (d > -0.001 && d < best) {
            best = d;
            b.lower = i;
        }
    }
    best = 22050;
    // The scan starts at k - 1, so among equal frequencies the upper row can lie before k. With
    // rows 50 to 99 all at 100 Hz, row 75 at Q 20000 gets lower 50 and upper 74.
    for (int i = k - 1; i <= 1001; ++i) {
        const double d = hi - t.Value(i, kFrequency, column);
        if (d > -0.001 && d < best) {
            best = d;
            b.upper = i;
        }
    }
}

void ExpectSameBoundsAsScanning(const SpectrumTable& t, int column, double q) {
    const RowSearch search(t, column);
    // Both bounds outlive the loop's turns: where no row qualifies, the previous row's answer
    // stays, and the fast search must carry it over too. At 20000 Hz and Q 0.1 the upper edge is
    // 220000 Hz, more than 22050 from any row up to 20000 Hz, so upper keeps its old value.
    WindowBounds fast;
    LiteralBounds slow;
    for (int k = 1; k <= 1000; ++k) {
        FindWindowRows(search, k, q, fast);
        LiteralFind(t, column, k, q, slow);
        ASSERT_EQ(fast.lower, slow.lower) << "row " << k << " Q " << q;
        ASSERT_EQ(fast.upper, slow.upper) << "row " << k << " Q " << q;
    }
}

class WindowSmoothTest : public ::testing::Test {
  protected:
    void SetUp() override { testing::FillAxis(ws, host); }
    Workspace ws;
    testing::FakeHost host;
};

TEST_F(WindowSmoothTest, BoundsMatchTheFullScanOnTheAnalysisAxis) {
    // Edge rows as the EQ Final leaves them (copies of rows 1 and 1000) and as the Multi pass sees
    // them (never written, so 0 Hz).
    for (bool copiedEdges : {true, false}) {
        for (int channel : {kFrequency}) {
            ws.spectrum.SetText(0, channel, kEQS, copiedEdges ? ws.spectrum.Text(1, channel, kEQS) : "");
            ws.spectrum.SetText(1001, channel, kEQS,
                                copiedEdges ? ws.spectrum.Text(1000, channel, kEQS) : "");
        }
        for (double q : {0.1, 0.5, 0.907, 1.0, 1.5, 2.9, 4.36, 9.0, 25.26, 29.04, 1000.0, 19999.0, 20000.0})
            ExpectSameBoundsAsScanning(ws.spectrum, kEQS, q);
    }
}

TEST_F(WindowSmoothTest, BoundsMatchTheFullScanOnFallingAndRepeatedFrequencies) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> hz(0, 30000);
    // The range passes 22050 Hz, the largest distance the scan accepts, and the order is random;
    // the fixed seed repeats the same generator sequence in each run.
    for (int row = 0; row <= 1001; ++row) ws.spectrum.SetNumber(row, kFrequency, kBuffer, hz(random));
    for (double q : {0.1, 1.0, 9.0, 20000.0}) ExpectSameBoundsAsScanning(ws.spectrum, kBuffer, q);
    // Long runs of equal frequencies inside a rising axis.
    for (int row = 0; row <= 1001; ++row) ws.spectrum.SetNumber(row, kFrequency, kBuffer, 100.0 * (row / 50));
    for (double q : {0.1, 2.0, 9.0, 20000.0}) ExpectSameBoundsAsScanning(ws.spectrum, kBuffer, q);
}

TEST_F(WindowSmoothTest, RowsAreReplacedByTheMeanOfTheirWindow) {
    for (int row = 0; row <= 1001; ++row) {
        ws.spectrum.SetNumber(row, kLeft, kEQS, row);
        ws.spectrum.SetText(row, kRight, kEQS, row % 2 ? "x" : " 1");
    }
    ws.spectrum.Cell(0, kFrequency, kEQS) = ws.spectrum.Cell(1, kFrequency, kEQS);
    ws.spectrum.Cell(1001, kFrequency, kEQS) = ws.spectrum.Cell(1000, kFrequency, kEQS);
    const RowSearch search(ws.spectrum, kEQS);
    // Q 9: the window reaches 1/9 of the row's frequency to each side (888.9 .. 1111.1 Hz at 1000 Hz).
    int row1000 = 1;
    while (ws.freq[row1000] < 999.99) ++row1000;
    const double f = ws.spectrum.Value(row1000, kFrequency, kEQS);
    WindowBounds bounds;
    FindWindowRows(search, row1000, 9, bounds);
    EXPECT_LE(ws.spectrum.Value(bounds.lower, kFrequency, kEQS), f - f / 9);
    EXPECT_GT(ws.spectrum.Value(bounds.lower + 1, kFrequency, kEQS), f - f / 9);
    EXPECT_LE(ws.spectrum.Value(bounds.upper, kFrequency, kEQS), f + f / 9);
    EXPECT_GT(ws.spectrum.Value(bounds.upper + 1, kFrequency, kEQS), f + f / 9);

    WindowSmoothPass(ws.spectrum, kEQS, kEQS, kEQF, 9.0, [](int) {});
    double sum = 0;
    for (int i = bounds.lower; i <= bounds.upper; ++i) sum += i;
    EXPECT_EQ(ws.spectrum.Text(row1000, kLeft, kEQF),
              ShortNumberText(sum / (bounds.upper - bounds.lower + 1)));
    // Non-numeric cells count as 0 in the mean.
    const double ones = (bounds.upper - bounds.lower + 1 + ((bounds.lower % 2 == 0) ? 1 : 0)) / 2;
    // ones is the number of even rows in the window, halved in whole numbers: rows 4 to 8 give (5
    // + 1) / 2 = 3, rows 5 to 8 give 4 / 2 = 2.
    EXPECT_EQ(ws.spectrum.Text(row1000, kRight, kEQF),
              ShortNumberText(ones / (bounds.upper - bounds.lower + 1)));
}

TEST_F(WindowSmoothTest, SingleRowAndEmptyWindowsKeepTheRowsOwnText) {
    for (int row = 1; row <= 1000; ++row) ws.spectrum.SetText(row, kLeft, kEQS, "1.234567");
    WindowSmoothPass(ws.spectrum, kEQS, kEQS, kEQF, 20000, [](int) {});
    EXPECT_EQ(ws.spectrum.Text(500, kLeft, kEQF), "1.234567");

    // Bounds that cross (a window holding no row) copy the text too and never divide by zero.
    WindowBounds crossed{600, 400};
    // Counted inclusively this window has 400 - 600 + 1 = -199 rows, and a loop from lower to
    // upper adds up nothing.
    SmoothRow(ws.spectrum, 500, crossed, kEQS, kPreset);
    EXPECT_EQ(ws.spectrum.Text(500, kLeft, kPreset), "1.234567");
}

}  // namespace
}  // namespace vorn
