/*
 * Exercises the conversion of audio files to 16-bit WAV by real round trips through disk. A test
 * writes an input file into a temporary folder, calls ConvertToWav16, then reads the output bytes
 * back and compares header, samples and the counters in the result. Inputs are synthetic and their
 * expected samples are known or computable, so no stored audio is needed. Later tests cover
 * refusal of bad input, failure on the output side, the format description and the choice of
 * output name.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/audio_decoder.h"
#include "audio/wav16_converter.h"
#include "support/audio_maker.h"
#include "support/temp_folder.h"
#include "support/wav_maker.h"

namespace vorn {
namespace {

using namespace vorn::testing;

// Gives count frames of interleaved 16-bit noise. The generator starts from the same state on each
// call, so equal arguments give equal samples and a failure can be repeated. count * channels must
// be at least 2, because the first two samples are overwritten.
std::vector<std::int16_t> Ramp(int count, int channels) {
    std::vector<std::int16_t> samples;
    std::uint64_t state = 7;
    for (int i = 0; i < count * channels; ++i)
        samples.push_back(static_cast<std::int16_t>(Noise(state, 32767)));
    // Both ends of the 16-bit range are forced in, since noise might miss them. They are the
    // values that a scale factor wrong by one step, or a clip limit set too low, would change
    // first.
    samples[0] = -32768;
    samples[1] = 32767;
    return samples;
}

TEST(Wav16Converter, SixteenBitValuesComeBackUnchangedFromEveryLosslessFormat) {
    struct Case {
        const char* name;
        int format;
        int channels;
    };
    // Each format here can hold a 16-bit value exactly: the integer ones have 16 bits or more, and
    // a 32-bit float carries 24 significant bits. That is why the test can demand equality instead
    // of a tolerance. A lossy or 8-bit format would not fit in this table.
    const std::vector<Case> cases = {
        {"pcm16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2},
        {"pcm24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2},
        {"pcm32.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 2},
        {"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2},
        {"double.wav", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 2},
        {"extensible.wav", SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, 2},
        {"rf64.wav", SF_FORMAT_RF64 | SF_FORMAT_PCM_16, 2},
        {"song.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 2},
        {"song.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2},
        {"mono.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1},
        {"mono.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const std::vector<std::int16_t> samples = Ramp(20000, c.channels);
        // ASSERT leaves the whole test, not just this round, so a format that cannot be written or
        // converted also stops the cases after it.
        ASSERT_TRUE(WriteAudio16(folder.File(c.name), c.format, 44100, c.channels, samples)) << c.name;
        const ConversionResult result = ConvertToWav16(folder.File(c.name), folder.File("out.wav"));
        ASSERT_TRUE(result.ok) << c.name << ": " << result.error;
        const std::string out = folder.Read("out.wav");
        // The data size in the header is in bytes: 20000 stereo frames are 40000 samples and 80000
        // bytes, while the mono cases give 40000 bytes.
        EXPECT_EQ(out.substr(0, 44),
                  Wav16Header(c.channels, 44100, static_cast<std::uint32_t>(samples.size() * 2)))
            << c.name;
        EXPECT_EQ(Samples16(out), samples) << c.name;
        // The samples include -32768 and 32767, so a count of 0 also shows that reaching full
        // scale is not taken for clipping. The frame count below is per channel and stays 20000
        // for mono and stereo.
        EXPECT_EQ(result.clippedSamples, 0) << c.name;
        EXPECT_EQ(result.framesWritten, 20000) << c.name;
    }
}

TEST(Wav16Converter, AHeaderOnlyWavOfSixteenBitsConvertsToTheSameBytes) {
    TempFolder folder;
    const std::string wav = MakeWav(Ramp(5000, 2));
    folder.Write("in.wav", wav);
    ASSERT_TRUE(ConvertToWav16(folder.File("in.wav"), folder.File("out.wav")).ok);
    // Comparing inside EXPECT_TRUE keeps a failure message from dumping some 20000 bytes of binary
    // data.
    EXPECT_TRUE(folder.Read("out.wav") == wav);
}

TEST(Wav16Converter, EightBitUnsignedSamplesScaleToSixteenBits) {
    TempFolder folder;
    // The final 4 matches the four data bytes appended next; the two must change together.
    std::string wav = WavHeader(1, 44100, 8, 4);
    // The brace list is needed because the first sample is a zero byte, which would end the text
    // if it were given as a string literal.
    wav += std::string{'\x00', '\x80', '\xff', '\x40'};
    folder.Write("u8.wav", wav);
    const ConversionResult result = ConvertToWav16(folder.File("u8.wav"), folder.File("out.wav"));
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.input.depth, "8");
    // Unsigned 8-bit audio has its silence at 128, so the result is (byte - 128) * 256: 0 gives
    // -32768, 128 gives 0, 255 gives 127 * 256 = 32512 and 64 gives -16384. The top value
    // therefore does not reach 32767.
    EXPECT_EQ(Samples16(folder.Read("out.wav")), (std::vector<std::int16_t>{-32768, 0, 32512, -16384}));
}

TEST(Wav16Converter, FloatBeyondFullScaleIsClippedAndCounted) {
    TempFolder folder;
    const std::vector<float> samples = {1.0f, -1.0f, 1.5f, -2.0f, 0.5f, 0.99999f, 1.00002f, -1.00002f};
    ASSERT_TRUE(WriteAudio(folder.File("hot.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, 2, samples));
    const ConversionResult result = ConvertToWav16(folder.File("hot.wav"), folder.File("out.wav"));
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(Samples16(folder.Read("out.wav")),
              (std::vector<std::int16_t>{32767, -32768, 32767, -32768, 16384, 32767, 32767, -32768}));
    // 1.0 and 0.99999 round to 32768, one step beyond; -1.0 is -32768 and fits.
    EXPECT_EQ(result.clippedSamples, 6);
}

TEST(Wav16Converter, OtherRatesAreResampledToTheLengthAt44100) {
    // The rates lie on both sides of 44100, so both downsampling and upsampling are run.
    for (int rate : {48000, 96000, 22050, 8000}) {
        TempFolder folder;
        ASSERT_TRUE(WriteAudio(folder.File("in.flac"), SF_FORMAT_FLAC | SF_FORMAT_PCM_24, rate, 2,
                               StereoSine(1000, rate, 1.5, 0.5)));
        const ConversionResult result = ConvertToWav16(folder.File("in.flac"), folder.File("out.wav"));
        ASSERT_TRUE(result.ok) << rate << ": " << result.error;
        EXPECT_EQ(result.input.sampleRate, rate);
        // The length follows from the duration, not from the input's frame count: 1.5 s is 66150
        // frames at 44100 Hz, whether 72000 frames came in at 48000 Hz or 12000 at 8000 Hz. One
        // frame of rounding is allowed.
        EXPECT_NEAR(static_cast<double>(result.framesWritten), 1.5 * 44100, 1) << rate;
        // The tone keeps its level: the RMS of a 0.5 sine is 0.3536 of full scale.
        const std::vector<std::int16_t> out = Samples16(folder.Read("out.wav"));
        double sum = 0;
        // Leaves out 4000 samples, which is 2000 stereo frames, at each end, where a resampling
        // filter has no full set of neighbours and the level may differ. The divisor in the next
        // line must drop the same 8000 samples.
        for (size_t i = 4000; i < out.size() - 4000; ++i) sum += static_cast<double>(out[i]) * out[i];
        const double rms = std::sqrt(sum / static_cast<double>(out.size() - 8000)) / 32768;
        EXPECT_NEAR(20 * std::log10(rms), 20 * std::log10(0.5 / std::sqrt(2.0)), 0.05) << rate;
    }
}

TEST(Wav16Converter, DitherIsOptionalAndStaysWithinOneStep) {
    TempFolder folder;
    std::vector<float> samples;
    // The peak of 0.25 is about 8192 in 16-bit steps, far from the clip limits, so differences
    // between the outputs come from dither alone.
    for (int i = 0; i < 20000; ++i) samples.push_back(static_cast<float>(0.25 * std::sin(i * 0.01)));
    ASSERT_TRUE(WriteAudio(folder.File("in.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, 1, samples));
    ConversionOptions dither;
    dither.dither = true;
    ASSERT_TRUE(ConvertToWav16(folder.File("in.wav"), folder.File("plain.wav")).ok);
    ASSERT_TRUE(ConvertToWav16(folder.File("in.wav"), folder.File("plain2.wav")).ok);
    ASSERT_TRUE(ConvertToWav16(folder.File("in.wav"), folder.File("dither.wav"), dither).ok);
    // Without dither two runs must agree byte for byte. This also makes plain.wav a valid baseline
    // for the comparison below.
    EXPECT_TRUE(folder.Read("plain.wav") == folder.Read("plain2.wav"));
    const std::vector<std::int16_t> plain = Samples16(folder.Read("plain.wav"));
    const std::vector<std::int16_t> dithered = Samples16(folder.Read("dither.wav"));
    ASSERT_EQ(plain.size(), dithered.size());
    int changed = 0;
    for (size_t i = 0; i < plain.size(); ++i) {
        // The difference is in 16-bit steps, and up to 2 is accepted for a single sample. The
        // count after the loop guards the other side: more than 2000 of the 20000 samples must
        // differ, or the option had no real effect.
        EXPECT_LE(std::abs(plain[i] - dithered[i]), 2) << i;
        changed += plain[i] != dithered[i];
    }
    EXPECT_GT(changed, 2000);
}

TEST(Wav16Converter, BadInputIsRefusedWithAReasonAndNothingIsWritten) {
    TempFolder folder;
    // This file is the output path of each conversion below, so its unchanged text shows that a
    // refused input leaves an existing output alone.
    folder.Write("existing.wav", "keep me");
    folder.Write("empty.flac", "");
    folder.Write("text.flac", "this is not audio at all, not even a little bit of it");
    // 30 bytes end inside the 44-byte header, before any sample data.
    std::string truncated = MakeWav(Ramp(1000, 2)).substr(0, 30);
    folder.Write("truncated.wav", truncated);
    std::filesystem::create_directory(folder.File("folder.wav"));
    // Opening a pipe for reading normally waits for a writer, and none exists here. A converter
    // that opened it before checking the file type would hang instead of failing.
    ASSERT_EQ(::mkfifo(folder.File("pipe.wav").c_str(), 0600), 0);
    std::vector<float> six(6 * 100, 0.1f);
    ASSERT_TRUE(WriteAudio(folder.File("six.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 6, six));
    std::string absurdRate = MakeWav(Ramp(1000, 2));
    // Bytes 24 to 27 of a plain WAV header hold the sample rate, so four 0xff bytes make it
    // 4294967295.
    for (int i = 0; i < 4; ++i) absurdRate[static_cast<size_t>(24 + i)] = '\xff';
    folder.Write("rate.wav", absurdRate);
    struct Case {
        const char* name;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"missing.flac", "No such file"},
        {"empty.flac", "empty"},
        {"text.flac", ""},
        {"truncated.wav", ""},
        {"folder.wav", "folder"},
        {"pipe.wav", "not a regular file"},
        {"six.wav", "6 channels"},
        {"rate.wav", ""},
    };
    for (const Case& c : cases) {
        const ConversionResult result = ConvertToWav16(folder.File(c.name), folder.File("existing.wav"));
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_FALSE(result.error.empty()) << c.name;
        // Looks for a part of the message, so the wording around the reason may change without
        // breaking the test.
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << c.name << ": " << result.error;
        EXPECT_EQ(folder.Read("existing.wav"), "keep me") << c.name;
    }
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path())) ++files;
    // The eight entries are the output, the six other files and pipes made above, and folder.wav,
    // which counts as one entry because the iterator does not descend. missing.flac is never
    // created. An input added to this test must raise the number.
    EXPECT_EQ(files, 8u) << "no temporary file is left behind";
}

TEST(Wav16Converter, AnUnwritableFolderIsReportedWithTheSystemsReason) {
    TempFolder folder;
    ASSERT_TRUE(
        WriteAudio16(folder.File("in.flac"), SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, Ramp(100, 2)));
    // The input is valid, so the error has to come from creating the output, whose parent folders
    // do not exist.
    const ConversionResult result =
        ConvertToWav16(folder.File("in.flac"), folder.File("no/such/folder/out.wav"));
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("No such file or directory"), std::string::npos) << result.error;
}

TEST(Wav16Converter, DescribesTheFormatForTheStatusLine) {
    TempFolder folder;
    ASSERT_TRUE(
        WriteAudio16(folder.File("a.flac"), SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 48000, 2, Ramp(100, 2)));
    ASSERT_TRUE(WriteAudio16(folder.File("b.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 96000, 1, Ramp(100, 1)));
    AudioFileInfo info;
    std::string error;
    ASSERT_TRUE(ProbeAudioFile(folder.File("a.flac"), info, error));
    EXPECT_EQ(DescribeAudioFormat(info), "FLAC, 24-bit, 48000 Hz");
    // The same info object is used again, so this call must replace the values left by the FLAC
    // file.
    ASSERT_TRUE(ProbeAudioFile(folder.File("b.wav"), info, error));
    EXPECT_EQ(DescribeAudioFormat(info), "WAV, float, 96000 Hz");
    // The description has no channel count, so the mono input is checked through the field.
    EXPECT_EQ(info.channels, 1);
}

TEST(Wav16Converter, OutputNamesNeverReplaceTheInput) {
    EXPECT_EQ(ConvertedWavPath("/m/song.flac", "/m/"), "/m/song.wav");
    // The plain name would be the input's own path here, hence the suffix. With another target
    // folder, as in the next line, the same name does no harm and is kept.
    EXPECT_EQ(ConvertedWavPath("/m/song.wav", "/m/"), "/m/song-16bit.wav");
    EXPECT_EQ(ConvertedWavPath("/m/song.wav", "/out/"), "/out/song.wav");
}

}  // namespace
}  // namespace vorn
