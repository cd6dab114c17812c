/*
 * Tests the batch that averages the marked analyzer files row by row and offers to save the result
 * as a new one. The input files hold one constant level per column, so an average can be worked
 * out in the head and a wrongly included file stands out. The usual path is to write files, call
 * Choose, set marks, prepare the answer to the save dialog and run the batch, then look at the
 * Buffer columns, the marks and the status texts. Some tests call RunAverageBatch directly and
 * others go through the window's command, which also reads the listing again.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "batch/batch_runner.h"
#include "core/program_log.h"
#include "core/text_file.h"
#include "database/analyzer_file.h"
#include "database/database_fixture.h"

namespace vorn::testing {
namespace {

class AverageBatchTest : public DatabaseTest {
  protected:
    // The three levels fill the left and right spectrum columns and the signal columns.
    void WriteSource(const std::string& name, double left, double right, double signal) {
        WriteFile(Sources() + name, AnalyzerFileText({}, left, right, signal));
    }
    void Mark(int row, const std::string& mark) { Listing().SetText(row, MarkColumnFor(), mark); }
    // The marks sit in column 3 in the Reference mode and in column 7 otherwise. Choose must
    // therefore come before Mark, or the mark may go into the wrong column.
    int MarkColumnFor() { return ws.ui.Checked("ReferenceCheck") ? 3 : 7; }
    int RowOf(const std::string& name) {
        for (int r = 1; r < Listing().Rows(); ++r)
            if (Listing().Text(r, 1) == name) return r;
        return -1;
    }
    // Reads a saved analyzer file back into the Buffer columns of a fresh workspace.
    Workspace ReadBack(const std::string& path) {
        Workspace fresh;
        FakeHost quiet;
        // EXPECT is needed here: ASSERT returns without a value, which does not compile in a
        // function that returns a Workspace.
        EXPECT_TRUE(ReadAnalyzerFile(fresh, quiet, path, AnalyzerReadMode::kFull));
        return fresh;
    }
};

TEST_F(AverageBatchTest, TwoSourcesOfMinus20AndMinus30AverageToMinus25AndAreSaved) {
    WriteSource("a.vrn", -20, -10, -40);
    WriteSource("b.vrn", -30, -11, -50);
    // The level of -90 reveals a wrong choice of files: with this one counted, the left average
    // would be about -46.7 instead of -25.
    WriteSource("c.vrn", -90, -90, -90);
    Choose("SourceCheck");
    Mark(RowOf("a.vrn"), "C1");
    Mark(RowOf("b.vrn"), "C1xyz");  // the first two characters decide in the Source mode
    Mark(RowOf("c.vrn"), "C2");
    const std::string out = Sources() + "avg.vrn";
    host.AnswerDialog(out);
    // Watch the marks before the listing is read again at the end.
    RunAverageBatch(ws, host, AverageKind::kSource);
    // A file that was averaged gets P and its row number as its mark. These marks can be read here
    // because RunAverageBatch itself leaves the listing as it is.
    EXPECT_EQ(Listing().Text(RowOf("a.vrn"), 7), "P" + std::to_string(RowOf("a.vrn")));
    EXPECT_EQ(Listing().Text(RowOf("c.vrn"), 7), "C2");
    // The dB values themselves are averaged: (-20 - 30) / 2 = -25. An average of powers would give
    // about -22.6. The right channel gives (-10 - 11) / 2 = -10.5 and the signal (-40 - 50) / 2 =
    // -45.
    EXPECT_EQ(ws.spectrum.Text(500, kLeft, kBuffer), "-25");
    EXPECT_EQ(ws.spectrum.Text(500, kRight, kBuffer), "-10.5");
    EXPECT_EQ(ws.signals.Text(500, kBbRight, kSignalBuffer), "-45");
    EXPECT_EQ(ws.ui.Text("PassLabel"), "2");
    // The batch's verdict is logged; the status line names the file the average was saved to.
    EXPECT_NE(ProgramLogText(ws).find("\tFisisched Source Batch OK\r\n"), std::string::npos);
    EXPECT_EQ(ws.ui.Text("Progress1"), "Average saved: " + out);
    ASSERT_EQ(host.dialogsShown.size(), 1u);
    EXPECT_EQ(host.dialogsShown[0].filter, "VORN Analyzer File (*.vrn)|*.vrn|");
    EXPECT_EQ(host.dialogsShown[0].startFolder, Sources());

    Workspace saved = ReadBack(out);
    EXPECT_EQ(saved.ui.Text("NewFileName1"), "avg.vrn");
    EXPECT_EQ(saved.ui.Text("NewArtistName1"), "None");
    EXPECT_EQ(saved.ui.Text("NewDateName1"), "12-11-2026  18:46:05");
    // Rows 1 and 1000 are the first and last rows of the spectrum that these tests use, so the
    // saved file is checked at both ends.
    EXPECT_EQ(saved.spectrum.Value(1, kLeft, kBuffer), -25);
    EXPECT_EQ(saved.spectrum.Value(1000, kLeft, kBuffer), -25);
    EXPECT_EQ(saved.signals.Value(700, kRmsLeft, kSignalBuffer), -45);
    EXPECT_TRUE(ws.run.errorsRaised.empty());
}

TEST_F(AverageBatchTest, StartBatchEndsOnTheSavedAverageOrOnTheCancelledSave) {
    WriteSource("a.vrn", -20, -20, -20);
    WriteSource("b.vrn", -30, -30, -30);
    Choose("SourceCheck");
    const std::string out = Sources() + "avg.vrn";
    // The cancelled round must come first, while avg.vrn does not exist yet; after the saving
    // round the check for its absence could not hold.
    for (const bool cancel : {true, false}) {
        // Needed in each round, since reading the listing again after a batch clears the marks.
        Run("MarkAll1_Click");
        if (cancel) {
            host.CancelDialog();
        } else {
            host.AnswerDialog(out);
        }
        Run("BatchStart_Click");  // the window's command reads the listing again after the batch
        EXPECT_EQ(ws.ui.Text("Progress1"), cancel ? "Saving Average cancelled" : "Average saved: " + out);
        EXPECT_EQ(std::filesystem::exists(out), !cancel);
        EXPECT_EQ(RowOf("avg.vrn") != -1, !cancel);
    }
    EXPECT_TRUE(ws.run.errorsRaised.empty());
}

TEST_F(AverageBatchTest, AveragingOneFileReproducesItsValuesAsShortNumberTexts) {
    WriteSource("one.vrn", 5.5, -12.25, -33.1);
    Choose("SourceCheck");
    Run("MarkAll1_Click");
    host.AnswerDialog(Sources() + "same.vrn");
    RunAverageBatch(ws, host, AverageKind::kSource);
    Run("Dir2_Change");
    // With one file the sum is divided by 1, so the input must come back without added digits. A
    // positive number has a leading space where a negative one has its minus sign.
    EXPECT_EQ(ws.spectrum.Text(10, kLeft, kBuffer), " 5.5");
    EXPECT_EQ(ws.spectrum.Text(10, kRight, kBuffer), "-12.25");
    EXPECT_EQ(ws.signals.Text(10, kRmsLeft, kSignalBuffer), "-33.1");
    EXPECT_EQ(ws.spectrum.Text(10, kLeft, kInit), " 5.5");
    // The listing is read again at the end: the new file is listed and the marks are gone.
    EXPECT_NE(RowOf("same.vrn"), -1);
    EXPECT_EQ(Listing().Text(1, 7), "");
}

TEST_F(AverageBatchTest, ReferenceModeTakesOnlyExactMarksAndAtNames) {
    WriteFile(References() + "@r1.vrn", AnalyzerFileText({}, -20, -20, -20));
    WriteFile(References() + "@r2.vrn", AnalyzerFileText({}, -30, -30, -30));
    WriteFile(References() + "@r3.vrn", AnalyzerFileText({}, -90, -90, -90));
    Choose("ReferenceCheck");
    Mark(RowOf("@r1.vrn"), "C1");
    Mark(RowOf("@r2.vrn"), "C1");
    // The trailing space keeps this file out, as the Reference mode compares the whole mark. The
    // Source mode would accept it by its first two characters. If it were counted, the average
    // would be about -46.7.
    Mark(RowOf("@r3.vrn"), "C1 ");
    host.AnswerDialog(References() + "@avg.vrn");
    RunAverageBatch(ws, host, AverageKind::kReference);
    EXPECT_EQ(ws.spectrum.Text(3, kLeft, kBuffer), "-25");
    EXPECT_EQ(Listing().Text(RowOf("@r3.vrn"), 3), "C1 ");
}

TEST_F(AverageBatchTest, AnUnreadableFileIsSkippedAndCountedAsAnError) {
    WriteSource("a.vrn", -20, -20, -20);
    WriteSource("b.vrn", -30, -30, -30);
    WriteFile(Sources() + "bad.vrn", "VORN ANALYZER FILE 1.2\r\nx\r\n");
    Choose("SourceCheck");
    Run("MarkAll1_Click");
    host.AnswerDialog(Sources() + "avg.vrn");
    RunAverageBatch(ws, host, AverageKind::kSource);
    EXPECT_EQ(Listing().Text(RowOf("bad.vrn"), 7), "Error ");
    EXPECT_EQ(ws.ui.Text("PassLabel"), "2");
    EXPECT_EQ(ws.ui.Text("Errorscount1"), "1");
    // The skipped file must not count in the divisor either: -50 / 2 is -25, while dividing by all
    // three marked files would give about -16.7.
    EXPECT_EQ(ws.spectrum.Text(600, kLeft, kBuffer), "-25");
    EXPECT_NE(ProgramLogText(ws).find("\tFisisched Source Batch with errors!\r\n"), std::string::npos);
    EXPECT_EQ(ws.ui.Text("Progress1"),
              "Average saved: " + Sources() + "avg.vrn (1 file left out with errors)");
}

TEST_F(AverageBatchTest, NoMarkedFileOfTheKindGivesZeroPassesAndWritesNothing) {
    WriteSource("a.vrn", -20, -20, -20);
    Choose("SourceCheck");
    // Nothing has been marked, so there is no average to save, and the run has to end before the
    // save dialog opens.
    RunAverageBatch(ws, host, AverageKind::kSource);
    Run("Dir2_Change");
    ASSERT_EQ(ws.run.errorsRaised.size(), 1u);
    EXPECT_EQ(ws.run.errorsRaised[0], "Calculation has 0 passes, please check Database calculations.");
    // Having no passes counts as an error itself, and the figure is still there after the listing
    // has been read again.
    EXPECT_EQ(ws.ui.Text("Errorscount1"), "1");
    EXPECT_TRUE(host.dialogsShown.empty());
}

TEST_F(AverageBatchTest, CancelOrAnEmptyNameKeepsTheAverageInTheTablesAndWritesNothing) {
    WriteSource("a.vrn", -20, -20, -20);
    WriteSource("b.vrn", -30, -30, -30);
    Choose("SourceCheck");
    for (int answer = 0; answer < 2; ++answer) {
        Run("MarkAll1_Click");
        if (answer == 0)
            host.CancelDialog();
        else
            host.AnswerDialog("");
        RunAverageBatch(ws, host, AverageKind::kSource);
        // The average is checked after both answers, so failing to save does not undo the
        // calculation.
        EXPECT_EQ(ws.spectrum.Text(100, kLeft, kBuffer), "-25");
    }
    EXPECT_EQ(ListedNames().size(), 2u);
    EXPECT_TRUE(ws.run.errorsRaised.empty());
}

TEST_F(AverageBatchTest, NamesThatAreNotPlainFileNamesAreRefused) {
    WriteSource("a.vrn", -20, -20, -20);
    // A readable file at the place the path name leads to. Were it averaged in, the result would
    // be (-20 - 90) / 2 = -55, so the -20 checked below shows that only a.vrn was used.
    WriteFile(ws.folders.program + "secret.vrn", AnalyzerFileText({}, -90, -90, -90));
    Choose("SourceCheck");
    Listing().Resize(3, Listing().Cols());
    Listing().SetText(2, 1, "../../secret.vrn");
    Run("MarkAll1_Click");
    host.AnswerDialog(Sources() + "avg.vrn");
    RunAverageBatch(ws, host, AverageKind::kSource);
    // The refused row is marked as an error and the batch goes on to average the remaining file,
    // so one bad name does not stop the run.
    EXPECT_EQ(Listing().Text(2, 7), "Error ");
    EXPECT_EQ(ws.spectrum.Text(100, kLeft, kBuffer), "-20");
    ASSERT_EQ(ws.run.errorsRaised.size(), 1u);
    EXPECT_NE(ws.run.errorsRaised[0].find("../../secret.vrn"), std::string::npos);
}

}  // namespace
}  // namespace vorn::testing
