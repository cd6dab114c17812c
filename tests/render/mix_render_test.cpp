#include <gtest/gtest.h>

#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "audio/audio_decoder.h"
#include "audio/loudness_meter.h"
#include "render/mix_render.h"
#include "support/audio_maker.h"
#include "support/temp_folder.h"
#include "support/wav_maker.h"

namespace vorn {
namespace {

std::vector<float> ReadAll(const std::string& path, AudioFileInfo* info = nullptr) {
    AudioDecoder decoder;
    EXPECT_TRUE(decoder.Open(path)) << decoder.Error();
    std::vector<float> samples(static_cast<size_t>(decoder.Info().frames * decoder.Info().channels));
    EXPECT_EQ(decoder.Read(samples.data(), decoder.Info().frames), decoder.Info().frames);
    if (info) *info = decoder.Info();
    return samples;
}

// Music-like stereo of `frames` frames as 16-bit WAV at 44.1 kHz.
std::string WriteMix(const testing::TempFolder& folder, const std::string& name, std::int64_t frames) {
    return folder.Write(name, testing::MakeWav(testing::MusicLikeFrames(frames)));
}

RenderJob Job(const std::string& mix, const std::string& out, SampleDepth depth) {
    RenderJob job;
    job.mixPath = mix;
    job.outPath = out;
    job.format.depth = depth;
    return job;
}

// Without EQ and limiter only the gain changes the samples: exactly, in a float file.
TEST(MixRender, WithoutEqAndLimiterOnlyTheGainChangesTheMix) {
    testing::TempFolder folder;
    const std::string mix = WriteMix(folder, "mix.wav", 100003);
    RenderJob job = Job(mix, folder.File("out.wav"), SampleDepth::kFloat32);
    job.targetLufs = -14;
    job.limiter = false;
    const RenderResult result = RenderMix(job);
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_TRUE(result.equalizedLoudness);
    EXPECT_DOUBLE_EQ(result.gainDb, -14 - *result.equalizedLoudness);
    const std::vector<float> in = ReadAll(mix), out = ReadAll(folder.File("out.wav"));
    ASSERT_EQ(out.size(), in.size());
    const double gain = std::pow(10.0, result.gainDb / 20);
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_EQ(out[i], static_cast<float>(static_cast<double>(in[i]) * gain)) << i;
    ASSERT_TRUE(result.outputLoudness);
    EXPECT_NEAR(*result.outputLoudness, -14, 0.01);
    EXPECT_EQ(result.largestReductionDb, 0);
}

// A symmetric FIR centred on its latency: the output lines up with the input and has its length, also
// for a mix shorter than the filter and one ending inside a block.
TEST(MixRender, EqOutputLinesUpWithTheMix) {
    testing::TempFolder folder;
    for (const std::int64_t frames : {std::int64_t{7}, std::int64_t{70001}}) {
        const std::string mix = WriteMix(folder, "mix.wav", frames);
        RenderJob job = Job(mix, folder.File("out.wav"), SampleDepth::kFloat32);
        job.limiter = false;
        job.design = [](int rate, int channels) {
            EXPECT_EQ(rate, 44100);
            RenderFilters filters;
            std::vector<double> taps(1024, 0.0);
            taps[511] = 0.25, taps[512] = 0.5, taps[513] = 0.25;
            filters.taps.assign(static_cast<size_t>(channels), taps);
            filters.latency = 512;
            return filters;
        };
        const RenderResult result = RenderMix(job);
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.frames, frames);
        const std::vector<float> in = ReadAll(mix), out = ReadAll(folder.File("out.wav"));
        ASSERT_EQ(out.size(), in.size());
        const auto at = [&](std::int64_t n, int c) {
            return n < 0 || n >= frames ? 0.0 : static_cast<double>(in[static_cast<size_t>(2 * n + c)]);
        };
        for (std::int64_t n = 0; n < frames; ++n)
            for (int c = 0; c < 2; ++c)
                ASSERT_NEAR(out[static_cast<size_t>(2 * n + c)],
                            0.25 * at(n - 1, c) + 0.5 * at(n, c) + 0.25 * at(n + 1, c), 1e-5)
                    << n;
    }
}

// A quiet mix raised to a loud target: the limiter holds the ceiling on what was written (16 bits,
// dithered) and the loudness lands on the target while the limiter takes less than 3 dB.
TEST(MixRender, ReachesTheTargetUnderTheCeiling) {
    testing::TempFolder folder;
    const std::string mix = WriteMix(folder, "mix.wav", 44100 * 20);
    RenderJob job = Job(mix, folder.File("out.flac"), SampleDepth::kInt16);
    job.format.flac = true;
    job.targetLufs = -7;
    job.ceilingDbtp = -1;
    const RenderResult result = RenderMix(job);
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_TRUE(result.outputLoudness && result.outputTruePeak);
    EXPECT_LE(*result.outputTruePeak, -1.0);
    EXPECT_GT(result.largestReductionDb, 0.1) << result.gainDb;
    EXPECT_LT(result.largestReductionDb, 3);
    EXPECT_GT(result.limitingShare, 0);
    EXPECT_LT(result.limitingShare, 1);
    EXPECT_NEAR(*result.outputLoudness, -7, 0.5);
    // The figures are those of the file.
    AudioFileInfo info;
    const std::vector<float> out = ReadAll(folder.File("out.flac"), &info);
    LoudnessMeter meter(2, 44100);
    meter.AddFrames(out.data(), info.frames);
    EXPECT_DOUBLE_EQ(*meter.IntegratedLoudness(), *result.outputLoudness);
    EXPECT_DOUBLE_EQ(std::max(*meter.TruePeak(0), *meter.TruePeak(1)), *result.outputTruePeak);
}

size_t FilesIn(const testing::TempFolder& folder) {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder.Path()), {}));
}

