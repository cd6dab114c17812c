/*
 * Tests the batch that imports the marked audio files of a folder and saves an analyzer file
 * beside each one. A test puts audio into the music folder, fills the listing with Choose, marks
 * rows and runs the batch; the files must exist before Choose, and the marks must follow it.
 * Results are read from the mark column, the status texts and logs, and from saved files loaded
 * into a separate workspace. The cases cover marks, conversion, name clashes and listed names that
 * lead out of the folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "batch/batch_runner.h"
#include "database/analyzer_file.h"
#include "database/database_fixture.h"
#include "support/audio_maker.h"

namespace vorn::testing {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends as they are, so contents can be compared byte for byte. A file that
// cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class AudioBatchTest : public DatabaseTest {
  protected:
    // Finds rows by name so that the tests need not know the listing's order. Returns -1 for a
    // name that is not listed, which is no valid row for SetText or Text.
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
    // Column 7 carries the mark before the batch and the outcome after it. C1 is the mark that
    // selects a row here; a row with C2 or no mark must come out unchanged.
    Listing().SetText(RowOf("one.wav"), 7, "C1");
    Listing().SetText(RowOf("two.wav"), 7, "C2");
    Listing().SetText(RowOf("deep.wav"), 7, "C1");
    RunAudioBatch(ws, host);
    EXPECT_EQ(Listing().Text(RowOf("one.wav"), 7), "Pass ");
    EXPECT_EQ(Listing().Text(RowOf("two.wav"), 7), "C2");
    EXPECT_EQ(Listing().Text(RowOf("three.wav"), 7), "");
    // Conversion is not switched on in this test, so the 24-bit file is refused. The next test
    // imports the same kind of file with conversion on.
    EXPECT_EQ(Listing().Text(RowOf("deep.wav"), 7), "Error ");
    EXPECT_TRUE(fs::exists(Music() + "one.vrn"));
    EXPECT_FALSE(fs::exists(Music() + "two.vrn"));
    EXPECT_FALSE(fs::exists(Music() + "deep.vrn"));
    EXPECT_EQ(ws.ui.Text("Progress1"), "Audio Batch: 1 pass, 1 error");
    EXPECT_EQ(ws.ui.Text("PassLabel"), "1");
    ASSERT_GE(ws.run.programLog.size(), 2u);
    EXPECT_NE(ws.run.programLog[1].find("Finished Audio Batch"), std::string::npos) << ws.run.programLog[1];
    // Back at 0 although deep.wav failed, so the failure of one file is not carried past the
    // batch.
    EXPECT_EQ(ws.run.importFailed, 0);

    // A fresh workspace makes sure the values below come from the saved file and not from what the
    // batch left in ws.
    Workspace saved;
    FakeHost quiet;
    ASSERT_TRUE(ReadAnalyzerFile(saved, quiet, Music() + "one.vrn", AnalyzerReadMode::kFull));
    EXPECT_EQ(saved.ui.Text("NewFileName1"), "one");
    EXPECT_EQ(saved.ui.Text("NewDateName1"), "12-11-2026  18:46:05");
    EXPECT_LT(saved.spectrum.Value(500, kLeft, kBuffer), 0);
}

TEST_F(AudioBatchTest, WithConversionOnEveryListedFormatIsImported) {
    ws.analysis.conversion = AudioConversion::kAlways;
    // The three inputs differ from plain 16-bit stereo at 44100 Hz in separate ways: another
    // container and rate, a high rate in mono, and a depth of 24 bits.
    ASSERT_TRUE(WriteAudio(Music() + "song.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 48000, 2,
                           StereoSine(440, 48000, 1, 0.3)));
    ASSERT_TRUE(WriteAudio(Music() + "fast.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 96000, 1,
                           std::vector<float>(96000, 0.2f)));
    WriteFile(Music() + "deep.wav", ToneWavBytes(30000, 24));
    Choose("AudioCheck");
    for (const char* name : {"song.flac", "fast.wav", "deep.wav"}) Listing().SetText(RowOf(name), 7, "C1");
    RunAudioBatch(ws, host);
    for (const char* name : {"song.flac", "fast.wav", "deep.wav"})
        EXPECT_EQ(Listing().Text(RowOf(name), 7), "Pass ") << name;
    // A batch should run unattended, so neither a question nor a message box may appear.
    EXPECT_TRUE(host.questions.empty());
    EXPECT_TRUE(host.messages.empty()) << "a 24-bit WAV is converted without the refusal box";
    Workspace saved;
    FakeHost quiet;
    ASSERT_TRUE(ReadAnalyzerFile(saved, quiet, Music() + "song.vrn", AnalyzerReadMode::kFull));
    // With conversion the stored name keeps its extension, also for the WAV below. The direct
    // import in the previous test stored just "one" for one.wav.
    EXPECT_EQ(saved.ui.Text("NewFileName1"), "song.flac");
    ASSERT_TRUE(ReadAnalyzerFile(saved, quiet, Music() + "fast.vrn", AnalyzerReadMode::kFull));
    EXPECT_EQ(saved.ui.Text("NewFileName1"), "fast.wav");
    EXPECT_TRUE(fs::exists(Music() + "deep.vrn"));
}

// "a.flac" and "a.wav" both become analyzer files: the second takes a free name and says so; an analyzer
// file already in the folder is never replaced.
TEST_F(AudioBatchTest, TwoFilesOfOneNameKeepBothAnalysesUnderFreeNames) {
    ws.analysis.conversion = AudioConversion::kAlways;
    ASSERT_TRUE(WriteAudio(Music() + "a.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2,
                           StereoSine(440, 44100, 1, 0.3)));
    WriteFile(Music() + "a.wav", ToneWavBytes(30000));
    WriteFile(Music() + "b.wav", ToneWavBytes(30000));
    // This text is no valid analyzer file. It serves as a marker, so that any overwrite shows in
    // the byte comparison further down.
    WriteFile(Music() + "b.vrn", "an earlier analysis");
    Choose("AudioCheck");
    for (const char* name : {"a.flac", "a.wav", "b.wav"}) Listing().SetText(RowOf(name), 7, "C1");
    RunAudioBatch(ws, host);
    for (const char* name : {"a.flac", "a.wav", "b.wav"})
        EXPECT_EQ(Listing().Text(RowOf(name), 7), "Pass ") << name;
    Workspace saved;
    FakeHost quiet;
    ASSERT_TRUE(ReadAnalyzerFile(saved, quiet, Music() + "a.vrn", AnalyzerReadMode::kFull));
    const std::string first = saved.ui.Text("NewFileName1");
    ASSERT_TRUE(ReadAnalyzerFile(saved, quiet, Music() + "a (2).vrn", AnalyzerReadMode::kFull));
    const std::string second = saved.ui.Text("NewFileName1");
    // Which of the two files gets a.vrn depends on the listing's order, so the test asks only that
    // the two saved names differ.
    EXPECT_NE(first, second) << "one analysis each";
    EXPECT_EQ(ReadFile(Music() + "b.vrn"), "an earlier analysis");
    EXPECT_TRUE(fs::exists(Music() + "b (2).vrn"));
    std::vector<std::string> notes;
    for (const std::string& warning : ws.run.warningsRaised)
        if (warning.find(" saved as ") != std::string::npos) notes.push_back(warning);
    // One note for the second of a.flac and a.wav (whichever the listing gives second), one for b.wav.
    ASSERT_EQ(notes.size(), 2u);
    // Sorting puts the note on the "a" file before the one on b.wav, whatever order the batch
    // raised them in.
    std::sort(notes.begin(), notes.end());
    EXPECT_TRUE(notes[0] == "a.flac saved as a (2).vrn: a.vrn already exists" ||
                notes[0] == "a.wav saved as a (2).vrn: a.vrn already exists")
        << notes[0];
    EXPECT_EQ(notes[1], "b.wav saved as b (2).vrn: b.vrn already exists");
    bool logged = false;
    for (const std::string& line : ws.run.programLog) logged |= line.find(notes[1]) != std::string::npos;
    EXPECT_TRUE(logged) << "the status line said it";
    // The last status line counts the passes, as the Passes figure does, and names both renamed files.
    const std::string status = ws.ui.Text("Progress1");
    // rfind with start position 0 can match only at the very beginning, so this tests for a
    // prefix.
    EXPECT_EQ(status.rfind("Audio Batch: 3 passes; ", 0), 0u) << status;
    // The status line has to carry the part before the colon, such as "b.wav saved as b (2).vrn",
    // and may leave out the reason.
    for (const std::string& note : notes)
        EXPECT_NE(status.find(note.substr(0, note.find(':'))), std::string::npos) << status;
    EXPECT_EQ(ws.ui.Text("PassLabel"), "3");
}

TEST_F(AudioBatchTest, StartBatchListsTheFolderAgainAndRefusesPathNames) {
    WriteFile(Music() + "one.wav", ToneWavBytes(30000));
    // The file really exists where the path name leads, so the batch could import it if it did not
    // check the name. That gives the later test for outside.vrn its meaning.
    WriteFile(ws.folders.program + "outside.wav", ToneWavBytes(30000));
    Choose("AudioCheck");
    // Three rows are the heading, one.wav and a row for the name put in by hand. MarkAll1_Click
    // then has both names to mark.
    Listing().Resize(3, Listing().Cols());
    Listing().SetText(2, 1, "../../outside.wav");
    Run("MarkAll1_Click");
    Run("BatchStart_Click");
    EXPECT_TRUE(fs::exists(Music() + "one.vrn"));
    EXPECT_FALSE(fs::exists(ws.folders.program + "outside.vrn"));
    ASSERT_FALSE(ws.run.errorsRaised.empty());
    EXPECT_NE(ws.run.errorsRaised.back().find("../../outside.wav"), std::string::npos);
    // The listing is read from the folder again after the batch, so the added row is gone and the
    // mark of one.wav is cleared.
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"one.wav"});
    EXPECT_EQ(Listing().Text(1, 7), "");
}

}  // namespace
}  // namespace vorn::testing
