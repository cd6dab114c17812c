/*
 * Checks the figures that CalcLoudnessFigures writes into MSFlexGrid5 and MSFlexGrid9 and keeps in
 * ws.dynamics. Each test fills signal columns of a fresh workspace through the fixture, runs the
 * calculation and then reads the cells as text. Numbers that are not negative are shown with a
 * leading blank, so " 0" is a computed zero, while "" is a cell without a value.
 */
#include "dynamics/loudness_figures.h"

#include <gtest/gtest.h>

#include "dynamics/dynamics_fixture.h"

namespace vorn {
namespace {

using testing::DynamicsFixture;

TEST(LoudnessFigures, GainIsTakenFromTheRoundedLevelCells) {
    DynamicsFixture fx;
    fx.FillSignals(kSignalSource, [](int) { return -20.0; });
    fx.FillSignals(kSignalRef, [](int) { return -14.0; });
    CalcLoudnessFigures(fx.ws, fx.host);
    const Grid& g5 = fx.ws.ui.GridOf("MSFlexGrid5");
    // The level -20 is scaled by 0.7205 to -14.41; the reference level -14 becomes -10.087, shown
    // as -10.09.
    for (int c : {2, 3, 4}) EXPECT_EQ(g5.Text(1, c), "-14.41") << c;
    for (int c : {5, 6, 7}) EXPECT_EQ(g5.Text(1, c), "-10.09") << c;
    // Reference cell minus source cell: -10.09 + 14.41 = 4.32, where the unrounded means differ by
    // 4.323.
    EXPECT_EQ(g5.Text(1, 1), " 4.32");
    EXPECT_EQ(g5.Text(2, 1), " 4.32");
    const Grid& g9 = fx.ws.ui.GridOf("MSFlexGrid9");
    for (int r : {1, 2})
        for (int c : {1, 2, 3}) EXPECT_EQ(g9.Text(r, c), " 4.32") << r << "," << c;
    // constant levels: the peak equals the mean in both files
    for (int c : {1, 2, 3}) EXPECT_EQ(g9.Text(3, c), " 0");
    EXPECT_EQ(g5.Text(1, 8), " 0");
    // The stored means keep full precision (-10.087 for the reference); only the cells are
    // rounded.
    EXPECT_DOUBLE_EQ(fx.ws.dynamics.scaledMeans.srcRmsLeft, -20 * 0.7205);
    EXPECT_DOUBLE_EQ(fx.ws.dynamics.scaledMeans.refBbRight, -14 * 0.7205);
}

TEST(LoudnessFigures, TimelineDifferenceOfASteppedSource) {
    DynamicsFixture fx;
    fx.FillSignals(
        kSignalSource, [](int r) { return r <= 500 ? -10.0 : -30.0; }, false);
    fx.FillSignals(
        kSignalRef, [](int) { return -14.0; }, false);
    CalcLoudnessFigures(fx.ws, fx.host);
    // The source has mean -20 and peak -10: the distance of 10 is half the mean's size, hence 50
    // percent, and the constant reference contributes 0. The stored value keeps its sign, the
    // cells below show its size.
    EXPECT_NEAR(fx.ws.dynamics.timelineDiffMono, -50, 1e-9);
    EXPECT_NEAR(fx.ws.dynamics.timelineDiffLeft, -50, 1e-9);
    const Grid& g9 = fx.ws.ui.GridOf("MSFlexGrid9");
    for (int c : {1, 2, 3}) EXPECT_EQ(g9.Text(3, c), " 50") << c;
    const Grid& g5 = fx.ws.ui.GridOf("MSFlexGrid5");
    EXPECT_EQ(g5.Text(1, 8), " 50");
    EXPECT_EQ(g5.Text(2, 8), " 50");  // from the RMS time lines, although the BB ones are empty
    EXPECT_EQ(g5.Text(2, 1), " 0");
}

TEST(LoudnessFigures, MissingFilesReadAsZero) {
    DynamicsFixture nothing;
    CalcLoudnessFigures(nothing.ws, nothing.host);
    const Grid& g5 = nothing.ws.ui.GridOf("MSFlexGrid5");
    const Grid& g9 = nothing.ws.ui.GridOf("MSFlexGrid9");
    for (int r : {1, 2})
        for (int c = 1; c <= 8; ++c) EXPECT_EQ(g5.Text(r, c), " 0") << r << "," << c;
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) EXPECT_EQ(g9.Text(r, c), " 0") << r << "," << c;
    EXPECT_EQ(g5.Text(3, 1), "");  // row 3 stays empty
    EXPECT_EQ(g9.Text(0, 1), "Mono");
    EXPECT_EQ(g9.Text(3, 0), "SR Diff %");
    EXPECT_EQ(g5.Text(0, 8), "SR Diff %");
    EXPECT_EQ(g5.ColWidth(8), 1465);
    EXPECT_EQ(g9.ColWidth(0), 1800);

    DynamicsFixture sourceOnly;
    sourceOnly.FillSignals(kSignalSource, [](int r) { return r <= 500 ? -10.0 : -30.0; });
    CalcLoudnessFigures(sourceOnly.ws, sourceOnly.host);
    // The same step gives -50 against a filled reference; with an empty one the difference stays
    // 0.
    EXPECT_EQ(sourceOnly.ws.dynamics.timelineDiffMono, 0);
    const Grid& s9 = sourceOnly.ws.ui.GridOf("MSFlexGrid9");
    EXPECT_EQ(s9.Text(1, 1), " 14.41");  // 0 - (-14.41)
    EXPECT_EQ(s9.Text(3, 1), " 0");
    EXPECT_EQ(sourceOnly.ws.ui.GridOf("MSFlexGrid5").Text(1, 5), " 0");
}

}  // namespace
}  // namespace vorn
