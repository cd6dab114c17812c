#include <gtest/gtest.h>

#include <string>

#include "batch/batch_runner.h"
#include "core/text_file.h"
#include "database/analyzer_file.h"
#include "database/audio_path_block.h"
#include "database/profile_block.h"
#include "exports/full_data_file.h"
#include "support/reference_sets.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

using namespace vorn::testing;

const std::string kLoudness =
    "LOUDNESS!\r\n-14.00\r\nn/a\r\nn/a\r\nn/a\r\nn/a\r\nn/a\r\nn/a\r\nn/a\r\nn/a\r\nn/a\r\nEND!\r\n";

std::string ProfileText() {
    TonalProfile profile;
    profile.freqHz = {100, 1000};
    for (auto& channel : profile.powerDb) channel = {-40, -50};
    profile.seconds = 3;
    TextFileWriter out;
    WriteProfileBlock(out, profile);
    return out.Content();
}

// An analyzer file of a flat spectrum with `tail` after its end line.
std::string FileWithTail(const TempFolder& folder, const std::string& name, const std::string& tail) {
    WriteComparisonFile(folder.File(name), FlatAt(-30));
    return folder.Write(name, folder.Read(name) + tail);
}

// The path rides after the other blocks; saved again it comes back as it was, and a workspace without one
// writes exactly the file it wrote before (the block is the only difference).
TEST(AudioPathBlock, AnalyzerFilesKeepTheAudioPathAndOldFilesStayAsTheyWere) {
    TempFolder folder;
    const std::string path = FileWithTail(
        folder, "mix.vrn", kLoudness + ProfileText() + "AUDIO!\r\n/music/my mix.wav\r\nEND!\r\n");
    Workspace ws;
    FakeHost host;
    ASSERT_TRUE(ReadAnalyzerFile(ws, host, path, AnalyzerReadMode::kFull));
    EXPECT_TRUE(ws.run.errorsRaised.empty());
    EXPECT_EQ(ws.profile.buffer.audioPath, "/music/my mix.wav");
    EXPECT_TRUE(ws.profile.buffer.Measured());
    EXPECT_EQ(ws.loudness.buffer.integrated, -14.0);

    ASSERT_TRUE(SaveAnalyzerFile(ws, host, folder.File("with.vrn")));
    ws.profile.buffer.audioPath.clear();
    ASSERT_TRUE(SaveAnalyzerFile(ws, host, folder.File("without.vrn")));
    const std::string block = "AUDIO!\r\n/music/my mix.wav\r\nEND!\r\n";
    EXPECT_EQ(folder.Read("with.vrn"), folder.Read("without.vrn") + block);
    // A path that cannot stand on one line is not written.
    ws.profile.buffer.audioPath = "/music/two\r\nlines.wav";
    ASSERT_TRUE(SaveAnalyzerFile(ws, host, folder.File("broken.vrn")));
    EXPECT_EQ(folder.Read("broken.vrn"), folder.Read("without.vrn"));

    Workspace back;
    ASSERT_TRUE(ReadAnalyzerFile(back, host, folder.File("with.vrn"), AnalyzerReadMode::kFull));
    EXPECT_EQ(back.profile.buffer.audioPath, "/music/my mix.wav");
    // A file without the block reads without a path, also after a file that had one.
    ASSERT_TRUE(ReadAnalyzerFile(back, host, folder.File("without.vrn"), AnalyzerReadMode::kFull));
    EXPECT_EQ(back.profile.buffer.audioPath, "");
    EXPECT_TRUE(back.profile.buffer.Measured());
    EXPECT_TRUE(back.run.errorsRaised.empty());
}

