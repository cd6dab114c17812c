#include <gtest/gtest.h>

#include <filesystem>

#include "batch/batch_runner.h"
#include "database/analyzer_file.h"
#include "database/database_fixture.h"
#include "support/audio_maker.h"

namespace vorn::testing {
namespace {

namespace fs = std::filesystem;

class AudioBatchTest : public DatabaseTest {
  protected:
    int RowOf(const std::string& name) {
        for (int r = 1; r < Listing().Rows(); ++r)
            if (Listing().Text(r, 1) == name) return r;
        return -1;
    }
};

TEST_F(AudioBatchTest, OnlyRowsMarkedC1AreImportedNextToTheirWavFiles) {
    WriteFile(Music() + "one.wav", ToneWavBytes(30000));
    WriteFile(Music() + "two.wav", ToneWavBytes(30000));
    WriteFile(Music() + "three.wav", ToneWavBytes(30000));
    WriteFile(Music() + "deep.wav", ToneWavBytes(30000, 24));
    Choose("AudioCheck");
    Listing().SetText(RowOf("one.wav"), 7, "C1");
    Listing().SetText(RowOf("two.wav"), 7, "C2");
    Listing().SetText(RowOf("deep.wav"), 7, "C1");
    RunAudioBatch(ws, host);
    EXPECT_EQ(Listing().Text(RowOf("one.wav"), 7), "Pass ");
    EXPECT_EQ(Listing().Text(RowOf("two.wav"), 7), "C2");
    EXPECT_EQ(Listing().Text(RowOf("three.wav"), 7), "");
    EXPECT_EQ(Listing().Text(RowOf("deep.wav"), 7), "Error ");
    EXPECT_TRUE(fs::exists(Music() + "one.vrn"));
    EXPECT_FALSE(fs::exists(Music() + "two.vrn"));
    EXPECT_FALSE(fs::exists(Music() + "deep.vrn"));
    EXPECT_EQ(ws.ui.Text("Progress1"), "Finished Audio Batch");
    EXPECT_EQ(ws.run.importFailed, 0);

    Workspace saved;
    FakeHost quiet;
    ASSERT_TRUE(ReadAnalyzerFile(saved, quiet, Music() + "one.vrn", AnalyzerReadMode::kFull));
    EXPECT_EQ(saved.ui.Text("NewFileName1"), "one");
    EXPECT_EQ(saved.ui.Text("NewDateName1"), "12-11-2026  18:46:05");
    EXPECT_LT(saved.spectrum.Value(500, kLeft, kBuffer), 0);
}

TEST_F(AudioBatchTest, WithConversionOnEveryListedFormatIsImported) {
    ws.analysis.conversion = AudioConversion::kAskForDeepWav;
    ASSERT_TRUE(WriteAudio(Music() + "song.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 48000, 2,
                           StereoSine(440, 48000, 1, 0.3)));
    ASSERT_TRUE(WriteAudio(Music() + "fast.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 96000, 1,
                           std::vector<float>(96000, 0.2f)));
    WriteFile(Music() + "deep.wav", ToneWavBytes(30000, 24));
    Choose("AudioCheck");
    for (const char* name : {"song.flac", "fast.wav", "deep.wav"}) Listing().SetText(RowOf(name), 7, "C1");
    host.yesNoAnswers.push_back(true);
    RunAudioBatch(ws, host);
    for (const char* name : {"song.flac", "fast.wav", "deep.wav"})
        EXPECT_EQ(Listing().Text(RowOf(name), 7), "Pass ") << name;
    EXPECT_EQ(host.questions.size(), 1u) << "only the 24-bit WAV asks";
    Workspace saved;
    FakeHost quiet;
    ASSERT_TRUE(ReadAnalyzerFile(saved, quiet, Music() + "song.vrn", AnalyzerReadMode::kFull));
    EXPECT_EQ(saved.ui.Text("NewFileName1"), "song.flac");
    ASSERT_TRUE(ReadAnalyzerFile(saved, quiet, Music() + "fast.vrn", AnalyzerReadMode::kFull));
    EXPECT_EQ(saved.ui.Text("NewFileName1"), "fast.wav");
    EXPECT_TRUE(fs::exists(Music() + "deep.vrn"));
}

TEST_F(AudioBatchTest, StartBatchListsTheFolderAgainAndRefusesPathNames) {
    WriteFile(Music() + "one.wav", ToneWavBytes(30000));
    WriteFile(ws.folders.program + "outside.wav", ToneWavBytes(30000));
    Choose("AudioCheck");
    Listing().Resize(3, Listing().Cols());
    Listing().SetText(2, 1, "../../outside.wav");
    Run("MarkAll1_Click");
    Run("BatchStart_Click");
    EXPECT_TRUE(fs::exists(Music() + "one.vrn"));
    EXPECT_FALSE(fs::exists(ws.folders.program + "outside.vrn"));
    ASSERT_FALSE(ws.run.errorsRaised.empty());
    EXPECT_NE(ws.run.errorsRaised.back().find("../../outside.wav"), std::string::npos);
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"one.wav"});
    EXPECT_EQ(Listing().Text(1, 7), "");
}

}  // namespace
}  // namespace vorn::testing
