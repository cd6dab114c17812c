#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "analysis/tonal_profile_meter.h"
#include "dynamics/dynamics_advice.h"
#include "render/compressed_profile.h"
#include "render/dynamics_stage.h"
#include "render/tone_distance.h"
#include "support/audio_maker.h"
#include "support/music_maker.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

constexpr double kRate = 44100;

std::vector<float> Chords(std::int64_t frames) {
    std::vector<float> out(static_cast<size_t>(2 * frames));
    for (std::int64_t p = 0; p < frames; ++p) {
        const double t = static_cast<double>(p) / kRate;
        const double level = std::fmod(t, 1.0) < 0.5 ? 0.5 : 0.05;
        out[static_cast<size_t>(2 * p)] = static_cast<float>(level * std::sin(2 * std::numbers::pi * 80 * t));
        out[static_cast<size_t>(2 * p + 1)] = static_cast<float>(
            0.2 * std::sin(2 * std::numbers::pi * 3000 * t) + 0.1 * std::sin(2 * std::numbers::pi * 80 * t));
    }
    return out;
}

// Runs frames through the stage in uneven pieces (in place when `inPlace`) and takes its delay off.
std::vector<float> RunStage(DynamicsStage& stage, const std::vector<float>& in, bool inPlace = false) {
    const auto frames = static_cast<std::int64_t>(in.size() / 2);
    std::vector<float> out(in.size());
    if (inPlace) out = in;
    for (std::int64_t done = 0, piece = 7; done < frames; piece = piece * 13 % 9001 + 1) {
        const std::int64_t take = std::min(piece, frames - done);
        stage.Process((inPlace ? out.data() : in.data()) + 2 * done, out.data() + 2 * done, take);
        done += take;
    }
    std::vector<float> tail(static_cast<size_t>(2 * stage.Latency()));
    stage.Flush(tail.data());
    out.insert(out.end(), tail.begin(), tail.end());
    out.erase(out.begin(), out.begin() + 2 * stage.Latency());
    return out;
}

TEST(DynamicsStage, IdleCompressorsGiveTheInputBack) {
    std::array<CompressorSettings, kDynamicsBands> idle;
    for (int b = 0; b < kDynamicsBands; ++b) idle[static_cast<size_t>(b)] = BandTimes(b);
    DynamicsStage stage(2, kRate, idle);
    const std::vector<float> in = Chords(static_cast<std::int64_t>(2 * kRate));
    const std::vector<float> out = RunStage(stage, in);
    ASSERT_EQ(out.size(), in.size());
    double worst = 0;
    for (size_t i = 0; i < in.size(); ++i) worst = std::max(worst, double{std::abs(out[i] - in[i])});
    EXPECT_LT(20 * std::log10(worst / 0.5 + 1e-30), -90);
    for (const BandReduction& band : stage.Reductions()) EXPECT_EQ(band.largestDb, 0);
}

TEST(DynamicsStage, CompressesOnlyTheBandThatIsOverItsThreshold) {
    std::array<CompressorSettings, kDynamicsBands> bands;
    for (int b = 0; b < kDynamicsBands; ++b) bands[static_cast<size_t>(b)] = BandTimes(b);
    bands[0].thresholdDb = -20;
    bands[0].ratio = 4;
    DynamicsStage stage(2, kRate, bands);
    const std::vector<float> in = Chords(static_cast<std::int64_t>(4 * kRate));
    const std::vector<float> out = RunStage(stage, in);
    const auto reductions = stage.Reductions();
    EXPECT_GT(reductions[0].largestDb, 5);
    EXPECT_GT(reductions[0].averageDb, 1);
    for (int b = 1; b < kDynamicsBands; ++b) EXPECT_EQ(reductions[static_cast<size_t>(b)].largestDb, 0);
    // The loud half-second of the bass comes out quieter, the 3 kHz tone of the right channel as it was.
    const auto power = [](const std::vector<float>& x, std::int64_t from, std::int64_t to, int channel) {
        double sum = 0;
        for (std::int64_t p = from; p < to; ++p)
            sum += double{x[static_cast<size_t>(2 * p + channel)]} * x[static_cast<size_t>(2 * p + channel)];
        return 10 * std::log10(sum / static_cast<double>(to - from));
    };
    const auto second = static_cast<std::int64_t>(2 * kRate);
    const auto quarter = static_cast<std::int64_t>(kRate / 4);
    EXPECT_LT(power(out, second + quarter / 2, second + quarter, 0),
              power(in, second + quarter / 2, second + quarter, 0) - 5);
}

// On two threads (Right's split and the upper bands' compressors on threads of their own) the stage gives
// the same samples and reductions, also compressing in place in pieces that do not line up with its
// blocks.
TEST(DynamicsStage, TwoThreadsCompressAsOne) {
    std::array<CompressorSettings, kDynamicsBands> bands;
    for (int b = 0; b < kDynamicsBands; ++b) {
        bands[static_cast<size_t>(b)] = BandTimes(b);
        bands[static_cast<size_t>(b)].thresholdDb = -30;
        bands[static_cast<size_t>(b)].ratio = 3;
    }
    const std::vector<float> in = Chords(static_cast<std::int64_t>(4 * kRate));
    DynamicsStage one(2, kRate, bands), two(2, kRate, bands);
    two.UseTwoThreads();
    const std::vector<float> expected = RunStage(one, in);
    EXPECT_EQ(RunStage(two, in, true), expected);
    for (int b = 0; b < kDynamicsBands; ++b) {
        EXPECT_EQ(two.Reductions()[static_cast<size_t>(b)].largestDb,
                  one.Reductions()[static_cast<size_t>(b)].largestDb);
        EXPECT_EQ(two.Reductions()[static_cast<size_t>(b)].averageDb,
                  one.Reductions()[static_cast<size_t>(b)].averageDb);
    }
    EXPECT_GT(one.Reductions()[0].largestDb, 3);
}