TEST(AudioPathBlock, ADamagedBlockLoadsTheRestAndSaysWhy) {
    TempFolder folder;
    const struct {
        const char* name;
        std::string tail;
    } cases[] = {
        {"no path", "AUDIO!\r\nEND!\r\n"},
        {"cut after the path", "AUDIO!\r\n/a.wav\r\n"},
        {"no end line", "AUDIO!\r\n/a.wav\r\nMORE\r\n"},
        {"twice", "AUDIO!\r\n/a.wav\r\nEND!\r\nAUDIO!\r\n/b.wav\r\nEND!\r\n"},
        {"members without a path", "MEMBERS AUDIO!\r\nEND!\r\n"},
        {"members cut short", "MEMBERS AUDIO!\r\n/a.wav\r\n/b.wav\r\n"},
        {"members with an empty line", "MEMBERS AUDIO!\r\n/a.wav\r\n\r\n/b.wav\r\nEND!\r\n"},
        {"members twice", "MEMBERS AUDIO!\r\n/a.wav\r\nEND!\r\nMEMBERS AUDIO!\r\n/b.wav\r\nEND!\r\n"},
    };
    FakeHost host;
    for (const auto& c : cases) {
        const std::string path = FileWithTail(folder, "damaged.vrn", kLoudness + ProfileText() + c.tail);
        Workspace ws;
        EXPECT_TRUE(ReadAnalyzerFile(ws, host, path, AnalyzerReadMode::kFull)) << c.name;
        ASSERT_EQ(ws.run.errorsRaised.size(), 1u) << c.name;
        EXPECT_EQ(ws.run.errorsRaised[0].rfind(path + "  Audio file's path not read: ", 0), 0u)
            << c.name << ": " << ws.run.errorsRaised[0];
        // The blocks before the damage stand.
        EXPECT_TRUE(ws.profile.buffer.Measured()) << c.name;
        EXPECT_EQ(ws.loudness.buffer.integrated, -14.0) << c.name;
        EXPECT_EQ(ws.profile.buffer.audioPath, "") << c.name;
        EXPECT_TRUE(ws.profile.buffer.memberAudioPaths.empty()) << c.name;
    }
}

// An average (a reference set) records its members' audio files in the order they were added, an average
// among its members bringing its own; the block rides after the other blocks and reads back as written.
TEST(AudioPathBlock, AnAverageRecordsItsMembersAudioFiles) {
    TempFolder folder;
    const auto member = [&](const std::string& name, const std::string& audio) {
        const std::string tail = audio.empty() ? "" : "AUDIO!\r\n" + audio + "\r\nEND!\r\n";
        return AverageItem{0, name, FileWithTail(folder, name, kLoudness + ProfileText() + tail), 1};
    };
    const auto average = [&](const std::vector<AverageItem>& items, const std::string& out) {
        Workspace ws;
        FakeHost host;
        host.AnswerDialog(folder.File(out));
        AverageAnalyzerFiles(ws, host, AverageKind::kReference, items);
        EXPECT_TRUE(ws.run.errorsRaised.empty()) << ws.run.errorsRaised.front();
        Workspace back;
        EXPECT_TRUE(ReadAnalyzerFile(back, host, folder.File(out), AnalyzerReadMode::kFull));
        EXPECT_TRUE(back.run.errorsRaised.empty());
        return back.profile.buffer;
    };
    const TonalProfile set = average(
        {member("@a.vrn", "/music/a.wav"), member("@silent.vrn", ""), member("@b.vrn", "/music/b b.flac")},
        "@set.vrn");
    EXPECT_EQ(set.memberAudioPaths, (std::vector<std::string>{"/music/a.wav", "/music/b b.flac"}));
    EXPECT_EQ(set.audioPath, "");
    EXPECT_NE(
        folder.Read("@set.vrn").find("\r\nMEMBERS AUDIO!\r\n/music/a.wav\r\n/music/b b.flac\r\nEND!\r\n"),
        std::string::npos);
    const TonalProfile larger =
        average({AverageItem{0, "@set.vrn", folder.File("@set.vrn"), 1}, member("@c.vrn", "/music/c.wav")},
                "@larger.vrn");
    EXPECT_EQ(larger.memberAudioPaths,
              (std::vector<std::string>{"/music/a.wav", "/music/b b.flac", "/music/c.wav"}));
}

// The full data file keeps the source's and the reference's paths under markers of their own.
TEST(AudioPathBlock, FullDataFilesKeepBothPaths) {
    TempFolder folder;
    const std::string source =
        FileWithTail(folder, "mix.vrn", ProfileText() + "AUDIO!\r\n/music/mix.wav\r\nEND!\r\n");
    const std::string reference = FileWithTail(folder, "@ref.vrn", ProfileText());
    LoadedPair pair(source, reference);
    EXPECT_EQ(pair.ws.profile.source.audioPath, "/music/mix.wav");
    const std::string content = FullDataFileContent(pair.ws, pair.host);
    EXPECT_NE(content.find("\r\nSOURCE AUDIO!\r\n/music/mix.wav\r\nEND!\r\n"), std::string::npos);
    EXPECT_EQ(content.find("REFERENCE AUDIO!"), std::string::npos);
    Workspace ws;
    FakeHost host;
    ASSERT_TRUE(ReadFullDataFields(ws, host, folder.Write("k.vfd", content)));
    EXPECT_TRUE(ws.run.errorsRaised.empty());
    EXPECT_EQ(ws.profile.source.audioPath, "/music/mix.wav");
    EXPECT_EQ(ws.profile.reference.audioPath, "");
}

}  // namespace
}  // namespace vorn
