/*
 * Checks the text file that the directory printout command writes from the current listing. Each
 * test sets the dialog's answer before running the command, because the dialog is answered while
 * the command runs. The file is compared as a whole, so line ends, tabs and the closing count are
 * all fixed by these tests.
 */
#include <gtest/gtest.h>

#include "database/database_fixture.h"

namespace vorn::testing {
namespace {

using DirectoryPrintoutTest = DatabaseTest;

TEST_F(DirectoryPrintoutTest, AudioModeWritesOneTabSeparatedLinePerFile) {
    WriteFile(Music() + "a\"b.wav", WavHeaderBytes(2, 16, 44100));
    Choose("AudioCheck");
    Run("Command5_Click");
    // The date depends on when the file was written, so the expected line takes it from the
    // listing.
    const std::string date = Listing().Text(1, 6);
    const std::string out = temp.File("dir.txt");
    host.AnswerDialog(out);
    Run("Database|Save Database Directory as textdocument");
    ASSERT_EQ(host.dialogsShown.size(), 1u);
    EXPECT_EQ(host.dialogsShown[0].filter, "Text Document (*.txt)|*.txt|");
    EXPECT_EQ(host.dialogsShown[0].startFolder, Music());
    // The quote in the file name is printed as a space, and each field, the mark included, is
    // followed by a tab.
    EXPECT_EQ(temp.Read("dir.txt"), "\r\nVORN Ostrevanic - Printout - (*.vrn files from " + Music() +
                                        ")\r\n\r\n\r\na b.wav\t44\tStereo\t16\t44100\t" + date +
                                        "\tC1\t\r\n\r\nFiles : 1\r\n\r\n");
}

TEST_F(DirectoryPrintoutTest, ReferenceModeWritesABlockPerFileAndAnEmptyFolderCountsOne) {
    AnalyzerTexts texts;
    texts.info = "bright \"master\"";
    WriteFile(References() + "@r.vrn", AnalyzerFileText(texts, -20, -20, -20));
    Choose("ReferenceCheck");
    host.AnswerDialog(temp.File("ref.txt"));
    Run("Database|Save Database Directory as textdocument");
    // Each of the two quotes becomes a space, which gives two spaces before "master" and one after
    // it.
    EXPECT_EQ(temp.Read("ref.txt"), "\r\nVORN Ostrevanic - Printout - \r\n\r\nDirectory : " + References() +
                                        "\r\n\r\n\r\n1\r\n@r.vrn\r\nbright  master " +
                                        "\r\n\r\n\r\nFiles : 1\r\n\r\n");

    Choose("SourceCheck");
    host.AnswerDialog(temp.File("empty.txt"));
    Run("Database|Save Database Directory as textdocument");
    // The blank row of an empty listing is printed like a file: eight pairs of space and tab for
    // columns 1 to 8, and a count of 1.
    EXPECT_EQ(temp.Read("empty.txt"), "\r\nVORN Ostrevanic - Printout - (*.vrn files from " + Sources() +
                                          ")\r\n\r\n\r\n \t \t \t \t \t \t \t \t\r\n\r\nFiles : 1\r\n\r\n");
}

TEST_F(DirectoryPrintoutTest, CancelWritesNothingAndADialogFailureIsShown) {
    host.CancelDialog();
    Run("Database|Save Database Directory as textdocument");
    host.FailDialog(5, "Access denied");
    Run("Database|Save Database Directory as textdocument");
    // One message after both runs shows that cancelling stays silent and only the failure is
    // reported.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], "Error 5 selecting file.\r\nAccess denied");
    EXPECT_TRUE(ws.run.errorsRaised.empty());
}

}  // namespace
}  // namespace vorn::testing
