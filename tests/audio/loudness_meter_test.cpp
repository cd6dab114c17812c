/*
 * Feeds synthetic stereo signals to LoudnessMeter and checks loudness, loudness range and peaks
 * against known values and against libebur128. The generators return interleaved left and right
 * floats, and Measure passes them on in uneven pieces and returns the filled meter, so the tests
 * also cover audio split at arbitrary frames. Results are optionals, empty where the audio gives
 * nothing to measure.
 */
#include <gtest/gtest.h>

#include <ebur128.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "audio/loudness_meter.h"

namespace vorn {
namespace {

constexpr double kRate = 44100;

// Stereo 1 kHz sine segments (level in dBFS, seconds), the same on both channels, as the EBU test
// signals are described.
std::vector<float> SineSegments(const std::vector<std::pair<double, double>>& segments, double hz = 1000) {
    std::vector<float> samples;
    // The frame counter runs on across segments, so the sine keeps its phase and only its
    // amplitude steps at a border.
    std::int64_t p = 0;
    for (const auto& [level, seconds] : segments) {
        // The level is that of the sine's peak: -20 gives an amplitude of 0.1. With the same sine
        // on both channels, a 1 kHz tone at -23 dBFS also reads about -23 LUFS.
        const double amplitude = std::pow(10.0, level / 20);
        const auto frames = static_cast<std::int64_t>(seconds * kRate);
        for (std::int64_t i = 0; i < frames; ++i, ++p) {
            const auto v = static_cast<float>(
                amplitude * std::sin(2 * 3.14159265358979323846 * hz * static_cast<double>(p) / kRate));
            samples.push_back(v);
            samples.push_back(v);
        }
    }
    return samples;
}

LoudnessMeter Measure(const std::vector<float>& stereo) {
    LoudnessMeter meter(2, kRate);
    // In uneven pieces, as the import hands them over.
    size_t done = 0;
    // Sizes run 1, 4, 13, 40, 121 and so on, and wrap at 9973. The added 1 keeps a piece from
    // being empty, which would stall the loop. Everything here counts frames, hence the halved
    // size and the doubled offset into the samples.
    for (size_t piece = 1; done < stereo.size() / 2; piece = piece * 3 % 9973 + 1) {
        const size_t frames = std::min(piece, stereo.size() / 2 - done);
        meter.AddFrames(stereo.data() + 2 * done, static_cast<std::int64_t>(frames));
        done += frames;
    }
    return meter;
}

TEST(LoudnessMeter, IntegratedLoudnessOfTheEbuTech3341Signals) {
    struct Case {
        std::vector<std::pair<double, double>> segments;
        double expected;
    };
    // In the third case the plain power mean is about -24.2, which puts the relative gate 10 below
    // it at -34.2, so the -36 parts drop out and -23 remains. The -72 parts of the fourth fall
    // under the absolute gate at -70. In the last case nothing is gated, and the power mean of all
    // three parts is -23.
    const std::vector<Case> cases = {
        {{{-23, 20}}, -23},
        {{{-33, 20}}, -33},
        {{{-36, 10}, {-23, 60}, {-36, 10}}, -23},
        {{{-72, 10}, {-36, 10}, {-23, 60}, {-36, 10}, {-72, 10}}, -23},
        {{{-26, 20}, {-20, 20.1}, {-26, 20}}, -23},
    };
    for (const Case& c : cases) {
        const std::optional<double> integrated = Measure(SineSegments(c.segments)).IntegratedLoudness();
        ASSERT_TRUE(integrated);
        EXPECT_NEAR(*integrated, c.expected, 0.1) << c.segments.size() << " segments";
    }
}

TEST(LoudnessMeter, LoudnessRangeOfTheEbuTech3342Signals) {
    struct Case {
        std::vector<std::pair<double, double>> segments;
        double expected;
    };
    // The range spans the 10th to the 95th percentile of short-term loudness, above a gate 20
    // below the mean. In the last case the mean is about -26.7, so -50 falls under the gate at
    // -46.7 and the range is from -35 to -20, or 15. In the third the gate is near -43, so -40
    // still counts.
    const std::vector<Case> cases = {
        {{{-20, 20}, {-30, 20}}, 10},
        {{{-20, 20}, {-15, 20}}, 5},
        {{{-40, 20}, {-20, 20}}, 20},
        {{{-50, 20}, {-35, 20}, {-20, 20}, {-35, 20}, {-50, 20}}, 15},
    };
    for (const Case& c : cases) {
        const std::optional<double> range = Measure(SineSegments(c.segments)).LoudnessRange();
        ASSERT_TRUE(range);
        EXPECT_NEAR(*range, c.expected, 1) << c.expected;
    }
}

TEST(LoudnessMeter, TruePeakFindsThePeakBetweenSamples) {
    // A quarter-rate sine 45 degrees off the samples: every sample is 3 dB below the peak.
    for (double level : {-6.0, 0.0}) {
        std::vector<float> samples;
        const double amplitude = std::pow(10.0, level / 20);
        for (int p = 0; p < 44100; ++p) {
            // The phase steps by 90 degrees from 45, so each sample is 0.707 of the amplitude in
            // size, which is -3.01 dB.
            const auto v =
                static_cast<float>(amplitude * std::sin(3.14159265358979323846 * (p / 2.0 + 0.25)));
            samples.push_back(v);
            samples.push_back(v);
        }
        const LoudnessMeter meter = Measure(samples);
        EXPECT_NEAR(*meter.SamplePeak(0), level - 3.01, 0.01);
        // Both channels hold the same signal, so the lower bound is tested on one and the upper on
        // the other.
        EXPECT_GE(*meter.TruePeak(0), level - 0.4);
        EXPECT_LE(*meter.TruePeak(1), level + 0.2);
    }
}

TEST(LoudnessMeter, SilenceAndShortAudioAreNotMeasurable) {
    const LoudnessMeter silence = Measure(std::vector<float>(2 * 44100 * 5, 0.0f));
    EXPECT_FALSE(silence.IntegratedLoudness());
    EXPECT_FALSE(silence.LoudnessRange());
    EXPECT_FALSE(silence.MaxMomentaryLoudness());
    EXPECT_FALSE(silence.SamplePeak(0));
    EXPECT_FALSE(silence.TruePeak(1));
    // At 0.3 seconds the tone is shorter than the 400 ms block of momentary loudness and the 3
    // seconds of short-term loudness, yet a sample peak needs no full block.
    const LoudnessMeter brief = Measure(SineSegments({{-20, 0.3}}));
    EXPECT_FALSE(brief.IntegratedLoudness());
    EXPECT_FALSE(brief.MaxShortTermLoudness());
    EXPECT_FALSE(brief.LoudnessRange());
    EXPECT_NEAR(*brief.SamplePeak(0), -20, 0.01);
    LoudnessMeter nothing(2, kRate);
    EXPECT_FALSE(nothing.IntegratedLoudness());
    EXPECT_FALSE(nothing.TruePeak(0));
}

// Music-like audio: tones, noise and level steps over two minutes, different on each channel.
std::vector<float> MusicLike(double seconds) {
    std::vector<float> samples;
    std::uint64_t state = 99;
    const auto noise = [&state] {
        // The unsigned multiplication wraps modulo 2^64 by design. The top 53 bits, scaled by
        // 2^-53, give a value from 0 up to but not including 1, so the noise lies between -0.5 and
        // 0.5.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) * 0x1.0p-53 - 0.5;
    };
    const auto frames = static_cast<std::int64_t>(seconds * kRate);
    for (std::int64_t p = 0; p < frames; ++p) {
        const double t = static_cast<double>(p) / kRate;
        // The integer division holds the gain for 70000 frames, about 1.6 seconds, then raises it
        // by 0.15, from 0.05 to 0.95 in seven steps before it starts over. At the top the left
        // channel stays within 0.95 * (0.3 + 0.2 + 0.125), about 0.59, below full scale.
        const double gain = 0.05 + 0.9 * static_cast<double>((p / 70000) % 7) / 6;
        const double w = 2 * 3.14159265358979323846 * t;
        samples.push_back(
            static_cast<float>(gain * (0.3 * std::sin(w * 82) + 0.2 * std::sin(w * 5100) + 0.25 * noise())));
        samples.push_back(static_cast<float>(
            gain * (0.35 * std::sin(w * 196) + 0.12 * std::sin(w * 12000) + 0.3 * noise())));
    }
    return samples;
}

TEST(LoudnessMeter, AgreesWithLibebur128OnMusicLikeAudio) {
    const std::vector<float> music = MusicLike(120);
    const LoudnessMeter meter = Measure(music);
    // The library can only be asked for what its mode flags enable at creation, so every figure
    // queried below needs its flag here.
    ebur128_state* oracle = ebur128_init(2, static_cast<unsigned long>(kRate),
                                         EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_TRUE_PEAK |
                                             EBUR128_MODE_SAMPLE_PEAK | EBUR128_MODE_M | EBUR128_MODE_S);
    ASSERT_NE(oracle, nullptr);
    ASSERT_EQ(ebur128_add_frames_float(oracle, music.data(), music.size() / 2), EBUR128_SUCCESS);
    double integrated = 0, range = 0, truePeak = 0, samplePeak = 0;
    ASSERT_EQ(ebur128_loudness_global(oracle, &integrated), EBUR128_SUCCESS);
    ASSERT_EQ(ebur128_loudness_range(oracle, &range), EBUR128_SUCCESS);
    EXPECT_NEAR(*meter.IntegratedLoudness(), integrated, 0.05);
    EXPECT_NEAR(*meter.LoudnessRange(), range, 0.05);
    for (unsigned channel = 0; channel < 2; ++channel) {
        ASSERT_EQ(ebur128_true_peak(oracle, channel, &truePeak), EBUR128_SUCCESS);
        ASSERT_EQ(ebur128_sample_peak(oracle, channel, &samplePeak), EBUR128_SUCCESS);
        // The library returns peaks as linear amplitudes, while its loudness figures are already
        // logarithmic. Sample peaks are read from the same floats and must agree almost exactly;
        // true peaks depend on each side's interpolation, hence the wider tolerance.
        EXPECT_NEAR(*meter.TruePeak(static_cast<int>(channel)), 20 * std::log10(truePeak), 0.05) << channel;
        EXPECT_NEAR(*meter.SamplePeak(static_cast<int>(channel)), 20 * std::log10(samplePeak), 1e-6)
            << channel;
    }
    ebur128_destroy(&oracle);
}

}  // namespace
}  // namespace vorn
