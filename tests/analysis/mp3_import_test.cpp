#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>

#include "cli/cli_host.h"
#include "database/analyzer_file.h"
#include "database/database_fixture.h"

namespace vorn::testing {
namespace {

namespace fs = std::filesystem;

// Runs a program to its end; returns its exit status (-1 when it could not start).
int RunToEnd(const std::string& program, const std::vector<std::string>& arguments) {
    std::string error;
    const int pid = SpawnProgram(program, arguments, &error);
    if (pid <= 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

using Mp3ImportTest = DatabaseTest;

TEST_F(Mp3ImportTest, AnMp3DecodedByLameIsImported) {
    const std::string tone = temp.Write("tone.wav", ToneWavBytes(44100 * 2));
    const std::string mp3 = temp.File("tone file.mp3");
    if (RunToEnd("lame", {"--quiet", "-b", "128", tone, mp3}) != 0) GTEST_SKIP() << "lame is not installed";

    const std::string decoded = Music() + "decoded song.wav";
    host.AnswerDialog(mp3);
    host.AnswerDialog(decoded);
    Run("Decodemp3_Click");
    ASSERT_EQ(host.programsStarted.size(), 1u);
    // The fake host records the start; run exactly that program and those arguments.
    ASSERT_EQ(RunToEnd(host.programsStarted[0].first, host.programsStarted[0].second), 0);
    ASSERT_TRUE(fs::exists(decoded));

    const std::string analyzer = Music() + "decoded song.vrn";
    host.AnswerDialog(decoded);
    host.AnswerDialog(analyzer);
    Run("Command1aaaddded_Click");
    Workspace saved;
    FakeHost quiet;
    ASSERT_TRUE(ReadAnalyzerFile(saved, quiet, analyzer, AnalyzerReadMode::kFull)) << ws.run.errorMessage;
    EXPECT_EQ(saved.ui.Text("NewFileName1"), "decoded song");
    // A 1 kHz tone: the spectrum near 1 kHz stands far above the spectrum near 100 Hz.
    EXPECT_GT(saved.spectrum.Value(637, kLeft, kBuffer), saved.spectrum.Value(358, kLeft, kBuffer) + 10);
}

}  // namespace
}  // namespace vorn::testing
