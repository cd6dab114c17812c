/*
 * Plays whole program runs on a temporary folder to check what "VORN.ini" stores, what a later
 * start restores and which files are refused. ProgramRun does the start-up in its constructor, so
 * a file prepared by a test must be written before the run is created. Clicks then go through the
 * command map, SaveSettings writes the file, and a second run on the same folder shows what
 * survived. The option tests use the same runs to check how toggles, captions and the timer tick
 * act on each other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/command_map.h"
#include "core/options.h"
#include "core/program_folders.h"
#include "core/startup.h"
#include "core/startup_steps.h"
#include "core/timer_tick.h"
#include "core/workspace.h"
#include "support/fake_host.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

// Compared character for character with the message of the program, so its spelling has to stay as
// it is.
const std::string kResetMessage =
    "Analyzing Accuracy is now changed again to default, because you where using Test modes before saving / "
    "closing VORN.";

// One run of the program on a program folder: start-up, then what the user does.
struct ProgramRun {
    // The folders have to be resolved first, since creating them and starting up both work on
    // ws.folders.
    explicit ProgramRun(const std::string& home) {
        ws.folders = ResolveProgramFolders(home);
        CreateProgramFolders(ws.folders, nullptr);
        StartUp(ws, host);
    }
    // A toggle click as the window makes it: the value flips, then the handler runs.
    void Click(const std::string& toggle) {
        ws.ui.Value(toggle) = ws.ui.Checked(toggle) ? 0 : 1;
        // A failed ASSERT leaves only this function, not the calling test, and it compiles only in
        // a function that returns void.
        ASSERT_TRUE(commands.Run(toggle + "_Click", ws, host)) << toggle;
    }
    std::vector<int> Accuracy() {
        return {static_cast<int>(ws.ui.Value("ChunksFast1")), static_cast<int>(ws.ui.Value("ChunksFast2")),
                static_cast<int>(ws.ui.Value("ChunksFast3")), static_cast<int>(ws.ui.Value("ChunksFast4"))};
    }
    Workspace ws;
    testing::FakeHost host;
    CommandMap commands = BuildCommandMap();
};

TEST(SettingsFile, AccuracyChoiceAcrossARestart) {
    struct Case {
        const char* toggle;
        std::vector<int> restored;
        int baseStep;
        bool resetMessage;
    };
    // Only the fourth choice comes back as saved. The first two are test modes: the next start
    // replaces them with the third and its base step of 3, and tells the user so.
    const Case cases[] = {
        {"ChunksFast4", {0, 0, 0, 1}, 1, false},
        {"ChunksFast1", {0, 0, 1, 0}, 3, true},
        {"ChunksFast2", {0, 0, 1, 0}, 3, true},
    };
    for (const Case& c : cases) {
        testing::TempFolder home;
        {
            // The first run ends with this block, so nothing but the file in the folder can carry
            // the choice over to the second.
            ProgramRun first(home.Path());
            first.Click(c.toggle);
            SaveSettings(first.ws, first.host);
        }
        ProgramRun second(home.Path());
        EXPECT_EQ(second.Accuracy(), c.restored) << c.toggle;
        EXPECT_EQ(second.ws.settings.chunkBaseStep, c.baseStep) << c.toggle;
        EXPECT_EQ(second.host.messages,
                  c.resetMessage ? std::vector<std::string>{kResetMessage} : std::vector<std::string>{})
            << c.toggle;
        // The tick checks the accuracy toggles again, so a restored choice must also pass it
        // unchanged and without an error.
        TimerTick(second.ws, second.host);
        EXPECT_EQ(second.Accuracy(), c.restored) << c.toggle << " after a tick";
        EXPECT_TRUE(second.ws.run.errorLog.empty()) << c.toggle;
    }
}

TEST(SettingsFile, WritesTheTenLines) {
    testing::TempFolder home;
    ProgramRun run(home.Path());
    run.Click("ChunksFast4");
    run.Click("EQDSPpref");
    SaveSettings(run.ws, run.host);
    // The lines are the magic, the drive, the program folder, the four accuracy toggles and three
    // more options, each number between blanks. The two clicks show as the 1 on line seven and the
    // 0 on line ten.
    EXPECT_EQ(home.Read("VORN.ini"), "VORN INI FILE 1.1\r\n/\r\n" + run.ws.folders.program +
                                         "\r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n 1 \r\n 1 \r\n 0 \r\n");
    EXPECT_EQ(run.ws.ui.Text("Progress1"), "Saving VORN Defaults");
}

TEST(SettingsFile, ScaleOptionsSurviveARestartWithTheirCaptions) {
    testing::TempFolder home;
    {
        ProgramRun first(home.Path());
        first.Click("EQDSPpref");
        first.Click("EQFinalRef");
        SaveSettings(first.ws, first.host);
    }
    ProgramRun second(home.Path());
    // The ten lines hold values but no captions, so start-up has to derive each caption from the
    // restored value.
    EXPECT_EQ(second.ws.ui.Value("EQDSPpref"), 0);
    EXPECT_EQ(second.ws.ui.Text("EQDSPpref"), "Scale Full Spectrum");
    EXPECT_EQ(second.ws.ui.Value("EQFinalRef"), 0);
    EXPECT_EQ(second.ws.ui.Text("EQFinalRef"), "Free dB");
}

TEST(SettingsFile, UnusableFilesKeepTheDefaults) {
    struct Case {
        const char* name;
        std::string content;
        bool corruptMessage;
    };
    // Where these files have values, they differ from the defaults: the fourth accuracy is on
    // instead of the third. A file taken over only in part would therefore show. Only the empty
    // file brings up a message; the other two are passed over silently.
    const Case cases[] = {
        {"empty", "", true},
        {"other magic", "VORN INI FILE 1.0\r\n/\r\n/x/\r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n 1 \r\n 0 \r\n 0 \r\n",
         false},
        {"cut short", "VORN INI FILE 1.1\r\n/\r\n/x/\r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n", false},
    };
    for (const Case& c : cases) {
        testing::TempFolder home;
        const std::string path = home.Write("VORN.ini", c.content);
        ProgramRun run(home.Path());
        EXPECT_EQ(run.Accuracy(), (std::vector<int>{0, 0, 1, 0})) << c.name;
        EXPECT_EQ(run.ws.ui.Value("EQDSPpref"), 1) << c.name;
        EXPECT_EQ(run.ws.ui.Value("EQFinalRef"), 1) << c.name;
        EXPECT_EQ(run.ws.ui.Text("Dir3"), run.ws.folders.program) << c.name;
        if (c.corruptMessage) {
            // The same file is reported twice in different words: a message box calls it corrupt,
            // and the error for the caption calls it too short.
            EXPECT_EQ(run.host.messages,
                      std::vector<std::string>{path + "  File is corrupt and unreadable."});
            EXPECT_EQ(run.ws.run.errorMessage, path + "  File Length is to short.");
        } else {
            EXPECT_TRUE(run.host.messages.empty()) << c.name;
        }
    }
}

TEST(SettingsFile, AFolderLineWithACommaDoesNotShiftTheValues) {
    testing::TempFolder home;
    // The folder has to be read as a whole line. Split at the comma, its second half would be
    // taken for the first accuracy value and move every later value down by one.
    home.Write("VORN.ini",
               "VORN INI FILE 1.1\r\n/\r\n/home/ann/Mixes, old/\r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n 1 \r\n "
               "1 \r\n 0 \r\n");
    ProgramRun run(home.Path());
    EXPECT_EQ(run.Accuracy(), (std::vector<int>{0, 0, 0, 1}));
    EXPECT_EQ(run.ws.ui.Value("EQDSPpref"), 0);
    // The folder shown is that of the running program, not the one stored in the file.
    EXPECT_EQ(run.ws.ui.Text("Dir3"), run.ws.folders.program);
}

TEST(SettingsFile, MissingFileIsNotAnError) {
    testing::TempFolder home;
    ProgramRun run(home.Path());
    EXPECT_TRUE(run.ws.run.errorsRaised.empty());
    EXPECT_TRUE(run.host.messages.empty());
    EXPECT_EQ(run.ws.ui.Text("VORNsettingsloaded"), "Loaded.");
    EXPECT_EQ(run.ws.ui.Text("Drive3"), "/");
    EXPECT_EQ(run.ws.ui.Text("Dir3"), run.ws.folders.program);
    bool logged = false;
    // Each entry begins with the date and time, so the search looks for its end only.
    for (const std::string& entry : run.ws.run.programLog)
        logged = logged || entry.find("\tProgram Defaults Loaded.\r\n") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST(Options, AccuracyTogglesAreReCheckedByTheTimer) {
    struct Case {
        std::vector<const char*> clicks;
        std::vector<int> afterTick;
        int baseStep;
        std::string error;
    };
    const std::string fastError =
        "(Fast But inaccurate Analyzing = ON!)   Please use 'Best and Slowest' or 'Good and Slow' as "
        "default.";
    const std::string averageError =
        "(Average Analyzing = ON!)   Please use 'Best and Slowest' or 'Good and Slow' as default.";
    // Clicking a toggle that is already on flips it off, yet after the tick it is on again. The
    // third starts switched on, so one click is enough there. For the two inaccurate modes this
    // also leaves an error message, while the two recommended ones stay silent.
    const Case cases[] = {
        {{"ChunksFast3"}, {0, 0, 1, 0}, 3, ""},
        {{"ChunksFast4"}, {0, 0, 0, 1}, 1, ""},
        {{"ChunksFast4", "ChunksFast4"}, {0, 0, 0, 1}, 1, ""},
        {{"ChunksFast1"}, {1, 0, 0, 0}, 100, ""},
        {{"ChunksFast1", "ChunksFast1"}, {1, 0, 0, 0}, 100, fastError},
        {{"ChunksFast2", "ChunksFast2"}, {0, 1, 0, 0}, 10, averageError},
    };
    for (const Case& c : cases) {
        testing::TempFolder home;
        ProgramRun run(home.Path());
        for (const char* toggle : c.clicks) run.Click(toggle);
        TimerTick(run.ws, run.host);
        EXPECT_EQ(run.Accuracy(), c.afterTick) << c.clicks.back() << " x" << c.clicks.size();
        EXPECT_EQ(run.ws.settings.chunkBaseStep, c.baseStep) << c.clicks.back();
        EXPECT_EQ(run.ws.run.errorMessage, c.error) << c.clicks.back();
    }
}

TEST(Options, PairedTogglesAndCaptions) {
    testing::TempFolder home;
    ProgramRun run(home.Path());
    // These two are opposites, and switching one flips the other. The deviation pair below is
    // looser: switching one on clears the other, but switching it off again does not bring the
    // other back.
    run.Click("AutoSlider");
    EXPECT_EQ(run.ws.ui.Value("AutoSlider"), 0);
    EXPECT_EQ(run.ws.ui.Value("Autoslider1"), 1);
    run.Click("AutoSlider");
    EXPECT_EQ(run.ws.ui.Value("Autoslider1"), 0);
    run.Click("AutoDiviation1");
    EXPECT_EQ(run.ws.ui.Value("AutoDiviation"), 0);
    run.Click("AutoDiviation1");
    EXPECT_EQ(run.ws.ui.Value("AutoDiviation"), 0) << "both deviation toggles may be off";
    EXPECT_EQ(run.ws.ui.Text("EQDSPpref"), "Scale Max 100 dB (Default)");
    run.Click("EQDSPpref");
    run.Click("EQDSPpref");
    // Two clicks restore the value but not the first caption: "(Default)" stands only until the
    // toggle is first used.
    EXPECT_EQ(run.ws.ui.Text("EQDSPpref"), "Scale Max 100 dB (Recommended)");
    // Set directly, because Click would turn the slider's value into 0 or 1.
    run.ws.ui.Value("Slider2") = 250;
    run.commands.Run("Slider2_Click", run.ws, run.host);
    EXPECT_EQ(run.ws.ui.Text("AVEChunkdivider"), "250");
}

TEST(Options, ProgramDirectoryListsTheSettingsFiles) {
    testing::TempFolder home;
    // The files must exist before the command lists the folder. The ending is matched in either
    // case, so "other.INI" appears and the sound file does not.
    home.Write("VORN.ini", "");
    home.Write("other.INI", "x");
    home.Write("song.wav", "x");
    ProgramRun run(home.Path());
    // Points the folder elsewhere first, so that the command has something to put back.
    run.ws.ui.Text("Dir3") = "/";
    run.commands.Run("ComDefpathOption1_Click", run.ws, run.host);
    EXPECT_EQ(run.ws.ui.Text("Dir3"), run.ws.folders.program);
    const Grid& list = run.ws.ui.GridOf("File3");
    ASSERT_EQ(list.Rows(), 2);
    EXPECT_EQ(list.Text(0, 0), "VORN.ini");
    EXPECT_EQ(list.Text(1, 0), "other.INI");
    EXPECT_EQ(run.ws.ui.Text("Drive2"), run.ws.ui.Text("Drive3"));
}

}  // namespace
}  // namespace vorn
