/*
 * Checks the tables that the rest of the program shares: cells hold text, and a numeric read
 * parses that text each time. The tests cover cell access, column copies, the captions that mark a
 * chart as not loaded, and the frequency axis that InitScales writes into both the spectrum table
 * and ws.freq.
 */
#include "core/workspace.h"

#include <gtest/gtest.h>

#include "charts/refresh_charts.h"
#include "support/fake_host.h"

namespace vorn {
namespace {

TEST(Workspace, CellsStartEmptyAndReadAsZero) {
    Workspace ws;
    EXPECT_EQ(ws.spectrum.Text(500, kLeft, kSource), "");
    EXPECT_EQ(ws.spectrum.Value(500, kLeft, kSource), 0.0);
    ws.spectrum.SetNumber(500, kLeft, kSource, 0);
    EXPECT_EQ(ws.spectrum.Text(500, kLeft, kSource), " 0");
    ws.spectrum.SetNumber(500, kRight, kSource, -12.345);
    EXPECT_EQ(ws.spectrum.Text(500, kRight, kSource), "-12.35");
    // SetNumber rounds when it makes the text, and the unrounded number is not kept: -12.345 comes
    // back as -12.35.
    EXPECT_EQ(ws.spectrum.Value(500, kRight, kSource), -12.35);
    ws.signals.SetText(3, kBbLeft, kSignalBuffer, "-240.00");
    EXPECT_EQ(ws.signals.Value(3, kBbLeft, kSignalBuffer), -240.0);
    ws.spectrum.SetText(7, kLeft, kBuffer, "garbage");
    EXPECT_EQ(ws.spectrum.Value(7, kLeft, kBuffer), 0.0);
}

TEST(Workspace, ColumnCopyKeepsTextsAndTouchesOnlyTheRange) {
    Workspace ws;
    // Rows 0 and 1001 are filled too, so a copy running past 1 to 1000 would show. "1.50" would
    // lose its zero if the copy went through numbers.
    for (int row = 0; row <= 1001; ++row) ws.spectrum.SetText(row, kLeft, kBuffer, "1.50");
    ws.spectrum.SetText(10, kFrequency, kBuffer, " 7.5");
    ws.spectrum.CopyColumn(kBuffer, kSource, 1, 1000);
    EXPECT_EQ(ws.spectrum.Text(10, kLeft, kSource), "1.50");
    EXPECT_EQ(ws.spectrum.Text(10, kFrequency, kSource), " 7.5");
    EXPECT_EQ(ws.spectrum.Text(0, kLeft, kSource), "");
    EXPECT_EQ(ws.spectrum.Text(1001, kLeft, kSource), "");
    ws.signals.SetText(5, kRmsRight, kSignalBuffer, "-3.00");
    ws.signals.CopyColumn(kSignalBuffer, kSignalMulti, 0, 1001);
    EXPECT_EQ(ws.signals.Text(5, kRmsRight, kSignalMulti), "-3.00");
}

TEST(Workspace, StartCaptionsShowNothingLoaded) {
    Workspace ws;
    EXPECT_EQ(ws.ui.Text("Chart1Label"), "Source not Loaded");
    EXPECT_FALSE(IsLoaded(ws, "Chart1Label", "Source not Loaded"));
    ws.ui.Text("Chart1Label") = "Source : a.vrn";
    EXPECT_TRUE(IsLoaded(ws, "Chart1Label", "Source not Loaded"));
    EXPECT_EQ(ws.ui.Text("NewArtistName1"), "None");
    EXPECT_EQ(ws.ui.Text("Progress1"), "None");
}

TEST(FreqTable, AxisFromFiveHertzToTwentyKilohertz) {
    Workspace ws;
    testing::FakeHost host;
    InitScales(ws, host);
    EXPECT_EQ(ws.spectrum.Text(1, kFrequency, kSource), " 5.25");
    EXPECT_EQ(ws.spectrum.Text(100, kFrequency, kEQS), " 11.89");
    // The axis climbs by a nearly constant ratio, about 0.83 percent a row: 400 rows from 11.89
    // multiply by about 27 and give 322.8, and 500 more multiply by about 62 and reach 20000.
    EXPECT_EQ(ws.spectrum.Text(500, kFrequency, kMulti), " 322.8");
    EXPECT_EQ(ws.spectrum.Text(1000, kFrequency, kBuffer), " 20000");
    EXPECT_EQ(ws.spectrum.Text(0, kFrequency, kBuffer), "");
    EXPECT_EQ(ws.spectrum.Text(1000, kFrequency, kPreset), "");
    EXPECT_NEAR(ws.freq[1000], 20000.0, 1e-9);
    EXPECT_EQ(ws.freq[0], 0.0);
}

}  // namespace
}  // namespace vorn
