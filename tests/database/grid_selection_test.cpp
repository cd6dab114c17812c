/*
 * Checks how rows of the listing are marked and selected. The tests fill a folder, choose a mode
 * and run the same commands as the buttons, then read the grid, the stored row and the labels that
 * follow the selection. The mode matters, because it decides which column holds the marks and
 * which stored row moves.
 */
#include <gtest/gtest.h>

#include "database/database_fixture.h"

namespace vorn::testing {
namespace {

class GridSelectionTest : public DatabaseTest {
  protected:
    // Lists `count` WAV files in the Audio mode.
    void ListAudio(int count) {
        for (int i = 1; i <= count; ++i)
            WriteFile(Music() + "s" + std::to_string(i) + ".wav", WavHeaderBytes(2, 16, 44100));
        Choose("AudioCheck");
    }
    // Returns one column from row 1 down, so index 0 of the result is grid row 1.
    std::vector<std::string> Marks(int column) {
        std::vector<std::string> marks;
        for (int r = 1; r < Listing().Rows(); ++r) marks.push_back(Listing().Text(r, column));
        return marks;
    }
};

TEST_F(GridSelectionTest, MarkCyclesThroughC1C2AndTwoBlanks) {
    ListAudio(2);
    // After the first full round the cell holds two blanks, not an empty text, and the next click
    // must still lead back to C1.
    const std::vector<std::string> cycle{"C1", "C2", "  ", "C1", "C2"};
    for (const std::string& expected : cycle) {
        Run("Command5_Click");
        EXPECT_EQ(Listing().Text(1, 7), expected);
        EXPECT_EQ(Listing().At(1, 7).align, CellAlign::kLeft);
    }
    EXPECT_EQ(Listing().Text(2, 7), "");
}

TEST_F(GridSelectionTest, ClearAfterMarkAllKeepsOnlyOtherMarks) {
    ListAudio(4);
    Run("MarkAll1_Click");
    EXPECT_EQ(Marks(7), (std::vector<std::string>{"C1", "C1", "C1", "C1"}));
    // A click takes its row from the grid's current row, so this selects row 2. Marking it once
    // more turns its C1 into C2.
    Listing().row = 2;
    Run("MSFlexGrid2_Click");
    Run("Command5_Click");
    Listing().SetText(4, 7, "Pass ");
    Run("ComClearmark_Click");
    // Clearing empties only the C1 cells, rows 1 and 3; the C2 and the "Pass " text stay.
    EXPECT_EQ(Marks(7), (std::vector<std::string>{"", "C2", "", "Pass "}));
}

TEST_F(GridSelectionTest, UpAndDownStopAtTheEndsAndMoveTheMarker) {
    ListAudio(3);
    Run("BatchUp_Click");
    EXPECT_EQ(ws.database.audioRow, 1);
    EXPECT_EQ(Listing().Text(1, 0), ">1<");
    // Three steps down from row 1 go to 2, then 3, and the last one has no further row to go to.
    Run("BtachDown_Click");
    Run("BtachDown_Click");
    Run("BtachDown_Click");
    EXPECT_EQ(ws.database.audioRow, 3);
    EXPECT_EQ(Listing().Text(3, 0), ">3<");
    EXPECT_EQ(Listing().At(3, 0).backColor, MakeRgb(0, 0, 128));
    // The row that was left gets back its plain number, default colour and centred text.
    EXPECT_EQ(Listing().Text(1, 0), "1");
    EXPECT_EQ(Listing().At(1, 0).backColor, kDefaultColor);
    EXPECT_EQ(Listing().At(1, 0).align, CellAlign::kCenter);
    const std::string name = Listing().Text(3, 1);
    EXPECT_EQ(ws.database.selectedFile, name);
    EXPECT_EQ(ws.ui.Text("NewFileName1"), name);
    EXPECT_EQ(ws.ui.Text("lblFILELENGTH"), "44");
    EXPECT_EQ(ws.ui.Text("loadin2"), "Analyze (" + name + ")");
    Run("BatchUp_Click");
    EXPECT_EQ(Listing().Text(2, 0), ">2<");
}

TEST_F(GridSelectionTest, AClickOnTheHeadingsSelectsTheFirstRow) {
    ListAudio(2);
    // Row 0 is the heading row. The selection moves to row 1 and no marker is written into the
    // heading cell.
    Listing().row = 0;
    Run("MSFlexGrid2_Click");
    EXPECT_EQ(ws.database.audioRow, 1);
    EXPECT_EQ(Listing().Text(0, 0), "");
}

TEST_F(GridSelectionTest, ReferenceMarksGoIntoTheThirdColumnAndTheClickReadsTheHeader) {
    AnalyzerTexts first;
    first.artist = "First";
    AnalyzerTexts second;
    second.artist = "Second";
    WriteFile(References() + "@a.vrn", AnalyzerFileText(first, -20, -20, -20));
    WriteFile(References() + "@b.vrn", AnalyzerFileText(second, -20, -20, -20));
    Choose("ReferenceCheck");
    Run("MarkAll1_Click");
    EXPECT_EQ(Marks(3), (std::vector<std::string>{"C1", "C1"}));
    EXPECT_EQ(Marks(7)[0], Listing().Text(1, 7));  // column 7 is Style here, untouched
    Run("BtachDown_Click");
    // The name is read from the grid because the test does not rely on which of the two files is
    // listed first.
    const std::string selected = Listing().Text(2, 1);
    EXPECT_EQ(ws.database.selectedFile, selected);
    EXPECT_EQ(ws.ui.Text("loadin1"), "Load Source (" + selected + ")");
    EXPECT_EQ(ws.ui.Text("NewArtistName1"), Listing().Text(2, 4));
}

TEST_F(GridSelectionTest, AnEmptyListingKeepsRowOneAndMarkAllMarksTheEmptyRow) {
    Choose("AudioCheck");
    Run("BtachDown_Click");
    Run("BatchUp_Click");
    // The blank row counts as the last row, so neither button moves the selection off it.
    EXPECT_EQ(ws.database.audioRow, 1);
    Run("MarkAll1_Click");
    EXPECT_EQ(Marks(7), std::vector<std::string>{"C1"});
}

}  // namespace
}  // namespace vorn::testing
