/*
 * Checks the two grids that display the workspace's buffers. Each test puts a few recognisable
 * values into the buffers, makes one Show call and reads the named grid back, so a wrong index
 * mapping appears as a text in the wrong cell. The properties grid has a row per buffer, while the
 * data grid is turned on its side, with a row per series and a column per record.
 */
#include <gtest/gtest.h>

#include "charts/pipeline_steps.h"
#include "core/color.h"
#include "core/workspace.h"
#include "support/fake_host.h"

namespace vorn {
namespace {

using testing::FakeHost;

TEST(BufferGrids, PropertiesGridShowsEachColumnsTexts) {
    Workspace ws;
    FakeHost host;
    // Buffer n is expected in grid row n + 1 because row 0 holds the headings: the text put at (2,
    // kInfoText) must come back from cell (3, 7).
    ws.bufferInfo.At(0, kInfoFileName) = "Song";
    ws.bufferInfo.At(2, kInfoText) = "ref info";
    ws.bufferInfo.At(5, kInfoDate) = "date";
    ShowBufferProperties(ws, host);
    const Grid& grid = ws.ui.GridOf("MSFlexGrid1");
    EXPECT_EQ(grid.Rows(), 7);
    EXPECT_EQ(grid.Cols(), 10);
    EXPECT_EQ(grid.Text(1, 1), "Song");
    EXPECT_EQ(grid.Text(3, 7), "ref info");
    EXPECT_EQ(grid.Text(6, 6), "date");
    EXPECT_EQ(grid.Text(0, 1), "Filename");
    EXPECT_EQ(grid.Text(0, 7), "Info");
    EXPECT_EQ(grid.Text(0, 8), "");
    EXPECT_EQ(grid.Text(1, 0), "Buffer");
    EXPECT_EQ(grid.Text(4, 0), "EQ Suggestion");
    EXPECT_EQ(grid.Text(6, 0), "EQ Multiband");
    const int widths[] = {1500, 3500, 2000, 2000, 2000, 2000, 2000, 5000};
    for (int col = 0; col < 8; ++col) EXPECT_EQ(grid.ColWidth(col), widths[col]) << col;
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 10; ++col) EXPECT_EQ(grid.At(row, col).align, CellAlign::kLeft);
    EXPECT_EQ(ws.ui.Text("Progress1"), "Properties Buffers");
    EXPECT_DOUBLE_EQ(ws.run.progress, 99.9);
}

TEST(BufferGrids, DataGridIsTransposedWithSeriesColours) {
    Workspace ws;
    FakeHost host;
    // The record number becomes the grid column, while channel and buffer together pick the grid
    // row: (500, kRight, kRef) must appear at row 7, column 500.
    ws.spectrum.SetText(1, kFrequency, kBuffer, " 5.25");
    ws.spectrum.SetText(1000, kLeft, kInit, "-30");
    ws.spectrum.SetText(500, kRight, kRef, "-12.5");
    ws.spectrum.SetText(0, kLeft, kBuffer, "edge row");
    ws.signals.SetText(7, kBbRight, kSignalSource, "-100");
    ws.signals.SetText(1000, kRmsLeft, kSignalMulti, "-7.00");
    ShowBufferData(ws, host);
    const Grid& grid = ws.ui.GridOf("MSFlexGrid3");
    EXPECT_EQ(grid.Rows(), 32);
    // Column 0 holds the series names, columns 1 to 1000 the records, and one blank column
    // follows, which makes 1002.
    EXPECT_EQ(grid.Cols(), 1002);
    EXPECT_EQ(grid.ColWidth(0), 1200);
    EXPECT_EQ(grid.ColWidth(1001), 700);
    struct Case {
        int row, col;
        const char* text;
        Rgb color;
    };
    const Case cases[] = {
        {0, 0, "Count", MakeRgb(0, 0, 0)},         {0, 1, " 1", MakeRgb(0, 0, 0)},
        {0, 1000, " 1000", MakeRgb(0, 0, 0)},      {1, 1, " 5.25", MakeRgb(0, 0, 0)},
        {14, 1000, "-30", MakeRgb(0, 0, 0)},       {7, 500, "-12.5", MakeRgb(255, 255, 0)},
        {7, 0, "Ref Right", MakeRgb(255, 255, 0)}, {27, 7, "-100", MakeRgb(0, 0, 255)},
        {22, 1000, "-7.00", MakeRgb(0, 0, 0)},     {4, 0, "Source Left", MakeRgb(255, 0, 0)},
        {31, 0, "Multi BB R", MakeRgb(0, 0, 0)},   {2, 1001, "", kDefaultColor},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grid.Text(c.row, c.col), c.text) << c.row << "," << c.col;
        EXPECT_EQ(grid.At(c.row, c.col).foreColor, c.color) << c.row << "," << c.col;
    }
    EXPECT_EQ(grid.At(14, 1000).align, CellAlign::kCenter);
    // Record 0 is not one of the displayed records, and its text must not turn up in the spare
    // last column.
    for (int row = 0; row < 32; ++row) EXPECT_NE(grid.Text(row, 1001), "edge row");
    EXPECT_EQ(ws.ui.Text("Progress1"), "Buffers Info Refresh");
}

}  // namespace
}  // namespace vorn
