#include "analysis/mp3_tools.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/command_map.h"
#include "database/database_fixture.h"

namespace vorn::testing {
namespace {

namespace fs = std::filesystem;

class FailingStartHost : public FakeHost {
  public:
    ProgramStart StartProgram(const std::string& program,
                              const std::vector<std::string>& arguments) override {
        programsStarted.emplace_back(program, arguments);
        return {false, "No such file or directory"};
    }
};

using Mp3ToolsTest = DatabaseTest;

TEST_F(Mp3ToolsTest, DecodeStartsLameWithTheTwoPathsAsSeparateArguments) {
    host.AnswerDialog("/music/my song; rm -rf ~.mp3");
    host.AnswerDialog("/music/out $(x).wav");
    Run("Decodemp3_Click");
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

TEST_F(Mp3ToolsTest, CancellingEitherDialogStartsNothing) {
    host.CancelDialog();
    Run("Decodemp3_Click");
    host.AnswerDialog("/music/a.mp3");
    host.CancelDialog();
    Run("Decodemp3_Click");
    EXPECT_TRUE(host.programsStarted.empty());
    EXPECT_TRUE(ws.run.errorsRaised.empty());
}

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

TEST_F(Mp3ToolsTest, PathsThatLookLikeOptionsAreMadeHarmless) {
    EXPECT_EQ(DecodeArguments("-h.mp3", "--x.wav"),
              (std::vector<std::string>{"--decode", "./-h.mp3", "./--x.wav"}));
}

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

TEST_F(Mp3ToolsTest, TheConverterMenuNamesTheDecodeCommandAndStartsNothing) {
    Run("File|Covert Audio MP3 WAV");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find("lame --decode FILE.mp3 FILE.wav"), std::string::npos);
    EXPECT_TRUE(host.programsStarted.empty());
}

}  // namespace
}  // namespace vorn::testing
