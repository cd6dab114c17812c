// "Decode MP3" with the outside decoder: the window goes on while it runs, and its failure is reported
// when it ends.
#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <fstream>

#include "analysis/mp3_tools.h"
#include "core/program_folders.h"
#include "core/program_log.h"
#include "core/workspace.h"
#include "support/temp_folder.h"
#include "ui/qt_host.h"
#include "ui/queued_answer_host.h"

namespace vorn {
namespace {

TEST(DecodeMp3, TheDecodersFailureIsReportedWhenItEnds) {
    testing::TempFolder temp;
    Workspace ws;
    ws.folders = ResolveProgramFolders(temp.Path() + "home");
    ASSERT_TRUE(CreateProgramFolders(ws.folders, nullptr));
    // A stand-in decoder that refuses the file as LAME does with one that is not an MP3.
    const std::string decoder = ws.folders.lame + "lame";
    {
        std::ofstream script(decoder);
        script << "#!/bin/sh\necho 'reading input...' >&2\necho 'Error reading headers in mp3 input file "
                  "notes.mp3.' >&2\nexit 1\n";
    }
    std::filesystem::permissions(decoder, std::filesystem::perms::owner_all);
    const std::string input = temp.Write("notes.mp3", "just some text, not an MP3 stream");

    QtHost window({}, {});
    QueuedAnswerHost host(window);
    host.QueueDialogAnswer(input);
    host.QueueDialogAnswer(temp.File("out.wav"));
    DecodeMp3(ws, host);
    // The command returned while the decoder runs or before its end was seen: nothing reported yet.
    EXPECT_TRUE(ws.run.errorMessage.empty()) << ws.run.errorMessage;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ws.run.errorMessage.empty(); }, 10000));
    EXPECT_EQ(ws.run.errorMessage, "The MP3 decoder could not decode " + input +
                                       ": Error reading headers in mp3 input file notes.mp3.");
    EXPECT_EQ(ws.ui.Text("Progress1"), "Decoding failed: notes.mp3");
}

}  // namespace
}  // namespace vorn
