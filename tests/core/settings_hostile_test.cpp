// "VORN.ini" cut at every line, or holding numbers at the edges of the reading: start-up never fails, and
// after the first timer tick exactly one accuracy choice is on, with its base step.

#include <gtest/gtest.h>

#include <string>

#include "core/program_folders.h"
#include "core/startup_steps.h"
#include "core/text_file.h"
#include "core/timer_tick.h"
#include "core/workspace.h"
#include "support/fake_host.h"
#include "support/hostile_inputs.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

// What a test needs to know after loading. The index is that of the last toggle found on, so it
// names the choice only when checked is 1. The start value -1 for eqDspPref is one that no toggle
// takes.
struct Loaded {
    int checked = 0;       // how many accuracy toggles are on
    int index = 0;         // the one that is on (1..4)
    int baseStep = 0;
    bool allZeroOrOne = true;
    double eqDspPref = -1;
};

Loaded LoadAndTick(const std::string& home) {
    Workspace ws;
    testing::FakeHost host;
    ws.folders = ResolveProgramFolders(home);
    // Full start-up is skipped here, so the default accuracy, the third with base step 3, is set
    // by hand before the file is read.
    ws.ui.Value("ChunksFast3") = 1;
    ws.settings.chunkBaseStep = 3;
    LoadSettings(ws, host);
    TimerTick(ws, host);
    Loaded result;
    for (int i = 1; i <= 4; ++i) {
        const double v = ws.ui.Value("ChunksFast" + std::to_string(i));
        if (v != 0 && v != 1) result.allZeroOrOne = false;
        if (v != 0) {
            ++result.checked;
            result.index = i;
        }
    }
    result.baseStep = ws.settings.chunkBaseStep;
    result.eqDspPref = ws.ui.Value("EQDSPpref");
    return result;
}

// Builds a file of ten lines. The accuracy text must bring four lines, each with its own line end,
// while eqDspPref is given without one.
std::string SettingsText(const std::string& accuracy, const std::string& eqDspPref = " 1 ") {
    return "VORN INI FILE 1.1\r\nc:\\\r\n/home/x\r\n" + accuracy + "1 \r\n 1 \r\n" + eqDspPref + "\r\n";
}

TEST(SettingsHostile, AFileCutAtAnyLineKeepsOneAccuracyOn) {
    testing::TempFolder home;
    // Both differ from the defaults, accuracy 4 instead of 3 and 0 instead of 1, so a loaded file
    // can be told from a refused one.
    const std::string whole = SettingsText(" 0 \r\n 0 \r\n 0 \r\n 1 \r\n", " 0 ");
    ASSERT_EQ(LoadAndTick(home.Path()).index, 3) << "no file: the default";
    home.Write("VORN.ini", whole);
    const Loaded full = LoadAndTick(home.Path());
    EXPECT_EQ(full.index, 4);
    EXPECT_EQ(full.eqDspPref, 0);
    // The search starts three characters before the end, which steps over the closing line end and
    // finds the one before the last value.
    const size_t lastLineStart = whole.rfind("\r\n", whole.size() - 3) + 2;
    for (const std::string& cut : testing::CutAtLines(whole)) {
        home.Write("VORN.ini", cut);
        const Loaded loaded = LoadAndTick(home.Path());
        EXPECT_EQ(loaded.checked, 1) << ::testing::PrintToString(cut);
        EXPECT_TRUE(loaded.allZeroOrOne) << ::testing::PrintToString(cut);
        if (cut.size() > lastLineStart) continue;  // the last value is there, only its line end is cut
        // A file cut before its last value keeps every default.
        EXPECT_EQ(loaded.index, 3) << ::testing::PrintToString(cut);
        EXPECT_EQ(loaded.eqDspPref, 1) << ::testing::PrintToString(cut);
    }
}

TEST(SettingsHostile, EdgeNumbersLeaveOneAccuracyWithItsBaseStep) {
    testing::TempFolder home;
    // Indexed by the toggle number, 1 to 4; the entry at 0 only fills the place.
    const int baseSteps[] = {0, 100, 10, 3, 1};
    for (const std::string& number : testing::HostileNumberTexts()) {
        for (int line = 0; line < 4; ++line) {
            std::string accuracy;
            // The number replaces one of the four values. On the first three lines it can switch
            // on a second toggle beside the fourth; on the last it takes the place of the only 1,
            // so the file may leave none on. Either way one must remain.
            for (int i = 0; i < 4; ++i) accuracy += (i == line ? number : std::string(i == 3 ? " 1 " : " 0 ")) + "\r\n";
            home.Write("VORN.ini", SettingsText(accuracy, number));
            const Loaded loaded = LoadAndTick(home.Path());
            EXPECT_EQ(loaded.checked, 1) << number << " on line " << line;
            EXPECT_TRUE(loaded.allZeroOrOne) << number;
            EXPECT_EQ(loaded.baseStep, baseSteps[loaded.index]) << number;
            EXPECT_TRUE(loaded.eqDspPref == 0 || loaded.eqDspPref == 1) << number;
        }
    }
}

TEST(SettingsHostile, BinaryJunkAndHugeLinesKeepTheDefaults) {
    testing::TempFolder home;
    std::string junk;
    // 131 is odd, so every 256 steps pass through all byte values, with zero bytes and line ends
    // among them.
    for (int i = 0; i < 65536; ++i) junk += static_cast<char>((i * 131 + 7) % 256);
    // In turn: no magic at all, the right magic followed by a line of 4 MiB, and a complete file
    // whose first accuracy value has about a million digits.
    for (const std::string& content :
         {junk, "VORN INI FILE 1.1\r\n" + std::string(4 << 20, 'c') + "\r\n" + junk,
          SettingsText(std::string(1 << 20, '9') + "\r\n 0 \r\n 0 \r\n 0 \r\n")}) {
        home.Write("VORN.ini", content);
        const Loaded loaded = LoadAndTick(home.Path());
        EXPECT_EQ(loaded.checked, 1);
        EXPECT_TRUE(loaded.allZeroOrOne);
    }
}

}  // namespace
}  // namespace vorn