// The loudness loop after the limiter: a target that needs several dB of limiting is reached in a few
// passes over the kept equalized mix (one through the mix), and the working file is gone afterwards; a
// tone loop that never stops asking is stopped at the bound with the last pass written; a render stopped
// from the progress callback leaves nothing behind.
TEST(MixRender, LoopsAfterTheLimiterReachTheTargetWithinTheirBound) {
    testing::TempFolder folder;
    const std::string mix = WriteMix(folder, "mix.wav", 44100 * 20);
    const auto loopJob = [&] {
        RenderJob job = Job(mix, folder.File("out.wav"), SampleDepth::kInt24);
        job.targetLufs = -6.5;
        job.maxLimitingDb = 12;
        job.measureTone = true;
        return job;
    };
    const RenderResult reached = RenderMix(loopJob());
    ASSERT_TRUE(reached.ok) << reached.error;
    ASSERT_TRUE(reached.outputLoudness);
    EXPECT_NEAR(*reached.outputLoudness, -6.5, 0.2);
    EXPECT_GT(reached.largestReductionDb, 1);
    EXPECT_LE(reached.writePasses, 3);
    EXPECT_EQ(reached.mixPasses, 1);
    EXPECT_TRUE(reached.outputProfile && reached.outputProfile->Measured());
    EXPECT_EQ(FilesIn(folder), 2u);

    RenderJob endless = loopJob();
    int asked = 0;
    endless.retune = [&asked](const TonalProfile&, const TonalProfile&, int,
                              int channels) -> std::optional<RenderFilters> {
        ++asked;
        RenderFilters filters;
        filters.taps.assign(static_cast<size_t>(channels), std::vector<double>{1.0});
        return filters;
    };
    const RenderResult bounded = RenderMix(endless);
    ASSERT_TRUE(bounded.ok) << bounded.error;
    EXPECT_EQ(bounded.writePasses, 6);
    EXPECT_EQ(bounded.toneCorrections, 5);
    EXPECT_EQ(asked, 5);
    EXPECT_EQ(bounded.mixPasses, 6);
    EXPECT_NEAR(*bounded.outputLoudness, -6.5, 0.2);
    EXPECT_EQ(FilesIn(folder), 2u);

    std::filesystem::remove(folder.File("out.wav"));
    RenderJob stopped = loopJob();
    stopped.progress = [](double part) { return part < 0.6; };
    const RenderResult stop = RenderMix(stopped);
    EXPECT_FALSE(stop.ok);
    EXPECT_EQ(stop.error, "the render was stopped");
    EXPECT_EQ(FilesIn(folder), 1u);

    // A guess of the equalized loudness, a few dB off either way: the first pass through the mix limits
    // and writes at the gain it gives, and the loop still lands on the target with that one pass through
    // the mix; the guess never shows in the figures.
    for (const double offLu : {-3.0, 2.0}) {
        RenderJob guessed = loopJob();
        guessed.equalizedLoudnessGuess = *reached.equalizedLoudness + offLu;
        const RenderResult landed = RenderMix(guessed);
        ASSERT_TRUE(landed.ok) << landed.error;
        ASSERT_TRUE(landed.outputLoudness && landed.equalizedLoudness);
        EXPECT_NEAR(*landed.outputLoudness, -6.5, 0.2) << offLu;
        EXPECT_DOUBLE_EQ(*landed.equalizedLoudness, *reached.equalizedLoudness) << offLu;
        EXPECT_EQ(landed.mixPasses, 1) << offLu;
        EXPECT_LE(landed.writePasses, 3) << offLu;
        EXPECT_LE(*landed.outputTruePeak, -1.0) << offLu;
        EXPECT_EQ(FilesIn(folder), 2u) << offLu;
    }
}

TEST(MixRender, FailuresLeaveNoFile) {
    testing::TempFolder folder;
    const std::string empty = folder.Write("empty.wav", testing::MakeWav({}));
    const std::string garbage = folder.Write("garbage.wav", std::string(5000, 'x'));
    for (const std::string& mix : {empty, garbage, folder.File("missing.flac")}) {
        RenderJob job = Job(mix, folder.File("out.wav"), SampleDepth::kInt24);
        job.targetLufs = -14;
        const RenderResult result = RenderMix(job);
        EXPECT_FALSE(result.ok) << mix;
        EXPECT_FALSE(result.error.empty()) << mix;
        EXPECT_FALSE(std::filesystem::exists(folder.File("out.wav"))) << mix;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2);
}

}  // namespace
}  // namespace vorn
