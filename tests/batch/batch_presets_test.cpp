/*
 * Saves the batch listing to a preset file, loads it back and compares the grid, first for a full
 * round trip and then for files that shift their cells, cross modes or are refused. The tests pick
 * a mode with Choose, queue the dialog answer and only then run the handler by its event name,
 * because the handler asks for its path while it runs. Results are read from shared state: the
 * grid, the Progress1 text, the raised errors and the dialogs and messages the host recorded.
 */
#include "batch/batch_presets.h"

#include <gtest/gtest.h>

#include "batch/batch_runner.h"
#include "core/program_log.h"
#include "database/database_fixture.h"

namespace vorn::testing {
namespace {

class BatchPresetsTest : public DatabaseTest {
  protected:
    // File i gets -20 - i as its first level, so s1.vrn holds -21 and s4.vrn holds -24. The level
    // identifies the file, which lets a test tell from an average which files went into it.
    void WriteSources(int count) {
        for (int i = 1; i <= count; ++i) {
            AnalyzerTexts texts;
            texts.artist = "Artist " + std::to_string(i);
            WriteFile(Sources() + "s" + std::to_string(i) + ".vrn",
                      AnalyzerFileText(texts, -20.0 - i, -20, -20));
        }
    }
    // Row 0 is included, so an index into the result is the grid row itself and element 0 is the
    // heading.
    std::vector<std::string> Column(int col) {
        std::vector<std::string> cells;
        for (int r = 0; r < Listing().Rows(); ++r) cells.push_back(Listing().Text(r, col));
        return cells;
    }
};

TEST_F(BatchPresetsTest, ASourceListingWithItsMarksRoundTrips) {
    WriteSources(4);
    Choose("SourceCheck");
    // Row 2 is marked first, two steps down lead to row 4, and that is marked too. The mark column
    // must therefore read C1 in rows 2 and 4 after the load.
    Listing().row = 2;
    Run("MSFlexGrid2_Click");
    Run("Command5_Click");
    Run("BtachDown_Click");
    Run("BtachDown_Click");
    Run("Command5_Click");
    const std::vector<std::string> names = Column(1);
    const std::vector<std::string> numbers = Column(0);
    const std::string preset = temp.File("marks.vdb");
    host.AnswerDialog(preset);
    Run("SaveBatchPreset1a1_Click");
    EXPECT_EQ(host.dialogsShown.back().filter, "VORN UserDB (*.vdb)|*.vdb|");
    EXPECT_NE(ProgramLogText(ws).find("\tSelect File to Analyze\r\n"), std::string::npos);
    EXPECT_EQ(ws.ui.Text("Progress1"), "Batch Preset saved: " + preset);
    const std::string text = temp.Read("marks.vdb");
    // The column count comes before the row count. Cells follow column by column, so the blank
    // line is the empty corner cell and the 1 after it is row 1 of column 0.
    EXPECT_EQ(text.substr(0, 31), "VORN DB FILE 1.0\r\n 9 \r\n 5 \r\n\r\n1");
    // Three header lines and one line for each of the 9 x 5 cells make 48.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3 + 9 * 5);

    Run("Dir2_Change");  // listing again clears the marks
    EXPECT_EQ(Listing().Text(2, 7), "");
    host.AnswerDialog(preset);
    Run("LoadUserWavBatch11a1_Click");
    EXPECT_EQ(Column(7), (std::vector<std::string>{"Mark", "", "C1", "", "C1"}));
    EXPECT_EQ(Column(1), names);
    EXPECT_EQ(Column(0), numbers);
    EXPECT_EQ(Listing().At(3, 2).align, CellAlign::kLeft);

    host.AnswerDialog(Sources() + "avg.vrn");
    RunAverageBatch(ws, host, AverageKind::kSource);
    Run("Dir2_Change");
    EXPECT_EQ(ws.ui.Text("PassLabel"), "2");
    // The file numbers are taken from the names in the grid, so the test does not depend on the
    // listing order. With s2 and s4 in the marked rows this gives 3, and the averaged level must
    // be -23.
    const double expected =
        (Val(names[2].substr(1)) + Val(names[4].substr(1))) / 2.0;  // s<i>.vrn holds -20-i
    EXPECT_EQ(ws.spectrum.Value(1, kLeft, kBuffer), -20.0 - expected);
}

TEST_F(BatchPresetsTest, ACellHoldingACommaSplitsIntoTheNextCell) {
    WriteSources(1);
    Choose("SourceCheck");
    Listing().SetText(1, 2, "Smith, John");
    const std::vector<std::string> before = Column(2);
    const std::string preset = temp.File("comma.vdb");
    host.AnswerDialog(preset);
    Run("SaveBatchPreset1a1_Click");
    host.AnswerDialog(preset);
    Run("LoadUserWavBatch11a1_Click");
    // A comma ends a field on reading, so the file yields 19 fields for 2 x 9 = 18 cells. Each
    // field after Smith lands one cell later, and the last one finds no cell and is dropped
    // without an error.
    EXPECT_EQ(Listing().Text(1, 2), "Smith");
    EXPECT_EQ(Listing().Text(0, 3), "John");   // the next field in column order
    EXPECT_EQ(Listing().Text(1, 3), "Album");  // column 3's heading shifted down by one
    EXPECT_EQ(Listing().Text(1, 8), "Info");
    EXPECT_TRUE(ws.run.errorsRaised.empty());
}

TEST_F(BatchPresetsTest, SourceAndReferencePresetsShareTheirMagic) {
    WriteSources(2);
    Choose("SourceCheck");
    Listing().SetText(2, 7, "C1");
    const std::string preset = temp.File("x.vdb");
    host.AnswerDialog(preset);
    Run("SaveBatchPreset1a1_Click");
    // The mode changes between save and load, so the reference loader reads a file that the source
    // mode wrote.
    Choose("ReferenceCheck");
    host.AnswerDialog(preset);
    Run("LoadUserWavBatch11a1_Click");
    EXPECT_EQ(ws.ui.Text("Progress1"), "Select a File to Load as Reference Batch");
    EXPECT_EQ(host.dialogsShown.back().filter, "VORN Reference Batch Preset (*.vrb)|*.vrb|");
    EXPECT_EQ(Listing().Text(2, 7), "C1");
    EXPECT_TRUE(ws.run.errorsRaised.empty());
}

TEST_F(BatchPresetsTest, AWrongMagicIsRefusedWithTheModesMessageAndTheGridStays) {
    struct Case {
        const char* toggle;
        std::string message;
    };
    const std::string path = temp.Write("wrong.txt", "SOMETHING ELSE\r\n 9 \r\n 2 \r\n");
    const std::vector<Case> cases{{"AudioCheck", path + "  is not a Batch file."},
                                  {"SourceCheck", path + "  is not a Source Batch file."},
                                  {"ReferenceCheck", path + " File is Not a Reference Database."}};
    for (const Case& c : cases) {
        Choose(c.toggle);
        // The column is copied before the load and compared afterwards: a refused file must not
        // have touched the grid.
        const std::vector<std::string> headings = Column(1);
        ws.run.errorsRaised.clear();
        host.AnswerDialog(path);
        Run("LoadUserWavBatch11a1_Click");
        ASSERT_EQ(ws.run.errorsRaised.size(), 1u) << c.toggle;
        EXPECT_EQ(ws.run.errorsRaised[0], c.message);
        EXPECT_EQ(Column(1), headings);
    }
}

TEST_F(BatchPresetsTest, EmptyTruncatedAndOversizedFilesStopCleanly) {
    Choose("AudioCheck");
    const std::string empty = temp.Write("empty.vub", "");
    host.AnswerDialog(empty);
    Run("LoadUserWavBatch11a1_Click");
    ASSERT_EQ(ws.run.errorsRaised.size(), 1u);
    EXPECT_EQ(ws.run.errorsRaised[0], empty + "  File Length is to short.");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], empty + "  File is corrupt and unreadable.");

