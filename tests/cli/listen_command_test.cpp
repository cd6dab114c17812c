// `vorn listen`: its refusals of bad options and unreadable files, and its message when no sound server
// answers.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "playback/slot_loudness.h"
#include "support/audio_maker.h"
#include "support/music_maker.h"
#include "support/run_vorn.h"
#include "support/temp_folder.h"

extern char** environ;

namespace vorn {
namespace {

using testing::MusicTrack;
using testing::TempFolder;
using testing::TrackStyle;

constexpr int kRate = 48000;

TEST(ListenCommand, RefusesUnreadableFilesAndBadOptions) {
    TempFolder folder;
    folder.Write("noise.wav", "not audio at all");
    struct Case {
        std::string args;
        int status;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"listen " + folder.File("missing.wav"), 1, "vorn listen: cannot read " + folder.File("missing.wav")},
        {"listen " + folder.File("noise.wav"), 1, "vorn listen: cannot read " + folder.File("noise.wav")},
        {"listen", 2, "vorn listen: needs a MIX audio file"},
        {"listen a.wav --slot 3", 2, "vorn listen: --slot 3, but there are 1 files"},
        {"listen a.wav --start -1", 2, "vorn listen: --start needs seconds (0 or more), not '-1'"},
        {"listen a.wav --as-is --play-as Spotify", 2,
         "vorn listen: --as-is and --play-as exclude each other"},
        {"listen a.wav --play-as Nowhere", 2, "vorn listen: no service 'Nowhere'; the services: \"Spotify\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const testing::VornRun run = testing::RunVorn(folder, c.args + " </dev/null");
        EXPECT_EQ(testing::ExitStatus(run), c.status);
        EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
    }
}

TEST(ListenCommand, SaysSoWhenThereIsNoOutputDevice) {
    TempFolder folder;
    ASSERT_TRUE(testing::WriteAudio(folder.File("mix.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, kRate, 2,
                                    MusicTrack(TrackStyle{}, 1, kRate)));
    // A server address where nothing answers, and no runtime folder to find another.
    const std::string command =
        "env PULSE_SERVER=unix:" + folder.File("none") + " XDG_RUNTIME_DIR=" + folder.Path() +
        " PIPEWIRE_RUNTIME_DIR=" + folder.Path() + " " + VORN_BINARY + " --home " + folder.File("home") +
        " listen " + folder.File("mix.wav") + " --length 1 </dev/null 2>" + folder.File("err.txt");
    const int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(folder.Read("err.txt").find("vorn listen: no output device"), std::string::npos)
        << folder.Read("err.txt");
}

}  // namespace
}  // namespace vorn
