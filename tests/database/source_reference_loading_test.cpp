/*
 * Drives the loading of a source and a reference file through the menu commands and through the
 * grid, and checks the labels, tables and errors left in the workspace. A fixture writes one file
 * of each kind, and a fake host answers the file dialog. Once both files are loaded, the source is
 * levelled to the reference and the EQ suggestion is worked out from what remains. A refused or
 * cancelled load must leave the earlier state standing.
 */
#include "database/source_reference_loading.h"

#include <gtest/gtest.h>

#include "core/command_map.h"
#include "eq/comparison_files.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

class LoadingTest : public ::testing::Test {
  protected:
    // Folders and interface texts are set before InitScales runs. The two files differ by 3 dB in
    // their spectrum, and their signal values lie on either side of the -100 limit: -250 and
    // -99.5.
    void SetUp() override {
        ws.folders.program = folder.Path();
        ws.folders.sources = folder.Path();
        ws.folders.references = folder.Path();
        ws.ui.Text("Dir2") = folder.Path();
        ws.ui.Text("QFinal") = " 9";
        InitScales(ws, host);
        source = testing::WriteComparisonFile(folder.File("mix.vrn"),
                                              {[](int, int) { return -30.0; }, -250, "Ann"});
        reference =
            testing::WriteComparisonFile(folder.File("master.vrn"), {[](int, int) { return -27.0; }, -99.5});
    }
    void Run(const std::string& command, const std::string& answer) {
        // The answer has to be queued before the command runs, because the command opens the
        // dialog and takes it at once.
        host.AnswerDialog(answer);
        ASSERT_TRUE(commands.Run(command, ws, host));
    }
    testing::TempFolder folder;
    Workspace ws;
    testing::FakeHost host;
    CommandMap commands = BuildCommandMap();
    std::string source, reference;
};

TEST_F(LoadingTest, LoadingBothRunsTheWholeComparison) {
    Run("File|Load Source", source);
    EXPECT_EQ(ws.ui.Text("Chart1Label"), "Source : " + source);
    EXPECT_EQ(ws.bufferInfo.At(kSource, kInfoArtist), "Ann");
    // Signal values below -100 are clamped in Buffer and Source; -99.5 stays.
    EXPECT_EQ(ws.signals.Text(500, kRmsLeft, kSignalSource), "-100");
    EXPECT_EQ(ws.signals.Text(500, kRmsLeft, kSignalBuffer), "-100");
    // Without a reference the suggestion is left alone.
    EXPECT_EQ(ws.spectrum.Text(500, kLeft, kEQS), "");
    EXPECT_EQ(ws.ui.Text("Chart8label"), "EQ Suggestion not Loaded");

    Run("File|Load Reference", reference);
    EXPECT_EQ(ws.signals.Text(500, kBbRight, kSignalRef), "-99.5");
    EXPECT_EQ(ws.ui.Text("Chart2Label"), "Reference : " + reference);
    EXPECT_EQ(ws.ui.Text("DiviationSR1"), "0");
    EXPECT_EQ(ws.ui.Text("DFG"), " 3");
    // The source was -30 and has been raised by the 3 dB difference to the reference, so nothing
    // is left for the suggestion on the next line to correct.
    EXPECT_EQ(ws.spectrum.Text(500, kLeft, kSource), "-27");
    EXPECT_EQ(ws.spectrum.Text(500, kLeft, kEQS), " 0");
    EXPECT_EQ(ws.ui.Text("Chart7label"), "EQ Final : Parametric Equalizer");
    EXPECT_EQ(ws.ui.Text("Chart9Label"), "Multiband :   Source : " + source + "    Reference : " + reference);
    EXPECT_EQ(host.dialogsShown.at(0).filter, "All Files (*.vrn)|*.vrn|");
    EXPECT_TRUE(host.dialogsShown.at(0).mustExist);
}

TEST_F(LoadingTest, ARefusedFileChangesNothing) {
    Run("File|Load Source", source);
    Run("File|Load Reference", reference);
    const std::string eqs = ws.spectrum.Text(500, kLeft, kEQS);
    // Four ways to be refused: an empty file, a wrong first line, a name that was not written, and
    // a file that ends after its second line.
    for (const std::string& bad :
         {folder.Write("empty.vrn", ""), folder.Write("other.vrn", "SOMETHING ELSE\r\n"),
          folder.File("x.VRN"), folder.Write("cut.vrn", "VORN ANALYZER FILE 1.2\r\nname\r\n")}) {
        Run("File|Load Source", bad);
        EXPECT_EQ(ws.ui.Text("Chart1Label"), "Source : " + source) << bad;
        // The value -27 is the source after levelling, so a refused file must not bring back or
        // overwrite the table.
        EXPECT_EQ(ws.spectrum.Text(500, kLeft, kSource), "-27") << bad;
        EXPECT_EQ(ws.spectrum.Text(500, kLeft, kEQS), eqs);
    }
    // One error for each of the four refused files; the two good loads before them raised none.
    EXPECT_EQ(ws.run.errorsRaised.size(), 4u);
}

TEST_F(LoadingTest, CancelledDialogEndsSilently) {
    host.CancelDialog();
    commands.Run("File|Load Source", ws, host);
    EXPECT_EQ(ws.ui.Text("Chart1Label"), "Source not Loaded");
    EXPECT_TRUE(ws.run.errorsRaised.empty());
}

TEST_F(LoadingTest, GridLoadsTakeTheListedFolder) {
    // The grid passes a bare name, which is looked up in the listed folder. The label shows that
    // name, where the dialog's label shows the full path.
    LoadSourceFromGrid(ws, host, "mix.vrn");
    EXPECT_EQ(ws.ui.Text("Chart1Label"), "Source : mix.vrn");
    LoadReferenceFromGrid(ws, host, "master.vrn", true);
    EXPECT_EQ(ws.ui.Text("Chart2Label"), "Reference : master.vrn");
    EXPECT_EQ(ws.bufferInfo.At(kRef, kInfoFileName), "master.vrn");
    EXPECT_EQ(ws.currentPath, "master.vrn");
    EXPECT_EQ(ws.ui.Text("Chart3label"), "EQ Suggestion : Loaded");

    // With an empty name the path comes down to the folder itself, which cannot be loaded, and the
    // message shows it.
    LoadSourceFromGrid(ws, host, "");
    EXPECT_EQ(ws.run.errorMessage, "Error loading Source : " + folder.Path());
    LoadReferenceFromGrid(ws, host, "gone.vrn", false);
    EXPECT_EQ(ws.run.errorMessage, "Error loading Reference : " + folder.File("gone.vrn"));
    // The label still names the reference loaded before the failure.
    EXPECT_EQ(ws.ui.Text("Chart2Label"), "Reference : master.vrn");
}

}  // namespace
}  // namespace vorn
