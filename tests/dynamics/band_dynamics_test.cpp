/*
 * Tests the chain that measures the dynamics of four bands, advises compression and applies it.
 * The splitter and the compressor are fed made-up signals and checked against closed formulas, and
 * the meter has to find the known levels of two tones. The advice turns the difference between a
 * mix's spread and a reference's into compressor settings, which can then be corrected by what was
 * achieved or scaled by an amount. The last tests check that the JSON, the text export and the
 * grid rows show the same settings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "core/number_text.h"
#include "dynamics/band_compressor.h"
#include "dynamics/band_dynamics_meter.h"
#include "dynamics/band_split.h"
#include "dynamics/dynamics_advice.h"
#include "dynamics/dynamics_texts.h"

namespace vorn {
namespace {

constexpr double kRate = 44100;

// Stereo music-like frames: a bass line, chords, hats and noise, different in each channel.
std::vector<float> MusicFrames(std::int64_t frames) {
    std::vector<float> out(static_cast<size_t>(2 * frames));
    std::uint64_t state = 7;
    for (std::int64_t p = 0; p < frames; ++p) {
        // Unsigned arithmetic wraps around by definition, so the fixed start value gives the same
        // noise in each run and on each platform.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top 24 bits divided by 2^24 give 0 to just under 1; taking off 0.5 centres the noise
        // on zero.
        const double noise = static_cast<double>(state >> 40) / static_cast<double>(1ULL << 24) - 0.5;
        const double t = static_cast<double>(p) / kRate;
        const double beat = std::fmod(t, 0.5);
        // The bass starts afresh each half second and decays to exp(-2), about 0.14 of its start,
        // so the level keeps moving.
        const double bass = 0.3 * std::sin(2 * std::numbers::pi * 55 * t) * std::exp(-4 * beat);
        const double chord =
            0.1 * (std::sin(2 * std::numbers::pi * 440 * t) + std::sin(2 * std::numbers::pi * 660 * t));
        const double hat = 0.2 * noise * std::exp(-40 * std::fmod(t, 0.25));
        out[static_cast<size_t>(2 * p)] = static_cast<float>(bass + chord + hat);
        // The right channel has half the chords, the hats inverted and some noise of its own. A
        // channel swap or a sum of both would therefore not go unnoticed.
        out[static_cast<size_t>(2 * p + 1)] = static_cast<float>(bass + 0.5 * chord - hat + 0.02 * noise);
    }
    return out;
}

// Turns an amplitude into decibels. The floor of 1e-30 keeps silence at -600 dB instead of minus
// infinity.
double Db(double value) {
    return 20 * std::log10(std::max(value, 1e-30));
}

TEST(BandSplit, TheBandsAddUpToTheDelayedInput) {
    BandSplitter splitter(2, kRate, kDynamicsCrossoversHz);
    const std::int64_t block = splitter.BlockFrames();
    const std::vector<float> in = MusicFrames(3 * block);
    std::array<std::vector<float>, kDynamicsBands> bands;
    double worst = 0, loudest = 0;
    for (std::int64_t b = 0; b < 3; ++b) {
        // Each call takes exactly one block of interleaved frames, two samples a frame, and the
        // splitter keeps its state from call to call. The blocks must therefore be passed in
        // order.
        splitter.Process(in.data() + 2 * b * block, bands);
        for (std::int64_t f = 0; f < block; ++f) {
            // The input frame that should come out at this place. It is negative until the latency
            // has passed, and silence is expected there.
            const std::int64_t source = b * block + f - splitter.Latency();
            for (int c = 0; c < 2; ++c) {
                const size_t s = static_cast<size_t>(2 * f + c);
                // Adding in double keeps the rounding of the sum itself out of the measured error.
                const double sum = double{bands[0][s]} + bands[1][s] + bands[2][s] + bands[3][s];
                const double expected = source < 0 ? 0 : in[static_cast<size_t>(2 * source + c)];
                worst = std::max(worst, std::abs(sum - expected));
                loudest = std::max(loudest, std::abs(expected));
            }
        }
    }
    // The worst error is taken relative to the loudest sample; -90 dB is a ratio of about 0.00003.
    EXPECT_LT(Db(worst / loudest), -90);
}

TEST(BandSplit, EachToneLandsInItsBand) {
    const struct {
        double hz;
        int band;
    } cases[] = {{50, 0}, {600, 1}, {5000, 2}, {15000, 3}};
    for (const auto& c : cases) {
        BandSplitter splitter(1, kRate, kDynamicsCrossoversHz);
        const std::int64_t block = splitter.BlockFrames();
        // Two blocks of one channel: the first lets the filters fill, the second is measured.
        std::vector<float> in(static_cast<size_t>(2 * block));
        for (size_t p = 0; p < in.size(); ++p)
            in[p] = static_cast<float>(
                0.5 * std::sin(2 * std::numbers::pi * c.hz * static_cast<double>(p) / kRate));
        std::array<std::vector<float>, kDynamicsBands> bands;
        splitter.Process(in.data(), bands);
        // Overwrites the bands of the first call, so the start of the tone does not count below.
        splitter.Process(in.data() + block, bands);
        for (int b = 0; b < kDynamicsBands; ++b) {
            double power = 0;
            for (float s : bands[static_cast<size_t>(b)]) power += double{s} * s;
            // The mean power in decibels less that of a sine of amplitude 0.5, which is about
            // -9.03 dB. A tone passed whole therefore reads 0, and the tiny addend keeps the
            // logarithm finite for an empty band.
            const double db =
                10 * std::log10(power / static_cast<double>(block) + 1e-30) - Db(0.5 / std::sqrt(2.0));
            if (b == c.band)
                EXPECT_NEAR(db, 0, 0.1) << c.hz;
            else
                EXPECT_LT(db, -40) << c.hz << " in band " << b;
        }
    }
}

TEST(BandCompressor, StaticCurveFollowsThresholdRatioAndKnee) {
    CompressorSettings settings;
    settings.thresholdDb = -20;
    settings.ratio = 4;
    settings.kneeDb = 6;
    // The slope is 1 / 4 - 1 = -0.75. The 6 dB knee reaches from -23 to -17, and at its upper end
    // the curve meets the straight line: -0.75 * 3 = -2.25 dB. At level 0 the signal is 20 dB
    // over, which gives -15 dB.
    const struct {
        double level, gain;
    } cases[] = {
        {-40, 0},
        {-23, 0},                   // under the knee
        {-20, -0.75 * 3 * 3 / 12},  // the knee's middle: slope * (W/2)^2 / (2W)
        {-17, -0.75 * 3},
        {0, -0.75 * 20},  // above: (level - threshold) * (1 / ratio - 1)
    };
    for (const auto& c : cases) EXPECT_NEAR(CompressorGainDb(settings, c.level), c.gain, 1e-12) << c.level;
    // At 1:1 the slope is zero, so even a level 20 dB above the threshold gets no gain change.
    settings.ratio = 1;
    EXPECT_EQ(CompressorGainDb(settings, 0), 0);
}

// A level step of a constant signal: the reduction approaches the static curve's with the attack time
// constant, and goes back with the release time constant.
TEST(BandCompressor, StepResponseFollowsTheTimeConstants) {
    CompressorSettings settings;
    settings.thresholdDb = -30;
    settings.ratio = 4;
    // With no knee and no averaging of the level, the attack and release times alone shape the
    // response, so it can be compared with plain exponentials.
    settings.kneeDb = 0;
    settings.attackMs = 10;
    settings.releaseMs = 100;
    settings.rmsMs = 0;
    BandCompressor compressor(1, kRate, settings);
    const double loud = std::pow(10.0, -10.0 / 20);  // -10 dB: 20 dB over, 15 dB of reduction
    const double quiet = std::pow(10.0, -40.0 / 20);
    // Feeds a constant value for the given time and returns the last output sample. The compressor
    // is shared between the calls, so each step begins where the one before ended and the order
    // matters.
    const auto run = [&](double value, double ms) {
        std::vector<float> samples(static_cast<size_t>(std::lround(ms / 1000 * kRate)),
                                   static_cast<float>(value));
        compressor.Process(samples.data(), static_cast<std::int64_t>(samples.size()));
        return samples.back();
    };
    // The quiet level of -40 dB lies under the threshold of -30, so the step starts from no
    // reduction.
    run(quiet, 50);
    EXPECT_NEAR(compressor.CurrentReductionDb(), 0, 1e-9);
    // Exactly one attack constant, 441 frames: the reduction has come 63.2 % of the way, about
    // 9.48 of 15 dB.
    run(loud, 10);
    EXPECT_NEAR(compressor.CurrentReductionDb(), 15 * (1 - std::exp(-1.0)), 0.01);
    // Twenty attack constants more, after which the reduction has settled. The output is then -10
    // - 15 = -25 dB.
    const float settled = run(loud, 200);
    EXPECT_NEAR(compressor.CurrentReductionDb(), 15, 1e-3);
    EXPECT_NEAR(Db(settled), -25, 1e-3);
    // One release constant later 15 / e, about 5.52 dB, is left.
    run(quiet, 100);
    EXPECT_NEAR(compressor.CurrentReductionDb(), 15 * std::exp(-1.0), 0.01);
    // The largest reduction keeps its peak while the current one falls.
    EXPECT_NEAR(compressor.LargestReductionDb(), 15, 1e-3);
}

TEST(BandCompressor, AtOneToOneTheOutputIsTheInput) {
    CompressorSettings settings;
    // The low threshold puts much of the music above it, so it is the ratio that keeps the gain at
    // zero, not a lack of level.
    settings.thresholdDb = -60;
    const std::vector<float> in = MusicFrames(20000);
    std::vector<float> out = in;
    BandCompressor compressor(2, kRate, settings);
    compressor.Process(out.data(), 20000);
    // The comparison is exact: at 1:1 not one sample may change, not even by rounding.
    EXPECT_EQ(out, in);
}

// The look-ahead delays the output by its frames exactly, and lets the gain reduction start before a
// transient arrives: without it the first loud frame passes at full level.
TEST(BandCompressor, LookAheadDelaysAndCatchesTheTransient) {
    // 220 frames are about 5 ms at 44100 Hz.
    constexpr int kAhead = 220;
    CompressorSettings idle;
    const std::vector<float> in = MusicFrames(5000);
    std::vector<float> out = in;
    BandCompressor delayOnly(2, kRate, idle, kAhead);
    delayOnly.Process(out.data(), 3000);  // two calls: the held frames carry over
    // The second call starts at sample 6000, which is frame 3000 in stereo.
    delayOnly.Process(out.data() + 6000, 2000);
    // Twice kAhead, since the delay is counted in frames and each holds two samples.
    for (size_t i = 0; i < 2 * kAhead; ++i) ASSERT_EQ(out[i], 0.0f) << i;
    for (size_t i = 2 * kAhead; i < out.size(); ++i) ASSERT_EQ(out[i], in[i - 2 * kAhead]) << i;

    CompressorSettings settings;
    settings.thresholdDb = -30, settings.ratio = 4, settings.kneeDb = 0;
    settings.attackMs = 2, settings.releaseMs = 100, settings.rmsMs = 1;
    const auto firstLoudFrameDb = [&](int ahead) {
        // The quiet part at 0.001 is -60 dB, far under the threshold, so no reduction is running
        // when the step comes. The extra frames at the end make room for the delay.
        std::vector<float> step(static_cast<size_t>(4000 + ahead), 0.001f);
        std::fill(step.begin() + 2000, step.begin() + 4000, 0.5f);
        BandCompressor compressor(1, kRate, settings, ahead);
        compressor.Process(step.data(), static_cast<std::int64_t>(step.size()));
        // The loud part starts at frame 2000 of the input and so leaves the compressor the
        // look-ahead later.
        return Db(step[static_cast<size_t>(2000 + ahead)]);
    };
    EXPECT_NEAR(firstLoudFrameDb(0), Db(0.5), 0.5);
    // The level of -6 dB is 24 dB over the threshold, which asks for 18 dB of reduction. The
    // look-ahead of 5 ms is two and a half attack constants, enough for more than 10 dB of it even
    // though the level is averaged over 1 ms.
    EXPECT_LT(firstLoudFrameDb(kAhead), Db(0.5) - 10);
}

// Gives the four Mid bands the same figures, with 12 as the peak to RMS value. Side keeps its
// defaults, so the advice tests rest on Mid.
BandDynamics Figures(double p10, double p50, double p90, double p95) {
    BandDynamics figures;
    figures.measured = true;
    for (BandLevels& band : figures.mid) band = {p10, p50, p90, p95, 12};
    return figures;
}

TEST(DynamicsAdvice, MapsTheMixSpreadOntoTheReferences) {
    // The spread is the 95th percentile less the 10th: -16 + 40 = 24 dB here and -13 + 24 = 11 dB
    // for the reference.
    const BandDynamics mix = Figures(-40, -28, -20, -16);        // spread 24
    const BandDynamics reference = Figures(-24, -19, -15, -13);  // spread 11
    const DynamicsAdvice advice = AdviseDynamics(mix, reference);
    for (const BandAdvice& band : advice) {
        ASSERT_TRUE(band.compress);
        EXPECT_NEAR(band.mixSpreadDb, 24, 1e-12);
        EXPECT_NEAR(band.referenceSpreadDb, 11, 1e-12);
        EXPECT_GE(band.settings.ratio, 1);
        EXPECT_LE(band.settings.ratio, kLargestRatio);
        // Sends both ends of the mix's range through the advised curve. Make-up gain is left out
        // because it would move both alike and not change the distance between them.
        const double p95 = -16 + CompressorGainDb(band.settings, -16);
        const double p10 = -40 + CompressorGainDb(band.settings, -40);
        EXPECT_NEAR(p95 - p10, 11, 0.01);
    }
    // The lowest band gets slower times than the highest.
    EXPECT_GT(advice[0].settings.attackMs, advice[3].settings.attackMs);
    EXPECT_GT(advice[0].settings.releaseMs, advice[3].settings.releaseMs);
}

// The ratio's share (1 - 1 / ratio) is scaled by the spread the compressor should have taken over the
// spread it took: an overshoot lowers the ratio, a shortfall raises it up to 8:1, and a band that took
// almost nothing, or was not compressed, keeps its settings.
TEST(DynamicsAdvice, CalibrationScalesEachRatioByWhatItDid) {
    const BandDynamics mix = Figures(-40, -28, -20, -16);        // spread 24
    const BandDynamics reference = Figures(-24, -19, -15, -13);  // spread 11: 13 dB to take
    DynamicsAdvice advice = AdviseDynamics(mix, reference);
    // A default entry is not compressed and has a ratio of 1. Calibration must pass over it.
    advice[3] = {};  // one band left alone
    const double ratio = advice[0].settings.ratio;
    // At a ratio of 1 the share would be 0, and scaling it would prove nothing.
    ASSERT_GT(ratio, 1);
    // The target is 24 - 11 = 13 dB. A spread of 8 means 16 dB were taken, so the share shrinks to
    // 13/16. A spread of 18 means 6 dB, so it would grow by 13/6 but stops at the largest ratio.
    // At 23.9 a mere 0.1 dB was taken, which is too little to judge by, and the factor stays 1.
    const struct {
        double achievedSpread;
        double expectedShare;  // of the advised share 1 - 1 / ratio
    } cases[] = {{8, 13.0 / 16}, {18, 13.0 / 6}, {23.9, 1}};
    for (const auto& c : cases) {
        // CalibrateAdvice changes the advice in place, so each case starts from its own copy.
        DynamicsAdvice calibrated = advice;
        BandDynamics achieved = Figures(-40, -28, -20, -16);
        // Moves the 10th percentile so that the spread comes out as the case's figure, with the
        // upper levels untouched.
        for (BandLevels& band : achieved.mid) band.p10 = band.p95 - c.achievedSpread;
        CalibrateAdvice(calibrated, mix, achieved);
        // The cap is applied to the share: at 8:1 it is 1 - 1/8 = 0.875.
        const double share = std::min((1 - 1 / ratio) * c.expectedShare, 1 - 1 / kLargestRatio);
        for (int b = 0; b < 3; ++b) {
            const CompressorSettings& s = calibrated[static_cast<size_t>(b)].settings;
            EXPECT_NEAR(1 - 1 / s.ratio, share, 1e-9) << c.achievedSpread;
            // Calibration alters the ratio and leaves the threshold exactly as advised.
            EXPECT_EQ(s.thresholdDb, advice[static_cast<size_t>(b)].settings.thresholdDb);
        }
        EXPECT_FALSE(calibrated[3].compress);
        EXPECT_EQ(calibrated[3].settings.ratio, 1);
    }
}

TEST(DynamicsAdvice, DenserMixesAndZeroAmountGetNoCompression) {
    const BandDynamics dense = Figures(-20, -16, -14, -13);
    const BandDynamics wide = Figures(-40, -28, -20, -16);
    // Three reasons for doing nothing: the mix spreads 7 dB against a reference of 24, both spread
    // the same, or the amount is 0 although 17 dB could be taken.
    for (const auto& [mix, reference, amount] :
         {std::tuple{dense, wide, 100.0}, std::tuple{dense, dense, 100.0}, std::tuple{wide, dense, 0.0}}) {
        for (const BandAdvice& band : AdviseDynamics(mix, reference, amount)) {
            EXPECT_FALSE(band.compress);
            EXPECT_EQ(band.settings.ratio, 1);
            EXPECT_EQ(band.settings.makeupDb, 0);
        }
    }
}

// The amount scales the share of each ratio (1 - 1 / ratio): every ratio rises monotonically from 1:1 at
// 0 % to the full one at 100 %, the threshold stays and the make-up follows; a corrected full advice is
// scaled the same way.
TEST(DynamicsAdvice, TheAmountScalesEveryRatioMonotonically) {
    const BandDynamics wide = Figures(-40, -28, -20, -16);
    const BandDynamics dense = Figures(-20, -16, -14, -13);
    DynamicsAdvice corrected = AdviseDynamics(wide, dense, 100);
    BandDynamics achieved = wide;
    // A spread of 16 means 8 of the wanted 17 dB were taken, so the correction pushes the ratio up
    // to its limit. The loop below thus also covers an advice at the largest ratio.
    for (BandLevels& band : achieved.mid) band.p10 = band.p95 - 16;
    CalibrateAdvice(corrected, wide, achieved);
    for (const DynamicsAdvice& full : {AdviseDynamics(wide, dense, 100), corrected}) {
        for (size_t b = 0; b < full.size(); ++b) {
            ASSERT_TRUE(full[b].compress);
            double previous = 1, previousMakeup = 0;
            for (double amount : {0.0, 25.0, 50.0, 75.0, 100.0}) {
                const BandAdvice band = AdviceAtAmount(full, wide, amount)[b];
                // For a full ratio of 4 the share is 0.75; half of it is 0.375, which makes the
                // ratio 1 / 0.625 = 1.6 and not 2 or 2.5.
                const double share = amount / 100 * (1 - 1 / full[b].settings.ratio);
                EXPECT_NEAR(1 - 1 / band.settings.ratio, share, 1e-12) << amount;
                EXPECT_EQ(band.compress, amount > 0) << amount;
                EXPECT_GE(band.settings.ratio, previous) << amount;
                EXPECT_GE(band.settings.makeupDb, previousMakeup) << amount;
                // At 0 % the band is not compressed, so its threshold is not compared.
                if (amount > 0) {
                    EXPECT_EQ(band.settings.thresholdDb, full[b].settings.thresholdDb);
                }
                previous = band.settings.ratio;
                previousMakeup = band.settings.makeupDb;
            }
            // After the loop these hold the values for 100 %, which have to agree with the full
            // advice.
            EXPECT_DOUBLE_EQ(previous, full[b].settings.ratio);
            EXPECT_NEAR(previousMakeup, full[b].settings.makeupDb, 1e-9);
        }
    }
    // AdviseDynamics at an amount is its full advice at that amount.
    EXPECT_EQ(AdviseDynamics(wide, dense, 40)[1].settings.ratio,
              AdviceAtAmount(AdviseDynamics(wide, dense, 100), wide, 40)[1].settings.ratio);
}

// A bass that jumps by 12 dB every second over steady chords: the low band's spread shows the jump, the
// steady band's none; a mono file's Side is silent.
TEST(BandDynamicsMeter, MeasuresTheSpreadOfEachBand) {
    const std::int64_t frames = static_cast<std::int64_t>(8 * kRate);
    std::vector<float> mono(static_cast<size_t>(frames));
    for (std::int64_t p = 0; p < frames; ++p) {
        const double t = static_cast<double>(p) / kRate;
        // Even seconds have amplitude 0.4 and odd ones 0.1, a factor of 4 or 12.04 dB. Half the
        // time at each level puts the 95th percentile in the loud part and the 10th in the quiet
        // one.
        const double bass =
            (static_cast<std::int64_t>(t) % 2 == 0 ? 0.4 : 0.1) * std::sin(2 * std::numbers::pi * 50 * t);
        mono[static_cast<size_t>(p)] =
            static_cast<float>(bass + 0.1 * std::sin(2 * std::numbers::pi * 5000 * t));
    }
    BandDynamicsMeter meter(1, kRate);
    // 30001 does not divide the 352800 frames, so the pieces end at odd places and the last is
    // shorter. The figures must not depend on how the audio is cut up.
    for (std::int64_t done = 0; done < frames; done += 30001)
        meter.AddFrames(mono.data() + done, std::min<std::int64_t>(30001, frames - done));
    const BandDynamics figures = meter.Finish();
    ASSERT_TRUE(figures.measured);
    EXPECT_NEAR(figures.Spread(0), 12.04, 0.3);
    // The RMS of a sine is its amplitude over the square root of 2, here about -10.97 dB.
    EXPECT_NEAR(figures.mid[0].p95, Db(0.4 / std::sqrt(2.0)), 0.2);
    // The tone at 5000 Hz falls in band 2 and stays level, so the jump of the bass must not leak
    // into it.
    EXPECT_LT(figures.Spread(2), 0.2);
    EXPECT_NEAR(figures.mid[2].p50, Db(0.1 / std::sqrt(2.0)), 0.1);
    EXPECT_NEAR(figures.mid[2].peakToRmsDb, 3.01, 0.25);  // about a sine's crest factor
    // One channel has no difference between left and right, so Side stays at the floor value.
    EXPECT_EQ(figures.side[1].p95, kDynamicsFloorDb);
}

TEST(BandDynamicsMeter, SilenceIsNotMeasured) {
    BandDynamicsMeter meter(2, kRate);
    // One second of stereo: 44100 frames of two samples.
    const std::vector<float> silence(2 * 44100, 0.0f);
    meter.AddFrames(silence.data(), 44100);
    EXPECT_FALSE(meter.Finish().measured);
}

TEST(BandDynamics, AverageIsTheWeightedMean) {
    BandDynamics a = Figures(-40, -30, -20, -10);
    BandDynamics b = Figures(-20, -10, 0, 10);
    // The unmeasured third entry is left out together with its weight of 5: (-40 + 3 * -20) / 4 =
    // -25. Dividing by 9 would give about -11.1.
    const BandDynamics mean = AverageBandDynamics({a, b, BandDynamics{}}, {1, 3, 5});
    ASSERT_TRUE(mean.measured);
    EXPECT_NEAR(mean.mid[2].p10, -25, 1e-12);
    EXPECT_NEAR(mean.mid[2].p95, 5, 1e-12);
    // With no measured entry left there is nothing to average, and the result says so.
    EXPECT_FALSE(AverageBandDynamics({BandDynamics{}}, {1}).measured);
}

// The texts of one compressed and one untouched band: the JSON keys, the export's settings and the
// grid's "no compression" with the figure that says why.
TEST(DynamicsTexts, JsonExportAndGridSayTheSameSettings) {
    DynamicsAdvice advice = AdviseDynamics(Figures(-40, -28, -20, -16), Figures(-24, -19, -15, -13));
    // Sets band 3 by hand to not compressed, with a spread of 10 dB in the mix and 12.5 in the
    // reference. The difference of 2.5 dB is what the texts give as the reason.
    advice[3] = BandAdvice{false, 10, 12.5, BandTimes(3)};
    const std::string json = DynamicsAdviceJson(advice);
    // The first band's object has to open the array, since rfind at position 0 matches nowhere
    // else.
    EXPECT_EQ(json.rfind("[{\"Band\":\"Low\",\"LowHz\":20,\"HighHz\":120,\"Compress\":true,", 0), 0u);
    // For a band without compression the threshold is null, because none applies, while the ratio
    // is still written as 1.00.
    EXPECT_NE(
        json.find("{\"Band\":\"High\",\"LowHz\":10000,\"HighHz\":20000,\"Compress\":false,"
                  "\"MixSpreadDB\":10.00,\"ReferenceSpreadDB\":12.50,\"ThresholdDB\":null,\"Ratio\":1.00,"),
        std::string::npos);
    // The ratio is worked out by the advice, so the expected text is formatted from it and not
    // fixed here.
    const std::string ratio = FixedText(advice[0].settings.ratio, 2);
    // The empty last argument means that there is no path to the mix's audio, so the text must
    // call the ratios an estimate. The call further down passes a path and expects it in the note.
    const std::string text = DynamicsAdviceText(advice, "mix.vrn", "master.vrn", 100, "");
    EXPECT_NE(text.find("Band 1: Low 20-120 Hz\n  Spread (95th - 10th percentile): mix 24.0 dB, reference "
                        "11.0 dB\n  Threshold: "),
              std::string::npos);
    EXPECT_NE(text.find("  Ratio: " + ratio + ":1\n  Knee: 6 dB\n  Attack: 15 ms\n  Release: 100 ms\n"),
              std::string::npos);
    EXPECT_NE(text.find("Band 4: High 10000-20000 Hz\n  Spread (95th - 10th percentile): mix 10.0 dB, "
                        "reference 12.5 dB\n  No compression (mix 2.5 dB denser)\n"),
              std::string::npos);
    const auto rows = DynamicsAdviceRows(advice);
    // A heading row and four bands, so row 4 is the untouched band 3.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1][4], ratio + ":1");
    EXPECT_EQ(rows[4][3], "no compression");
    EXPECT_EQ(rows[4][4], "mix 2.5 dB denser");
    EXPECT_NE(text.find("\nRatios: estimate: the mix's audio was not found\n"), std::string::npos) << text;
    EXPECT_NE(DynamicsAdviceText(advice, "mix.vrn", "master.vrn", 100, "/music/mix.wav")
                  .find("\nRatios: as the preview applies them, corrected on /music/mix.wav\n"),
              std::string::npos);
}

// At 0 % every band says so, not why the music would need none.
TEST(DynamicsTexts, ZeroAmountSaysSoInEveryBand) {
    // The spreads alone would call for compression here, so the amount of 0 is the one reason for
    // having none.
    const DynamicsAdvice none = AdviseDynamics(Figures(-40, -28, -20, -16), Figures(-24, -19, -15, -13), 0);
    const auto rows = DynamicsAdviceRows(none, 0);
    ASSERT_EQ(rows.size(), 5u);
    // Starts at 1 to skip the heading row.
    for (size_t r = 1; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r][3], "no compression (amount 0 %)") << r;
        EXPECT_EQ(rows[r][4], "") << r;
    }
    const std::string text = DynamicsAdviceText(none, "mix.vrn", "master.vrn", 0, "");
    // The spreads are still reported at 0 %; just the settings give way to the note.
    EXPECT_NE(text.find("reference 11.0 dB\n  No compression (amount 0 %)\n"), std::string::npos) << text;
    // A reason that compares the two spreads would be misleading here, so such wording must not
    // appear.
    EXPECT_EQ(text.find("wider"), std::string::npos) << text;
}

}  // namespace
}  // namespace vorn
