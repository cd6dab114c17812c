/*
 * Checks that audio of other formats, bit depths and sample rates is brought to 16-bit 44100 Hz
 * before it is analysed, and what the import does with that conversion switched off. Some tests
 * call the import in the same process on a workspace and a fake host, then read the messages,
 * questions, errors and warnings these two collected. Others run the command-line program in a
 * temporary folder and judge it by exit status, output and files. The input is synthesised or
 * written by each test into its own folder. Where leftovers of the conversion matter, TMPDIR must
 * point into that folder before the import starts.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/analysis_state.h"
#include "analysis/import_commands.h"
#include "analysis/import_conversion.h"
#include "core/command_map.h"
#include "core/extra_settings_file.h"
#include "core/workspace.h"
#include "support/audio_maker.h"
#include "support/fake_host.h"
#include "support/run_vorn.h"
#include "support/temp_folder.h"
#include "support/wav_maker.h"

namespace vorn {
namespace {

using namespace vorn::testing;

// A workspace importing into `folder` with the conversion mode given.
struct ConversionFixture {
    // Dir2 must be set before the import, as the analyzer file goes there when no output path is
    // given. The mode is set directly, so no settings file plays a part.
    ConversionFixture(const TempFolder& folder, AudioConversion mode) {
        ws.ui.Text("Dir2") = folder.Path();
        ws.analysis.conversion = mode;
    }
    Workspace ws;
    FakeHost host;
};

// The row of the highest left level of the Buffer column and that level.
std::pair<int, double> SpectrumPeak(const Workspace& ws) {
    // The strict comparison keeps the lowest row when several share the highest level.
    int best = 1;
    for (int row = 2; row <= 1000; ++row)
        if (ws.spectrum.Value(row, kLeft, kBuffer) > ws.spectrum.Value(best, kLeft, kBuffer)) best = row;
    return {best, ws.spectrum.Value(best, kLeft, kBuffer)};
}

// Counts the direct entries, subfolders included, without going down into them.
size_t FilesIn(const std::string& folder) {
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++files;
    return files;
}

// The system's temporary folder pointed into a test folder, so that what the import leaves there shows.
class ScratchTemp {
  public:
    // The initialiser saves the old value before the body replaces it. getenv gives null for an
    // unset variable, and a string must not be built from null, so unset is kept as an empty
    // string and the destructor unsets the variable again.
    explicit ScratchTemp(const std::string& folder)
        : old_(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "") {
        // The folder must exist before TMPDIR names it, as the standard library's temporary path
        // lookup fails on a missing folder.
        std::filesystem::create_directories(folder);
        setenv("TMPDIR", folder.c_str(), 1);
    }
    ~ScratchTemp() {
        if (old_.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", old_.c_str(), 1);
    }

  private:
    std::string old_;
};

TEST(ImportConversion, A48kHzToneShowsAtTheSameRowAndLevelAsAt44100) {
    TempFolder folder;
    // Declared after the folder, so it is destroyed first and TMPDIR is restored before the folder
    // it points into goes away.
    const ScratchTemp scratch(folder.File("tmp"));
    ConversionFixture reference(folder, AudioConversion::kAlways);
    ASSERT_TRUE(WriteAudio(folder.File("tone44.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2,
                           StereoSine(1000, 44100, 2.5, 0.5)));
    ASSERT_TRUE(ImportWavFile(reference.ws, reference.host, folder.File("tone44.wav")));
    const auto [row, level] = SpectrumPeak(reference.ws);
    struct Case {
        const char* name;
        int format;
    };
    for (const Case& c : {Case{"tone16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
                          Case{"tone24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24},
                          Case{"tonefloat.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT},
                          Case{"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24}}) {
        // A new workspace for each format, so that neither the spectrum nor an error of the case
        // before can carry over.
        ConversionFixture f(folder, AudioConversion::kAlways);
        ASSERT_TRUE(WriteAudio(folder.File(c.name), c.format, 48000, 2, StereoSine(1000, 48000, 2.5, 0.5)));
        ASSERT_TRUE(ImportWavFile(f.ws, f.host, folder.File(c.name))) << c.name;
        const auto [convertedRow, convertedLevel] = SpectrumPeak(f.ws);
        EXPECT_EQ(convertedRow, row) << c.name;
        // Resampling and rounding to 16 bits move the level slightly, so it gets a tolerance while
        // the row must match exactly.
        EXPECT_NEAR(convertedLevel, level, 0.1) << c.name;
        EXPECT_EQ(f.ws.run.errorsRaised.size(), 0u) << c.name;
    }
    // Read as it is, the 16-bit 48 kHz tone lands about 8.8 % low, with a warning.
    ConversionFixture unconverted(folder, AudioConversion::kNever);
    // This reads the tone16.wav that the loop wrote, so it has to come after it.
    ASSERT_TRUE(ImportWavFile(unconverted.ws, unconverted.host, folder.File("tone16.wav")));
    // Samples taken at 48000 Hz but read as 44100 Hz scale the pitch by 44100 / 48000 = 0.91875,
    // which makes 918.75 Hz of the tone.
    EXPECT_EQ(SpectrumPeak(unconverted.ws).first, row - 10);  // 919 Hz instead of 1000 Hz
    ASSERT_EQ(unconverted.ws.run.warningsRaised.size(), 1u);
    EXPECT_EQ(unconverted.ws.run.warningsRaised[0],
              "tone16.wav: the spectrum assumes 44100 Hz; this file has 48000 Hz");
    EXPECT_EQ(FilesIn(folder.File("tmp")), 0u) << "the converted copies are removed";
}

// With conversion on a 24-bit WAV is converted with neither the refusal box nor a question; with it off
// the reader's refusal box alone is shown.
TEST(ImportConversion, A24BitWavIsConvertedSilentlyOrRefusedByTheReadersBoxAlone) {
    for (const AudioConversion mode : {AudioConversion::kAlways, AudioConversion::kNever}) {
        TempFolder folder;
        const ScratchTemp scratch(folder.File("tmp"));
        ConversionFixture f(folder, mode);
        const std::string path = folder.File("deep.wav");
        ASSERT_TRUE(
            WriteAudio(path, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 44100, 2, StereoSine(440, 44100, 1, 0.3)));
        const bool converts = mode == AudioConversion::kAlways;
        EXPECT_EQ(ImportWavFile(f.ws, f.host, path), converts);
        EXPECT_TRUE(f.host.questions.empty());
        EXPECT_EQ(std::filesystem::exists(folder.File("deep.vrn")), converts);
        if (converts) {
            EXPECT_TRUE(f.host.messages.empty());
            EXPECT_TRUE(f.ws.run.errorsRaised.empty());
        } else {
            ASSERT_EQ(f.host.messages.size(), 1u);
            // rfind with position 0 can match at the very start alone, so a result of 0 means that
            // the text begins with this prefix.
            EXPECT_EQ(f.host.messages[0].rfind("Please Convert File   " + path + "   to   WAV-Format", 0),
                      0u);
            EXPECT_FALSE(f.ws.run.errorsRaised.empty());
        }
        // The flag is back at 0 after a refusal too: ImportWavFile does not leave it standing for
        // the next command.
        EXPECT_EQ(f.ws.run.importFailed, 0);
    }
}

TEST(ImportConversion, OtherFilesAreConvertedWithoutAskingAndNamedAfterTheOriginal) {
    TempFolder folder;
    ConversionFixture f(folder, AudioConversion::kAlways);
    ASSERT_TRUE(WriteAudio(folder.File("Song.flac"), SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 48000, 1,
                           std::vector<float>(48000, 0.25f)));
    ASSERT_TRUE(ImportWavFile(f.ws, f.host, folder.File("Song.flac")));
    EXPECT_TRUE(f.host.questions.empty());
    EXPECT_TRUE(std::filesystem::exists(folder.File("Song.vrn")));
    // A file that is not a WAV keeps its extension in the stored name, while the analyzer file
    // replaces it with .vrn.
    EXPECT_EQ(f.ws.ui.Text("NewFileName1"), "Song.flac");
    bool converting = false;
    for (const std::string& line : f.ws.run.programLog)
        converting |= line.find("Converting Song.flac (FLAC, 16-bit, 48000 Hz) to 16-bit 44100 Hz") !=
                      std::string::npos;
    EXPECT_TRUE(converting);
}

// A truncated FLAC and a text file named .wav alike: refused with the decoder's reason, no conversion box.
TEST(ImportConversion, UnreadableFilesAreRefusedWithTheDecodersReason) {
    for (const auto& [name, content] : {std::pair{"broken.flac", "fLaC but nothing after it"},
                                        std::pair{"broken.wav", "just some notes, not a recording\n"}}) {
        // A folder of its own for each case, so the count at the end sees one input and whatever
        // the import left beside it.
        TempFolder folder;
        ConversionFixture f(folder, AudioConversion::kAlways);
        const std::string path = folder.Write(name, content);
        EXPECT_FALSE(ImportWavFile(f.ws, f.host, path)) << name;
        ASSERT_EQ(f.ws.run.errorsRaised.size(), 1u) << name;
        const std::string refusal = path + "   cannot import file.\n";
        const std::string& error = f.ws.run.errorsRaised[0];
        EXPECT_EQ(error.rfind(refusal, 0), 0u) << error;
        // The refusal ends in a line break, so any greater length means that a reason stands on
        // the line after it.
        EXPECT_GT(error.size(), refusal.size()) << name << ": the decoder's reason follows";
        EXPECT_EQ(error.find("Please Convert"), std::string::npos) << error;
        // The text after << is evaluated just when the check fails, thus when there is a message,
        // so messages[0] is not read from an empty list.
        EXPECT_TRUE(f.host.messages.empty()) << name << ": " << f.host.messages[0];
        EXPECT_EQ(FilesIn(folder.Path()), 1u) << name;
    }
    // Audio of another format under a .wav name is converted like any other file.
    TempFolder folder;
    ConversionFixture f(folder, AudioConversion::kAlways);
    // The name says WAV and the content is FLAC, so the import has to go by what the file holds.
    ASSERT_TRUE(WriteAudio(folder.File("Song.wav"), SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 1,
                           std::vector<float>(44100, 0.25f)));
    EXPECT_TRUE(ImportWavFile(f.ws, f.host, folder.File("Song.wav")));
    EXPECT_TRUE(f.ws.run.errorsRaised.empty());
}

TEST(ImportConversion, TheOptionsToggleIsKeptInTheExtraSettingsFile) {
    TempFolder folder;
    Workspace ws;
    FakeHost host;
    ws.folders.program = folder.Path();
    // The program folder has no settings file yet, so this shows the default: conversion is on.
    LoadConversionToggle(ws);
    EXPECT_TRUE(ws.ui.Checked("ConvertAudio"));
    EXPECT_EQ(ws.analysis.conversion, AudioConversion::kAlways);
    // The click command takes the state from the box, so the new value must be in place before it
    // runs.
    ws.ui.Value("ConvertAudio") = 0;
    BuildCommandMap().Run("ConvertAudio_Click", ws, host);
    EXPECT_EQ(ws.analysis.conversion, AudioConversion::kNever);
    EXPECT_EQ(ReadExtraSettings(folder.Path()).at("ConvertAudio"), "0");
    // A second workspace on the same folder stands for the next start of the program: the setting
    // can reach it through the file alone.
    Workspace later;
    later.folders.program = folder.Path();
    LoadConversionToggle(later);
    EXPECT_FALSE(later.ui.Checked("ConvertAudio"));
    EXPECT_EQ(later.analysis.conversion, AudioConversion::kNever);
}

// Lines of an analyzer file apart from the file name (line 2) and the date (line 7).
std::string WithoutNameAndDate(const std::string& content) {
    std::string kept;
    size_t start = 0;
    for (int line = 1; start < content.size(); ++line) {
        const size_t end = content.find("\r\n", start);
        // The line break belongs to the line before it, and a last line without one runs to the
        // end of the text. For "A\r\nB\r\nC" the first line has end = 1 and next = 3, and the
        // result is "A\r\nC".
        const size_t next = end == std::string::npos ? content.size() : end + 2;
        if (line != 2 && line != 7) kept += content.substr(start, next - start);
        start = next;
    }
    return kept;
}

// Lines count from 1, and the content must have at least `wanted` of them, as the search does not
// check for a missing line break.
std::string Line(const std::string& content, int wanted) {
    size_t start = 0;
    for (int line = 1; line < wanted; ++line) start = content.find("\r\n", start) + 2;
    return content.substr(start, content.find("\r\n", start) - start);
}

TEST(ImportCommandConversion, AnImportedFlacIsTheImportOfItsConvertedWav) {
    TempFolder folder;
    std::vector<float> music;
    std::uint64_t state = 11;
    // Three seconds of interleaved stereo at 96000 Hz, 576000 values; the division by 32768 takes
    // 16-bit sizes to the -1..1 range of float audio.
    for (int i = 0; i < 2 * 96000 * 3; ++i)
        music.push_back(static_cast<float>(Noise(state, 20000)) / 32768.0f);
    ASSERT_TRUE(WriteAudio(folder.File("song.flac"), SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 96000, 2, music));
    const VornRun convert =
        RunVorn(folder, "convert " + folder.File("song.flac") + " --out " + folder.File("conv.wav"));
    ASSERT_EQ(convert.status, 0) << convert.err;
    EXPECT_EQ(convert.out, folder.File("conv.wav") + "\n");
    // Byte 45, counted from 1, is the first one after a 44-byte header. Both imports get the same
    // offset, because another start would shift the chunks and change the results.
    const VornRun direct = RunVorn(
        folder, "import " + folder.File("conv.wav") + " --offset 45 --out " + folder.File("conv.vrn"));
    ASSERT_EQ(direct.status, 0) << direct.err;
    // Without --out the analyzer file goes to the Sources folder under the test's home, and its
    // path is printed.
    const VornRun converted = RunVorn(folder, "import " + folder.File("song.flac") + " --offset 45");
    ASSERT_EQ(converted.status, 0) << converted.err;
    EXPECT_EQ(converted.out, folder.File("home/VORN Files/Sources/song.vrn") + "\n");
    const std::string a = folder.Read("conv.vrn");
    const std::string b = folder.Read("home/VORN Files/Sources/song.vrn");
    // Each records the audio it was made from; the rest is the same.
    EXPECT_NE(a.find("\r\nAUDIO!\r\n" + folder.File("conv.wav") + "\r\nEND!\r\n"), std::string::npos);
    EXPECT_NE(b.find("\r\nAUDIO!\r\n" + folder.File("song.flac") + "\r\nEND!\r\n"), std::string::npos);
    // The audio block names a different file in each, so the text is cut in front of it. Without
    // such a block find gives npos and the whole text stays.
    const auto withoutAudio = [](const std::string& text) { return text.substr(0, text.find("AUDIO!\r\n")); };
    // Comparing inside EXPECT_TRUE keeps a failure from printing both files in full.
    EXPECT_TRUE(WithoutNameAndDate(withoutAudio(a)) == WithoutNameAndDate(withoutAudio(b)));
    EXPECT_EQ(Line(a, 2), "conv");
    EXPECT_EQ(Line(b, 2), "song.flac");
}

TEST(ImportCommandConversion, NoConvertKeepsTheRefusalsAndWarnsOfOtherRates) {
    TempFolder folder;
    ASSERT_TRUE(WriteAudio(folder.File("deep.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_24, 44100, 2,
                           StereoSine(440, 44100, 1, 0.3)));
    ASSERT_TRUE(WriteAudio(folder.File("fast.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 2,
                           StereoSine(440, 48000, 1, 0.3)));
    const VornRun deep = RunVorn(folder, "import --no-convert " + folder.File("deep.wav"));
    // The status is the raw wait status, so the exit code has to be taken out of it; a plain
    // comparison works for 0 alone.
    EXPECT_EQ(WEXITSTATUS(deep.status), 1);
    EXPECT_NE(deep.err.find("Please Convert File   " + folder.File("deep.wav")), std::string::npos)
        << deep.err;
    EXPECT_NE(deep.err.find(folder.File("deep.wav") + "   cannot import file."), std::string::npos)
        << deep.err;
    // The option stands behind the file here and in front of it above: both orders are accepted.
    const VornRun fast = RunVorn(folder, "import " + folder.File("fast.wav") + " --no-convert");
    EXPECT_EQ(fast.status, 0) << fast.err;
    // The warning has to be the first thing on the error output, and the import still succeeds.
    EXPECT_EQ(fast.err.rfind("fast.wav: the spectrum assumes 44100 Hz; this file has 48000 Hz\n", 0), 0u)
        << fast.err;
    const VornRun converted = RunVorn(folder, "import " + folder.File("deep.wav"));
    EXPECT_EQ(converted.status, 0) << converted.err;
    EXPECT_EQ(converted.err.find("clipped"), std::string::npos) << converted.err;
}

TEST(ConvertCommand, ConvertsEachFileAndGoesOnAfterAFailure) {
    TempFolder folder;
    ASSERT_TRUE(WriteAudio(folder.File("a.flac"), SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 48000, 2,
                           StereoSine(440, 48000, 0.5, 0.3)));
    // Float audio can hold values beyond full scale. All 1000 samples are 1.5, so the clipping
    // count must be exactly 1000.
    ASSERT_TRUE(WriteAudio(folder.File("b.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, 1,
                           std::vector<float>(1000, 1.5f)));
    folder.Write("c.ogg", "not an ogg file");
    std::filesystem::create_directory(folder.File("out"));
    const VornRun run =
        RunVorn(folder, "convert " + folder.File("a.flac") + " " + folder.File("b.wav") + " " +
                            folder.File("c.ogg") + " --out-dir " + folder.File("out") + " --jobs 2");
    // One failed file makes the exit status 1, though the other two are converted.
    EXPECT_EQ(WEXITSTATUS(run.status), 1);
    // With two jobs either file may finish first, yet the paths are printed in the order of the
    // arguments.
    EXPECT_EQ(run.out, folder.File("out/a.wav") + "\n" + folder.File("out/b.wav") + "\n");
    EXPECT_NE(run.err.find(folder.File("b.wav") + ": 1000 samples were beyond full scale and were clipped"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("vorn convert: " + folder.File("c.ogg") + ": "), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(folder.File("out/c.wav")));
    // Without an output option the result goes beside the input. For b.wav the plain name would be
    // the input itself, so the result is b-16bit.wav.
    const VornRun beside = RunVorn(folder, "convert " + folder.File("b.wav"));
    EXPECT_EQ(beside.out, folder.File("b-16bit.wav") + "\n");
    // Naming both an output file and an output folder is a usage error, with status 2 to tell it
    // from a failed conversion.
    const VornRun usage = RunVorn(folder, "convert " + folder.File("a.flac") + " --out x.wav --out-dir y");
    EXPECT_EQ(WEXITSTATUS(usage.status), 2);
}

}  // namespace
}  // namespace vorn
