/*
 * Round-trip tests of the audio file writer: samples go out through Open, Write and Commit and
 * come back through a decoder for comparison. Write changes the caller's buffer in place, so the
 * buffer after the call, not the original signal, is the reference. The file appears in the folder
 * only through Commit, and the tests count directory entries to check that. Format choice by file
 * extension is checked separately, without touching the disk.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/audio_decoder.h"
#include "render/audio_file_writer.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

// Uses EXPECT rather than ASSERT because gtest's fatal assertions need a function returning void.
// A failed Open is therefore reported, but the code runs on with whatever Info gives.
std::vector<float> ReadBack(const std::string& path, AudioFileInfo& info) {
    AudioDecoder decoder;
    EXPECT_TRUE(decoder.Open(path)) << decoder.Error();
    info = decoder.Info();
    std::vector<float> samples(static_cast<size_t>(info.frames * info.channels));
    EXPECT_EQ(decoder.Read(samples.data(), info.frames), info.frames);
    return samples;
}

// What Write leaves in its buffer is what the file holds, for every container and depth.
TEST(AudioFileWriter, FileHoldsTheQuantizedSamplesItReports) {
    struct Case {
        const char* name;
        OutputFormat format;
        const char* depth;
    };
    const std::vector<Case> cases = {{"a.wav", {false, SampleDepth::kInt16}, "16"},
                                     {"b.wav", {false, SampleDepth::kInt24}, "24"},
                                     {"c.wav", {false, SampleDepth::kFloat32}, "float"},
                                     {"d.flac", {true, SampleDepth::kInt16}, "16"},
                                     {"e.flac", {true, SampleDepth::kInt24}, "24"}};
    testing::TempFolder folder;
    for (const Case& c : cases) {
        std::vector<float> samples;
        // Even indices are the left channel and odd ones the right, which runs one radian ahead,
        // so swapped channels would show up.
        for (int i = 0; i < 20000; ++i)
            samples.push_back(static_cast<float>(0.9 * std::sin(i * 0.01 + (i % 2))));
        samples.push_back(1.5f);  // beyond full scale: limited in integer files
        samples.push_back(-1.5f);
        AudioFileWriter writer;
        ASSERT_TRUE(writer.Open(folder.File(c.name), 2, 48000, c.format)) << writer.Error();
        // Write overwrites its input, so the copy keeps the original for the check that quantizing
        // changed something.
        std::vector<float> written = samples;
        ASSERT_TRUE(writer.Write(written.data(), 5000)) << writer.Error();
        // 20002 values make 10001 stereo frames. The first call takes 5000 frames, or 10000
        // values, so the second starts at value 10000 and takes the remaining 5001.
        ASSERT_TRUE(writer.Write(written.data() + 10000, 5001)) << writer.Error();
        ASSERT_TRUE(writer.Commit()) << writer.Error();
        AudioFileInfo info;
        const std::vector<float> back = ReadBack(folder.File(c.name), info);
        EXPECT_EQ(info.sampleRate, 48000) << c.name;
        EXPECT_EQ(info.depth, c.depth) << c.name;
        EXPECT_EQ(back, written) << c.name;
        // Only 1.5 and -1.5 exceed full scale, since the sines peak at 0.9. A float file holds
        // them as they are and counts none.
        EXPECT_EQ(writer.ClippedSamples(), c.format.depth == SampleDepth::kFloat32 ? 0 : 2) << c.name;
        if (c.format.depth != SampleDepth::kFloat32) {
            EXPECT_NE(written, samples) << c.name << ": not quantized";
        }
    }
    // Only the five files: no temporary file is left beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 5);
}

TEST(AudioFileWriter, RefusesFloatFlacAndLeavesNothingWithoutCommit) {
    testing::TempFolder folder;
    AudioFileWriter refused;
    EXPECT_FALSE(refused.Open(folder.File("x.flac"), 2, 44100, {true, SampleDepth::kFloat32}));
    EXPECT_NE(refused.Error().find("FLAC"), std::string::npos);
    {
        // The inner scope destroys the writer before the folder is examined, without a Commit.
        AudioFileWriter abandoned;
        ASSERT_TRUE(abandoned.Open(folder.File("y.wav"), 1, 44100, {false, SampleDepth::kInt16}));
        std::vector<float> samples(1000, 0.25f);
        ASSERT_TRUE(abandoned.Write(samples.data(), 1000));
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST(AudioFileWriter, KnowsTheFormatByTheExtension) {
    OutputFormat format;
    EXPECT_TRUE(OutputFormatForPath("/a/b.FLAC", format));
    EXPECT_TRUE(format.flac);
    // Reuses the variable that the FLAC path set to true, so the call has to clear the flag
    // itself.
    EXPECT_TRUE(OutputFormatForPath("b.wav", format));
    EXPECT_FALSE(format.flac);
    EXPECT_FALSE(OutputFormatForPath("b.mp3", format));
    // A bare name without a dot has no extension, even if it spells one.
    EXPECT_FALSE(OutputFormatForPath("wav", format));
}

}  // namespace
}  // namespace vorn