// A mix of over a minute is measured in two halves at once: on music with a steady beat the spreads the
// compressors leave agree with one pass over the whole mix to a tenth of a dB in every band, because the
// second half keeps the 400 ms windows of a measure from the first frame.
TEST(CompressedMix, TwoHalvesMeasureWhatOnePassMeasures) {
    testing::TempFolder folder;
    const std::string path = folder.File("mix.wav");
    // A kick every half second that dies away, a bass line changing every 2.3 s, hats and a steady pad.
    const auto frames = static_cast<std::int64_t>(70 * kRate);
    std::vector<float> music(static_cast<size_t>(2 * frames));
    std::uint64_t state = 3;
    for (std::int64_t p = 0; p < frames; ++p) {
        const double t = static_cast<double>(p) / kRate;
        const double beat = std::fmod(t, 0.5);
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const double noise = static_cast<double>(state >> 11) * 0x1.0p-53 - 0.5;
        const double bass = 55 * (1 + std::fmod(std::floor(t / 2.3), 3) / 4);
        const double mono = 0.5 * std::exp(-beat / 0.12) * std::sin(2 * std::numbers::pi * 60 * beat) +
                            0.15 * std::sin(2 * std::numbers::pi * bass * t) +
                            0.1 * std::exp(-std::fmod(t, 0.25) / 0.03) * noise;
        const double pad = 0.05 * std::sin(2 * std::numbers::pi * 440 * t);
        music[static_cast<size_t>(2 * p)] = static_cast<float>(mono + pad);
        music[static_cast<size_t>(2 * p + 1)] = static_cast<float>(mono - pad);
    }
    ASSERT_TRUE(testing::WriteAudio(path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, 2, music));
    std::array<CompressorSettings, kDynamicsBands> bands;
    for (int b = 0; b < kDynamicsBands; ++b) {
        bands[static_cast<size_t>(b)] = BandTimes(b);
        bands[static_cast<size_t>(b)].thresholdDb = -30;
        bands[static_cast<size_t>(b)].ratio = 3;
    }
    const std::optional<BandDynamics> whole = CompressedBandDynamics(path, bands, {}, false);
    std::vector<double> parts;  // the progress the measure reports, on this thread
    const std::optional<BandDynamics> halves = CompressedBandDynamics(path, bands, [&parts](double part) {
        parts.push_back(part);
        return true;
    });
    ASSERT_TRUE(whole && halves && whole->measured && halves->measured);
    ASSERT_GT(parts.size(), 10u);
    EXPECT_TRUE(std::is_sorted(parts.begin(), parts.end()));
    EXPECT_LT(parts.front(), 0.1);
    EXPECT_DOUBLE_EQ(parts.back(), 1.0);
    for (int b = 0; b < kDynamicsBands; ++b)
        EXPECT_NEAR(halves->Spread(b), whole->Spread(b), 0.1) << "band " << b;
}

// The profile the preview's EQ follows is the import's, moved by what the compressors did: the import frames
// the mix from its data offset (1013 frames into a plain WAV), the compressed measure from its first frame,
// and on music those two framings of the same audio read apart by more than the tone the EQ is to match.
TEST(CompressedMix, MovesTheImportsProfileByWhatTheCompressorsDid) {
    testing::TempFolder folder;
    const std::string path = folder.File("mix.wav"), compressed = folder.File("compressed.wav");
    const std::vector<float> music = testing::MusicTrack({}, 8);
    ASSERT_TRUE(testing::WriteAudio(path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, 2, music));
    constexpr std::int64_t kImportOffset = 1013;
    const auto framedAsImported = [](const std::vector<float>& frames) {
        TonalProfileMeter meter(2, kRate);
        meter.LeaveOut(kImportOffset);
        meter.AddFrames(frames.data(), static_cast<std::int64_t>(frames.size() / 2));
        return meter.Result();
    };
    std::array<CompressorSettings, kDynamicsBands> bands;
    for (int b = 0; b < kDynamicsBands; ++b) bands[static_cast<size_t>(b)] = BandTimes(b);
    bands[1].thresholdDb = -30;
    bands[1].ratio = 4;
    const std::optional<CompressedMix> mix = MeasureCompressedMix(path, bands, compressed);
    ASSERT_TRUE(mix && mix->profile.Measured() && mix->incoming.Measured());
    ASSERT_GT(mix->reductions[1].averageDb, 1);
    // The truth: the compressed mix as the import would measure it.
    const TonalProfile truth = framedAsImported(testing::ReadFloats(compressed));
    const TonalProfile moved = CompressedProfileFrom(framedAsImported(music), *mix);
    const std::optional<ToneDistance> followed = MeasureToneDistance(moved, truth);
    const std::optional<ToneDistance> unframed = MeasureToneDistance(mix->profile, truth);
    ASSERT_TRUE(followed && unframed);
    // What the compressors do to a window depends a little on where it lies, so the change read on the
    // compressed measure's windows does not carry over exactly (0.03 dB here); the compressed measure
    // itself reads 0.1 dB, 0.7 dB in its worst band.
    EXPECT_LT(followed->meanDb, 0.05);
    EXPECT_LT(std::fabs(followed->largestDb), 0.25);
    EXPECT_GT(unframed->meanDb, 2 * followed->meanDb);
    EXPECT_GT(std::fabs(unframed->largestDb), 0.4);
    // Without the import's profile on the same bands the compressed measure is taken as it is.
    EXPECT_EQ(CompressedProfileFrom(TonalProfile{}, *mix).powerDb, mix->profile.powerDb);
}

}  // namespace
}  // namespace vorn
