/*
 * Checks that the two load buttons act on the selected row of the listing. What a button does
 * depends on the mode: in the Audio mode the second one analyzes a WAV file, in the other modes it
 * loads a reference. The file's path is the mode's folder plus the name in column 1, so the tests
 * change the folder, the row or that cell and look at the labels and raised errors.
 */
#include <gtest/gtest.h>

#include "database/database_fixture.h"

namespace vorn::testing {
namespace {

using ListingLoadsTest = DatabaseTest;

TEST_F(ListingLoadsTest, TheLoadButtonsLoadTheSelectedFileOfTheListing) {
    WriteFile(Sources() + "mix.vrn", AnalyzerFileText({}, -20, -20, -20));
    WriteFile(References() + "@master.vrn", AnalyzerFileText({}, -10, -10, -10));
    Choose("SourceCheck");
    Run("loadin1_Click");
    EXPECT_EQ(ws.ui.Text("Chart1Label"), "Source : mix.vrn");
    EXPECT_EQ(ws.spectrum.Text(500, kLeft, kSource), "-20");
    Choose("ReferenceCheck");
    EXPECT_EQ(ws.ui.Text("loadin2"), "Load Reference (@master.vrn)");
    Run("loadin2_Click");
    EXPECT_EQ(ws.ui.Text("Chart2Label"), "Reference : @master.vrn");
    // The suggestion is computed once both are loaded (a level offset alone suggests no EQ).
    EXPECT_EQ(ws.spectrum.Text(500, kLeft, kEQS), " 0");
    EXPECT_EQ(Listing().Text(1, 0), ">1<");
    EXPECT_TRUE(ws.run.errorsRaised.empty()) << ws.run.errorMessage;
}

TEST_F(ListingLoadsTest, ASelectedRowBeyondTheListingLoadsTheLastRow) {
    WriteFile(Sources() + "a.vrn", AnalyzerFileText({}, -20, -20, -20));
    Choose("SourceCheck");
    // Only one file is listed, so the stored row 7 is brought back to row 1 when the button is
    // used.
    ws.database.sourceRow = 7;
    Run("loadin1_Click");
    EXPECT_EQ(ws.ui.Text("Chart1Label"), "Source : a.vrn");
}

TEST_F(ListingLoadsTest, PathNamesAndEmptyListingsAreRefused) {
    WriteFile(ws.folders.program + "outside.vrn", AnalyzerFileText({}, -20, -20, -20));
    Choose("SourceCheck");
    // The cell is changed after the mode is chosen, because listing the folder again would
    // overwrite it.
    Listing().SetText(1, 1, "../../outside.vrn");
    Run("loadin1_Click");
    EXPECT_EQ(ws.ui.Text("Chart1Label"), "Source not Loaded");
    ASSERT_EQ(ws.run.errorsRaised.size(), 1u);
    EXPECT_EQ(ws.run.errorsRaised[0], "Error loading Source : " + Sources() + "../../outside.vrn");
    Listing().SetText(1, 1, "");
    Run("loadin2_Click");
    // With an empty name the message ends after the folder. It names the Sources folder, since
    // that mode is still on although the second button loads a reference.
    EXPECT_EQ(ws.run.errorsRaised.back(), "Error loading Reference : " + Sources());
    Choose("AudioCheck");
    Run("loadin2_Click");
    EXPECT_EQ(ws.run.errorsRaised.back(), "Error analyzing : " + Music());
}

TEST_F(ListingLoadsTest, AnalyzeSelectedAudioImportsTheSelectedWav) {
    WriteFile(Music() + "song.wav", ToneWavBytes(30000));
    Choose("AudioCheck");
    EXPECT_EQ(ws.ui.Text("loadin2"), "Analyze (song.wav)");
    // The import asks where to save its result, so the answer must be ready before the button
    // runs.
    host.AnswerDialog(Music() + "song.vrn");
    Run("loadin2_Click");
    EXPECT_TRUE(std::filesystem::exists(Music() + "song.vrn"));
}

}  // namespace
}  // namespace vorn::testing
