// Multiband presets cut at every line or holding numbers at the edges of the reading: the four boxes take
// four values or none, and the multiband figures, the EQ Final and every chart stay finite with them.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "charts/refresh_charts.h"
#include "core/number_text.h"
#include "core/workspace.h"
#include "dynamics/multiband_preset_file.h"
#include "eq/comparison_fixture.h"
#include "eq/eq_final.h"
#include "eq/eq_suggestion.h"
#include "support/fake_host.h"
#include "support/hostile_inputs.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

// Same order as the value lines of the file; the edge number test relies on that when it replaces
// one line at a time.
constexpr const char* kBoxes[] = {"Multiband1", "Multiband2", "Multiband3", "Qmulti"};

// Keeps one workspace and one host through all the loads of a test, so boxes and errors left by
// one load are still there at the next.
class MultibandHostileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ws.folders.program = folder.Path();
        // The frequency axis must be filled before the equalization and the charts can work on the
        // spectrum.
        testing::FillAxis(ws, host);
    }
    std::string Boxes() {
        std::string text;
        for (const char* box : kBoxes) text += ws.ui.Text(box) + "|";
        return text;
    }
    // Writes over the same preset.vmp on each call, then sends it through the real load click, so
    // the content passes the same checks as a user's file.
    void Load(const std::string& content) {
        host.AnswerDialog(folder.Write("preset.vmp", content));
        ComLoadMulti1_Click(ws, host);
    }
    testing::TempFolder folder;
    Workspace ws;
    testing::FakeHost host;
};

TEST_F(MultibandHostileTest, AFileCutAtAnyLineSetsAllFourBoxesOrNone) {
    ws.ui.Text("Multiband1") = "80.5";
    ws.ui.Text("Qmulti") = "12";
    const std::string whole = MultibandPresetText(ws);
    // Taken before the boxes are overwritten, for the comparison with the uncut file at the end.
    const std::string saved = Boxes();
    for (const std::string& cut : testing::CutAtLines(whole)) {
        // A load puts numbers in the boxes, so a remaining "old" shows that a box was not set.
        for (const char* box : kBoxes) ws.ui.Text(box) = "old";
        Load(cut);
        const std::string boxes = Boxes();
        // With 12 in the last box its line is " 12" and a line break, five characters before END!,
        // so the limit of eight reaches just into the line above.
        if (boxes != "old|old|old|old|") {
            // Only a cut inside the last value line or after it gives values, and all four of them.
            EXPECT_GE(cut.size(), whole.find("END!") - 8) << ::testing::PrintToString(cut);
            for (const char* box : kBoxes) EXPECT_NE(ws.ui.Text(box), "old") << ::testing::PrintToString(cut);
        }
    }
    Load(whole);
    EXPECT_EQ(Boxes(), saved);
}

TEST_F(MultibandHostileTest, EdgeNumbersGiveFiniteBoxesFiguresAndCharts) {
    testing::PutComparison(
        ws, [](int row, int channel) { return testing::Shaped(row, channel, 0); },
        [](int row, int channel) { return testing::Shaped(row, channel, 3); });
    // The order matters: the final curve is calculated from the suggestion, and the suggestion
    // needs the captions and levels put in above.
    RecalcEqSuggestion(ws, host);
    CalcEqFinal(ws, host);
    for (const std::string& number : testing::HostileNumberTexts()) {
        // The number takes each of the four value lines in turn while the other three keep
        // ordinary values, so a failure points to one box.
        for (int line = 0; line < 4; ++line) {
            std::string content = std::string(kMultibandPresetMagic) + "\r\n";
            const char* defaults[] = {" 120", " 2000", " 10000", " 20000"};
            for (int i = 0; i < 4; ++i) content += (i == line ? number : std::string(defaults[i])) + "\r\n";
            Load(content + "END!\r\n");
            for (const char* box : kBoxes) {
                EXPECT_TRUE(std::isfinite(Val(ws.ui.Text(box)))) << number;
                EXPECT_NE(ws.ui.Text(box), "") << number;
            }
            CalcEqFinal(ws, host);  // "Render Again": the Q factor acts on the Multi columns
            RefreshCharts(ws, host);
            // Steps of 111 sample ten rows from 1 to 1000, including both ends.
            for (int row = 1; row <= 1000; row += 111)
                EXPECT_TRUE(std::isfinite(ws.spectrum.Value(row, kLeft, kMulti))) << number << " row " << row;
        }
    }
}

TEST_F(MultibandHostileTest, PresetsAtHostilePathsAreSavedAndLoadedBack) {
    ws.ui.Text("Multiband2") = "2500";
    for (const std::string& name : testing::HostileFileNames()) {
        const std::string path = folder.File(name + ".vmp");
        host.AnswerDialog(path);
        ComSaveMultiband_Click(ws, host);
        // Changed between save and load, so 2500 can only return from the file.
        ws.ui.Text("Multiband2") = "1";
        host.AnswerDialog(path);
        ComLoadMulti1_Click(ws, host);
        EXPECT_EQ(ws.ui.Text("Multiband2"), "2500") << name;
    }
    // Checked once after the loop, so an error raised for one of the names is still listed here.
    EXPECT_TRUE(ws.run.errorsRaised.empty()) << ::testing::PrintToString(ws.run.errorsRaised);
}

}  // namespace
}  // namespace vorn