    // These dimensions ask for 10^13 cells. The load has to stop before it resizes the grid, which
    // the unchanged 8 columns show.
    host.AnswerDialog(temp.Write("huge.vub", "VORN BATCH FILE 1.0\r\n 100000 \r\n 100000000 \r\n"));
    Run("LoadUserWavBatch11a1_Click");
    EXPECT_EQ(ws.run.errorsRaised.size(), 2u);
    EXPECT_EQ(Listing().Cols(), 8);

    // The file promises 8 columns of 3 rows but ends early. Column 0 takes the blank, 1 and 2,
    // column 1 takes File Name and a.wav, and the remaining cells stay empty.
    host.AnswerDialog(
        temp.Write("short.vub", "VORN BATCH FILE 1.0\r\n 8 \r\n 3 \r\n\r\n1\r\n2\r\nFile Name\r\na.wav\r\n"));
    Run("LoadUserWavBatch11a1_Click");
    EXPECT_EQ(Listing().Rows(), 3);
    EXPECT_EQ(Listing().Cols(), 8);
    EXPECT_EQ(Listing().Text(1, 1), "a.wav");
    EXPECT_EQ(Listing().Text(2, 1), "");
    EXPECT_EQ(Listing().Text(1, 0), ">1<");  // the Audio mode marks row 1 after a load
    EXPECT_EQ(Listing().Text(2, 0), "2");
    EXPECT_EQ(ws.database.audioRow, 1);
    // The count is still that of the two earlier loads, so a truncated file raises no error.
    EXPECT_EQ(ws.run.errorsRaised.size(), 2u);
}

}  // namespace
}  // namespace vorn::testing
