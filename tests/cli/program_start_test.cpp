// The MP3 decoder is started with its arguments as a list, never through a shell: file names holding
// shell syntax reach the decoder as they are, and nothing else runs.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "analysis/mp3_tools.h"
#include "cli/cli_host.h"
#include "core/program_folders.h"
#include "core/workspace.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

// Runs `body` with the working folder set to `folder`, so that anything a shell would create lands there.
template <typename Body>
void InFolder(const std::string& folder, Body body) {
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    body();
    fs::current_path(before);
}

TEST(ProgramStart, FileNamesWithShellSyntaxReachTheDecoderAsTheyAreAndNothingElseRuns) {
    testing::TempFolder temp;
    Workspace ws;
    ws.folders = ResolveProgramFolders(temp.Path() + "home");
    ASSERT_TRUE(CreateProgramFolders(ws.folders, nullptr));
    // A stand-in decoder that records each argument it gets between two markers.
    const std::string record = temp.File("arguments.txt");
    const std::string decoder = ws.folders.lame + "lame";
    {
        std::ofstream script(decoder);
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '<%s>\\n' \"$a\"; done > '" << record << "'\n";
    }
    fs::permissions(decoder, fs::perms::owner_all);

    const std::string mp3 = temp.Path() + "a; touch pwned $(touch pwned2) `touch pwned3` | x & \"q\" 'r'.mp3";
    const std::string wav = temp.Path() + "out\nline;$HOME.wav";
    InFolder(temp.Path(), [&] {
        CliHost host;
        host.QueueDialogAnswer(mp3);
        host.QueueDialogAnswer(wav);
        DecodeMp3(ws, host);
    });  // the host waits for the decoder when it ends

    EXPECT_TRUE(ws.run.errorsRaised.empty());
    std::ifstream in(record);
    std::stringstream recorded;
    recorded << in.rdbuf();
    EXPECT_EQ(recorded.str(), "<--decode>\n<" + mp3 + ">\n<" + wav + ">\n");
    for (const char* name : {"pwned", "pwned2", "pwned3", "x"}) {
        EXPECT_FALSE(fs::exists(temp.File(name))) << name;
        EXPECT_FALSE(fs::exists(ws.folders.lame + name)) << name;
    }
}

TEST(ProgramStart, AMissingDecoderIsReportedAndTheCommandEnds) {
    testing::TempFolder temp;
    std::string error;
    EXPECT_EQ(SpawnProgram(temp.File("no such program; touch pwned"), {}, &error), -1);
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(fs::exists(temp.File("pwned")));
}

}  // namespace
}  // namespace vorn
