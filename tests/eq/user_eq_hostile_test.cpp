// User EQ files cut at every line or holding numbers at the edges of the reading: a file is taken whole or
// not at all, and whatever layout it gives, the preset calculation and the charts stay finite.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "charts/refresh_charts.h"
#include "core/workspace.h"
#include "eq/comparison_fixture.h"
#include "eq/eq_final.h"
#include "eq/eq_layouts.h"
#include "eq/eq_suggestion.h"
#include "eq/plugin_preset.h"
#include "eq/user_eq_file.h"
#include "support/fake_host.h"
#include "support/hostile_inputs.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

// Starts each test with a filled frequency axis and the 31-band layout, the known state that a
// refused file must leave in place.
class UserEqHostileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ws.folders.program = folder.Path();
        testing::FillAxis(ws, host);
        SetCurrentLayout(ws, MakeFixedLayout(FixedLayout::kStandard31));
    }
    testing::TempFolder folder;
    Workspace ws;
    testing::FakeHost host;
};

TEST_F(UserEqHostileTest, AFileCutAtAnyLineIsTakenWholeOrNotAtAll) {
    Workspace writer;
    // The written layout has 50 bands against the 31 already loaded, so the count alone tells
    // whether a cut file was taken.
    SetCurrentLayout(writer, MakeFixedLayout(FixedLayout::kFirium50));
    const std::string whole = UserEqFileContent(writer);
    const std::string title = writer.ui.Text("PluginBandsLabel");
    for (const std::string& cut : testing::CutAtLines(whole)) {
        const bool taken = ReadUserEqFile(ws, host, folder.Write("cut.vue", cut));
        if (taken) {
            EXPECT_EQ(ws.eq.bandCount, 50) << ::testing::PrintToString(cut);
            // rfind with position 0 looks only at the start, so this is a "begins with" test; a
            // cut can leave the title shortened.
            EXPECT_EQ(title.rfind(ws.ui.Text("PluginBandsLabel"), 0), 0u) << "a prefix of the title";
            // Without this reset, a later refusal would be compared with the 50-band layout just
            // taken.
            SetCurrentLayout(ws, MakeFixedLayout(FixedLayout::kStandard31));
        } else {
            EXPECT_EQ(ws.eq.bandCount, 31) << ::testing::PrintToString(cut);
            EXPECT_EQ(ws.ui.Text("PluginBandsLabel"), "Standard 31 Band Graphic Equalizer");
            // The layout's own list counts from 0 and bandFreq from 1, so index 30 and index 31
            // are the same band.
            EXPECT_EQ(ws.eq.bandFreq[31], MakeFixedLayout(FixedLayout::kStandard31).freq[30]);
        }
    }
}

// Each edge number as the band count, and as every band frequency of a three-band file; then the whole
// preset calculation and every chart run on a loaded comparison.
TEST_F(UserEqHostileTest, EdgeNumbersGiveALayoutOrARefusalAndFiniteGains) {
    // One comparison serves all the numbers, since the loop changes only the layout; the curves
    // differ so that there is a suggestion to average.
    testing::PutComparison(
        ws, [](int row, int channel) { return testing::Shaped(row, channel, 0); },
        [](int row, int channel) { return testing::Shaped(row, channel, 3); });
    for (const std::string& number : testing::HostileNumberTexts()) {
        // The first file uses the number as the count, with two frequencies after it. The second
        // uses it for bands 1 and 2 and keeps 1000 in band 3.
        for (const std::string& content :
             {"VORN USER EQ PRESET V1.0\r\n" + number + "\r\n 100\r\n 1000\r\nT\r\nEND!\r\n",
              "VORN USER EQ PRESET V1.0\r\n 3\r\n" + number + "\r\n" + number + "\r\n 1000\r\nT\r\nEND!\r\n"}) {
            SetCurrentLayout(ws, MakeFixedLayout(FixedLayout::kStandard31));
            const bool taken = ReadUserEqFile(ws, host, folder.Write("edge.vue", content));
            EXPECT_GE(ws.eq.bandCount, 0) << number;
            // The count is also the upper index of the loop over the band arrays below, so it must
            // stay within their limit.
            EXPECT_LE(ws.eq.bandCount, EqState::kMaxBands) << number;
            if (!taken) {
                EXPECT_EQ(ws.eq.bandCount, 31) << number;
            }
            // The order matters: the EQ Final is made from the suggestion, the preset needs an EQ
            // Final, and the charts are drawn last from the new results.
            RecalcEqSuggestion(ws, host);
            CalcEqFinal(ws, host);
            CalcPluginPreset(ws, host);
            RefreshCharts(ws, host);
            // A count of 0 is allowed and simply skips this loop.
            for (int b = 1; b <= ws.eq.bandCount; ++b) {
                EXPECT_TRUE(std::isfinite(ws.eq.bandGainLeft[static_cast<size_t>(b)])) << number << " band " << b;
                EXPECT_TRUE(std::isfinite(ws.eq.bandFreq[static_cast<size_t>(b)])) << number << " band " << b;
            }
        }
    }
}

TEST_F(UserEqHostileTest, FilesAtHostilePathsAreWrittenAndReadBack) {
    SetCurrentLayout(ws, MakeFixedLayout(FixedLayout::kStandard15));
    for (const std::string& name : testing::HostileFileNames()) {
        const std::string path = folder.File(name + ".vue");
        // A failed write ends the test here, because reading back would then prove nothing.
        ASSERT_TRUE(WriteUserEqFile(ws, path)) << name;
        // The new workspace has no layout of its own, so the 15 bands can only come from the file
        // at that path.
        Workspace other;
        EXPECT_TRUE(ReadUserEqFile(other, host, path)) << name;
        EXPECT_EQ(other.eq.bandCount, 15) << name;
    }
}

}  // namespace
}  // namespace vorn
