/*
 * Runs the render command as a separate process on a generated mix and reference, then checks the
 * exit status, the printed text and the files left behind. Before each test the fixture writes
 * both WAVs and imports them, so the tests start with analyzer files at hand. The folder listing
 * leaves out these inputs, which makes what it returns the render's own leavings plus whatever
 * else a test wrote. Two cases do not use RunVorn: the full disk needs a shell to set a limit, and
 * Ctrl+C needs the process id while the render is still running.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_vorn.h"
#include "support/temp_folder.h"
#include "support/wav_maker.h"

namespace vorn {
namespace {

using testing::ExitStatus;
using testing::RunVorn;
using testing::VornRun;

// The files a test folder holds, but for the program folder and the captured stderr.
std::vector<std::string> Outputs(const testing::TempFolder& folder) {
    // The order of a directory listing is unspecified, so compare the result with one name at
    // most, or sort it first.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        const std::string name = entry.path().filename().string();
        // rfind(prefix, 0) is 0 only for names that start with the prefix, so mix-long.wav and
        // ref.vrn are skipped too. Give a test's output another start, or it goes unseen here.
        if (name != "home" && name != "stderr.txt" && name.rfind("mix", 0) != 0 && name.rfind("ref", 0) != 0)
            names.push_back(name);
    }
    return names;
}

class RenderCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        mixWav = folder.Write("mix.wav", testing::MakeWav(testing::MusicLikeFrames(44100 * 8)));
        // One noise state serves both channels, captured by reference, and starts from a fixed
        // value. The channels get different tones and noise levels, so the reference is not mono.
        std::uint64_t state = 5;
        refWav = folder.Write(
            "ref.wav",
            testing::MakeWav(testing::StereoFrames(
                44100 * 8,
                [&](std::int64_t p) { return testing::Sine(p, 300, 12000) + testing::Noise(state, 6000); },
                [&](std::int64_t p) { return testing::Sine(p, 5000, 8000) + testing::Noise(state, 9000); })));
        mix = folder.File("mix.vrn");
        ref = folder.File("ref.vrn");
        for (const auto& [wav, vrn] : {std::pair{mixWav, mix}, std::pair{refWav, ref}}) {
            // A failed import ends SetUp, and the test body is then not run on missing analyzer
            // files.
            const VornRun imported = RunVorn(folder, "import --accuracy fast --out " + vrn + " " + wav);
            ASSERT_EQ(ExitStatus(imported), 0) << imported.err;
        }
    }
    testing::TempFolder folder;
    std::string mixWav, refWav, mix, ref;
};

TEST_F(RenderCommand, PrintsWhatItDid) {
    const VornRun run = RunVorn(folder, "render " + mixWav + " --source " + mix + " --reference " + ref +
                                            " --out " + folder.File("out.flac") + " --bits 16 --eq final");
    ASSERT_EQ(ExitStatus(run), 0) << run.err;
    // The mix comes with its own analyzer file here, so not even a warning is expected.
    EXPECT_EQ(run.err, "");
    // The parts span line breaks, so they also pin which line follows which; they stop where a
    // measured figure begins.
    for (const char* part :
         {"/out.flac\nEQ: the EQ Final at 100 %, a linear-phase FIR of 16384 taps\nGain: ",
          "\nLimiter: ceiling -1.00 dBTP, largest gain reduction ", "\nOutput: integrated "})
        EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
    EXPECT_EQ(Outputs(folder), std::vector<std::string>{"out.flac"});
}

// Without --source the mix is analysed first into a temporary file that does not stay; the wrong
// analyzer file gives a warning, not a refusal.
TEST_F(RenderCommand, AnalysesTheMixOrWarnsOfAnotherOne) {
    const VornRun analysed =
        RunVorn(folder, "render " + mixWav + " --reference " + ref + " --out " + folder.File("a.wav") +
                            " --amount 50 --ceiling -3 --eq final");
    ASSERT_EQ(ExitStatus(analysed), 0) << analysed.err;
    EXPECT_NE(analysed.out.find("EQ: the EQ Final at 50 %"), std::string::npos) << analysed.out;
    EXPECT_NE(analysed.out.find("ceiling -3.00 dBTP"), std::string::npos) << analysed.out;
    // The reference's analyzer file is passed as the source as well, so its name, "ref", does not
    // fit mix.wav.
    const VornRun wrong = RunVorn(folder, "render " + mixWav + " --source " + ref + " --reference " + ref +
                                              " --out " + folder.File("b.wav"));
    EXPECT_EQ(ExitStatus(wrong), 0) << wrong.err;
    EXPECT_NE(
        wrong.err.find("vorn render: mix.wav: the source's analyzer file is of \"ref\", not of this mix"),
        std::string::npos)
        << wrong.err;
    EXPECT_NE(wrong.err.find("its analyzer file says"), std::string::npos) << wrong.err;
}

// Bad input: exit status 1 (2 for wrong options), a clear error, and no file left, a full disk included.
TEST_F(RenderCommand, BadInputLeavesNothing) {
    const std::string out = " --out " + folder.File("out.wav");
    const std::string files = " --source " + mix + " --reference " + ref;
    // Its name starts with neither mix nor ref, so it is listed by Outputs and is the one file
    // expected after each case.
    const std::string garbage = folder.Write("garbage.flac", std::string(3000, 'g'));
    struct Case {
        std::string args;
        int status;
        std::string error;
    };
    // A ceiling out of range gives 1, like a file that does not load, whereas an amount out of
    // range gives 2, like a missing option.
    const std::vector<Case> cases = {
        {mixWav + files + out + " --ceiling 0.5", 1,
         "the ceiling must be a true peak from -20 to 0 dBTP, not 0.5"},
        {mixWav + files + out + " --ceiling -21", 1, "the ceiling must be a true peak from -20 to 0 dBTP"},
        {garbage + files + out, 1, garbage + "  The preview could not be rendered: "},
        {folder.File("missing.wav") + files + out, 1, "could not be rendered"},
        {mixWav + " --source " + folder.File("none.vrn") + " --reference " + ref + out, 1,
         "not rendered, the source or the reference did not load"},
        {garbage + " --reference " + ref + out, 1, "could not be analysed"},
        {mixWav + files + " --out " + folder.File("out.mp3"), 2, "--out must end in .wav or .flac"},
        {mixWav + files + " --out " + folder.File("out.flac") + " --bits 32f", 2, "FLAC holds 16 or 24 bits"},
        {mixWav + files + out + " --bits 8", 2, "--bits is 16, 24 or 32f"},
        {mixWav + files + out + " --amount 500", 2,
         "--amount needs a percentage from -100 to 200, not '500'"},
        {mixWav + " --source " + mix + out, 2, "needs --reference"},
    };
    for (const Case& c : cases) {
        const VornRun run = RunVorn(folder, "render " + c.args);
        EXPECT_EQ(ExitStatus(run), c.status) << c.args << "\n" << run.err;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << c.args << "\n" << run.err;
        // Checked after each case, so that a leftover file is blamed on the arguments that made
        // it.
        EXPECT_EQ(Outputs(folder), std::vector<std::string>{"garbage.flac"}) << c.args;
    }
    // A disk that fills up while the preview is written (a file size limit, its signal ignored).
    const std::string command = "sh -c 'ulimit -f 512; trap \"\" XFSZ; exec " + std::string(VORN_BINARY) +
                                " --home " + folder.File("home") + " render " + mixWav + files + out +
                                " --bits 32f' 2>" + folder.File("stderr.txt");
    const int status = std::system(command.c_str());
    // std::system returns a wait status; an end by signal becomes -1 and fails the comparison.
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
    EXPECT_NE(folder.Read("stderr.txt").find("File too large"), std::string::npos)
        << folder.Read("stderr.txt");
    EXPECT_EQ(Outputs(folder), std::vector<std::string>{"garbage.flac"});
}

// Ctrl+C while the preview is written (its temporary file already there): the render stops, removes what
// it wrote and says so; the exit status is a shell's for a command ended by Ctrl+C.
TEST_F(RenderCommand, CtrlCStopsTheRenderAndLeavesNothing) {
    // Long enough that the render should still be busy when the signal arrives.
    const std::string longMix =
        folder.Write("mix-long.wav", testing::MakeWav(testing::MusicLikeFrames(44100 * 90)));
    const std::string binary = VORN_BINARY, home = folder.File("home"), out = folder.File("out.wav");
    // The short mix's analyzer file is given so that the long mix is not analysed first; a source
    // that does not fit only brings a warning.
    std::vector<std::string> args = {binary, "--home",      home, "render", longMix, "--source",
                                     mix,    "--reference", ref,  "--out",  out};
    std::vector<char*> argv;
    // argv points into the strings of args, which must stay unchanged until the spawn.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    // Outputs skips stderr.txt; under another name it would end the wait below at once.
    posix_spawn_file_actions_addopen(&files, 2, folder.File("stderr.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    // posix_spawn returns the error number itself, 0 for success, and does not search PATH.
    ASSERT_EQ(posix_spawn(&pid, binary.c_str(), &files, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&files);
    // Something of the render in the folder: a temporary file of the preview or of the compressed mix.
    const auto start = std::chrono::steady_clock::now();
    while (Outputs(folder).empty() && std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_FALSE(Outputs(folder).empty()) << "the render wrote nothing to stop";
    kill(pid, SIGINT);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The program has to catch the signal and exit by itself; death by SIGINT would make this
    // false.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal instead of stopping the render";
    // 128 plus 2, the number of SIGINT.
    EXPECT_EQ(WEXITSTATUS(status), 130);
    EXPECT_NE(folder.Read("stderr.txt").find("vorn render: Render cancelled"), std::string::npos)
        << folder.Read("stderr.txt");
    // The message is built only on failure, when the list has a first element.
    EXPECT_EQ(Outputs(folder), std::vector<std::string>{}) << Outputs(folder)[0];
}

}  // namespace
}  // namespace vorn
