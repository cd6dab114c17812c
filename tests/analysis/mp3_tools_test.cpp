/*
 * Exercises the mp3 decode command and the audio converter command, mostly through the database
 * fixture's command runner. A test queues dialog and yes/no answers on a fake host, runs the
 * command, then checks what the host recorded, what the workspace reports and which files are on
 * disk. Answers must be queued in the order the command asks for them. Decoding either starts lame
 * or, when no such program is found, writes the WAV itself. The converter goes on from the chosen
 * files to an output folder and then to an offer to import the results.
 */
#include "analysis/mp3_tools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/command_map.h"
#include "database/database_fixture.h"
#include "support/audio_maker.h"

namespace vorn::testing {
namespace {

namespace fs = std::filesystem;

// Records the start as the tests expect and then reports failure, so the error path runs without
// depending on what is installed.
class FailingStartHost : public FakeHost {
  public:
    ProgramStart StartProgram(const std::string& program,
                              const std::vector<std::string>& arguments) override {
        programsStarted.emplace_back(program, arguments);
        return {false, "No such file or directory"};
    }
};

using Mp3ToolsTest = DatabaseTest;

// Spaces, a semicolon and $(x) in the paths must arrive unchanged inside single arguments. A
// command line joined into one string would split or expand them.
TEST_F(Mp3ToolsTest, DecodeStartsLameWithTheTwoPathsAsSeparateArguments) {
    host.AnswerDialog("/music/my song; rm -rf ~.mp3");
    host.AnswerDialog("/music/out $(x).wav");
    Run("Decodemp3_Click");
    // An ASSERT ends the test here when a dialog is absent, so the indexing below stays in range.
    ASSERT_EQ(host.dialogsShown.size(), 2u);
    EXPECT_EQ(host.dialogsShown[0].filter, "Mpeg Audio File (*.mp3)|*.mp3|");
    EXPECT_EQ(host.dialogsShown[0].startFolder, ws.folders.program);
    EXPECT_EQ(host.dialogsShown[1].filter, "Wav Audio File (*.wav)|*.wav|");
    EXPECT_EQ(host.dialogsShown[1].mode, FileDialogRequest::Mode::kSave);
    ASSERT_EQ(host.programsStarted.size(), 1u);
    EXPECT_EQ(host.programsStarted[0].first, "lame");
    EXPECT_EQ(host.programsStarted[0].second,
              (std::vector<std::string>{"--decode", "/music/my song; rm -rf ~.mp3", "/music/out $(x).wav"}));
    EXPECT_EQ(ws.ui.Text("Progress1"), "Select File to Save Wav");
}

// The first run is cancelled at the open dialog, the second only at the save dialog. Cancelling
// counts as a normal end, so no error is raised either.
TEST_F(Mp3ToolsTest, CancellingEitherDialogStartsNothing) {
    host.CancelDialog();
    Run("Decodemp3_Click");
    host.AnswerDialog("/music/a.mp3");
    host.CancelDialog();
    Run("Decodemp3_Click");
    EXPECT_TRUE(host.programsStarted.empty());
    EXPECT_TRUE(ws.run.errorsRaised.empty());
}

// The search is followed from its fallback upwards: the bare name when the folder has nothing to
// run, then lame.exe once it is executable, then lame, which wins over lame.exe when both can run.
TEST_F(Mp3ToolsTest, TheLameFolderComesBeforeThePath) {
    EXPECT_EQ(FindLameProgram(ws), "lame");
    WriteFile(ws.folders.lame + "lame.exe", "#!/bin/sh\n");
    EXPECT_EQ(FindLameProgram(ws), "lame") << "a file that cannot be run is passed over";
    fs::permissions(ws.folders.lame + "lame.exe", fs::perms::owner_all);
    EXPECT_EQ(FindLameProgram(ws), ws.folders.lame + "lame.exe");
    WriteFile(ws.folders.lame + "lame", "#!/bin/sh\n");
    fs::permissions(ws.folders.lame + "lame", fs::perms::owner_all);
    EXPECT_EQ(FindLameProgram(ws), ws.folders.lame + "lame");
}

// A leading dash would make lame read a file name as an option. Prefixing ./ names the same file
// in the current folder but no longer starts with a dash.
TEST_F(Mp3ToolsTest, PathsThatLookLikeOptionsAreMadeHarmless) {
    EXPECT_EQ(DecodeArguments("-h.mp3", "--x.wav"),
              (std::vector<std::string>{"--decode", "./-h.mp3", "./--x.wav"}));
}

// Calls DecodeMp3 directly because it needs its own host in place of the fixture's. The failure
// must give one raised error with the host's reason, and one message showing the whole command.
TEST(Mp3Tools, AProgramThatCannotStartIsReportedAndTheCommandEnds) {
    Workspace ws;
    FailingStartHost host;
    host.AnswerDialog("/music/a.mp3");
    host.AnswerDialog("/music/a.wav");
    DecodeMp3(ws, host);
    ASSERT_EQ(ws.run.errorsRaised.size(), 1u);
    EXPECT_EQ(ws.run.errorsRaised[0], "lame  could not be started: No such file or directory");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find("lame --decode /music/a.mp3 /music/a.wav"), std::string::npos);
}

TEST_F(Mp3ToolsTest, TheConverterMenuConvertsTheChosenFilesAndOffersToImportThem) {
    const std::string flac = temp.File("a.flac");
    ASSERT_TRUE(
        WriteAudio(flac, SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 48000, 2, StereoSine(440, 48000, 1, 0.3)));
    // Plain text under an mp3 name makes the second conversion fail, while the first file must
    // still be converted and imported.
    const std::string bad = temp.Write("bad.mp3", "no audio in here");
    fs::create_directory(temp.File("out"));
    // The result is built by hand because several paths are needed; path holds the first of them.
    FileDialogResult chosen;
    chosen.status = FileDialogResult::Status::kOk;
    chosen.path = flac;
    chosen.paths = {flac, bad};
    host.dialogAnswers.push_back(chosen);
    host.AnswerDialog(temp.File("out"));
    host.yesNoAnswers.push_back(true);
    // The import writes its analyzer files into the folder named by Dir2, which is why a.vrn is
    // looked for there below.
    ws.ui.Text("Dir2") = Sources();
    Run("File|Covert Audio MP3 WAV");
    ASSERT_EQ(host.dialogsShown.size(), 2u);
    EXPECT_TRUE(host.dialogsShown[0].multiple);
    EXPECT_TRUE(host.dialogsShown[1].folder);
    EXPECT_TRUE(fs::exists(temp.File("out/a.wav")));
    EXPECT_FALSE(fs::exists(temp.File("out/bad.wav")));
    ASSERT_FALSE(ws.run.errorsRaised.empty());
    // rfind with start position 0 can match only at the beginning, so this is a prefix test; the
    // reason after the colon is left open.
    EXPECT_EQ(ws.run.errorsRaised[0].rfind(bad + "  cannot be converted: ", 0), 0u);
    EXPECT_EQ(host.questions, std::vector<std::string>{"Import the converted files into the database?"});
    EXPECT_TRUE(fs::exists(Sources() + "a.vrn"));
    EXPECT_TRUE(host.programsStarted.empty());
}

// Several files whose WAV files would share a name, into a folder that already holds it: each takes a free
// name, the status line says which, and the import keeps the analyzer file already in the database.
TEST_F(Mp3ToolsTest, TheConverterWritesSeveralFilesUnderFreeNamesAndReplacesNothing) {
    const std::string flac = temp.File("b.flac"), aiff = temp.File("b.aiff");
    ASSERT_TRUE(
        WriteAudio(flac, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, StereoSine(440, 44100, 1, 0.3)));
    ASSERT_TRUE(
        WriteAudio(aiff, SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 44100, 2, StereoSine(880, 44100, 1, 0.3)));
    fs::create_directory(temp.File("out"));
    temp.Write("out/b.wav", "keep me");
    // Takes the analyzer name that the first converted file would get. As out/b.wav exists, the
    // flac becomes b (2).wav and the aiff b (3).wav; their imports then become b (2) (2).vrn and b
    // (3).vrn.
    WriteFile(Sources() + "b (2).vrn", "an earlier analysis");
    FileDialogResult chosen;
    chosen.status = FileDialogResult::Status::kOk;
    chosen.path = flac;
    chosen.paths = {flac, aiff};
    host.dialogAnswers.push_back(chosen);
    host.AnswerDialog(temp.File("out"));
    host.yesNoAnswers.push_back(true);
    ws.ui.Text("Dir2") = Sources();
    Run("File|Covert Audio MP3 WAV");
    EXPECT_EQ(temp.Read("out/b.wav"), "keep me");
    EXPECT_EQ(temp.Read("out/b (2).wav").substr(0, 4), "RIFF");
    EXPECT_EQ(temp.Read("out/b (3).wav").substr(0, 4), "RIFF");
    EXPECT_EQ(host.questions, std::vector<std::string>{"Import the converted files into the database?"});
    // The log may hold other lines, so it is enough that one of them contains the summary.
    bool told = false;
    for (const std::string& line : ws.run.programLog)
        told |= line.find(
                    "Converted 2 of 2 files to 16-bit 44100 Hz WAV, 2 under free names: b (2).wav, "
                    "b (3).wav") != std::string::npos;
    EXPECT_TRUE(told);
    std::ifstream kept(Sources() + "b (2).vrn", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "an earlier analysis");
    EXPECT_TRUE(fs::exists(Sources() + "b (2) (2).vrn"));
    EXPECT_TRUE(fs::exists(Sources() + "b (3).vrn"));
    EXPECT_EQ(ws.ui.Text("Progress1"), "Imported 2 converted files, 1 under a free name: b (2) (2).vrn");
}

// One file whose WAV file exists: the question of the save dialog; No keeps the file, Yes replaces it.
TEST_F(Mp3ToolsTest, TheConverterAsksBeforeReplacingOneFile) {
    const std::string flac = temp.File("c.flac");
    ASSERT_TRUE(
        WriteAudio(flac, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, StereoSine(440, 44100, 1, 0.3)));
    fs::create_directory(temp.File("out"));
    for (const bool replace : {false, true}) {
        // Puts the old content back each round, so that the question comes up again and a
        // replacement can be told from a kept file.
        temp.Write("out/c.wav", "keep me");
        host.questions.clear();
        host.AnswerDialog(flac);
        host.AnswerDialog(temp.File("out"));
        // The first answer goes to the replace question; the second declines a further question
        // such as the import offer. Assigning the list also drops answers left over from the
        // previous round.
        host.yesNoAnswers = {replace, false};
        Run("File|Covert Audio MP3 WAV");
        ASSERT_FALSE(host.questions.empty());
        EXPECT_EQ(host.questions[0], temp.File("out/c.wav") + " already exists.\nDo you want to replace it?");
        // Compares two truth values: the old content must remain exactly when the answer was No.
        EXPECT_EQ(temp.Read("out/c.wav") == "keep me", !replace);
        EXPECT_FALSE(fs::exists(temp.File("out/c (2).wav")));
    }
}

TEST_F(Mp3ToolsTest, WithoutLameTheBuiltInDecoderWritesTheWav) {
    const std::string mp3 = temp.File("song.mp3");
    ASSERT_TRUE(
        WriteAudio(mp3, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 2, StereoSine(440, 44100, 1, 0.3)));
    const char* oldPath = std::getenv("PATH");
    // Copied into a string because the setenv below may invalidate the pointer that getenv
    // returned.
    const std::string saved = oldPath ? oldPath : "";
    // With PATH naming a folder that does not exist, an installed lame cannot be found and the
    // built-in decoder has to do the work.
    setenv("PATH", temp.File("no-programs-here").c_str(), 1);
    host.AnswerDialog(mp3);
    host.AnswerDialog(temp.File("song.wav"));
    Run("Decodemp3_Click");
    // Restored before the checks, since a failing ASSERT returns at once and the environment is
    // shared with later tests in the process.
    setenv("PATH", saved.c_str(), 1);
    EXPECT_TRUE(host.programsStarted.empty());
    EXPECT_TRUE(ws.run.errorsRaised.empty());
    const std::string wav = temp.Read("song.wav");
    // A 44-byte header plus 40000 frames of 4 bytes is 160044 bytes. One second at 44100 Hz would
    // hold 176400 data bytes, so the bound leaves room for a somewhat different decoded length.
    ASSERT_GT(wav.size(), 44u + 4 * 40000);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
}

}  // namespace
}  // namespace vorn::testing
