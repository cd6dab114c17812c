#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "audio/loudness_meter.h"
#include "render/true_peak_limiter.h"

namespace vorn {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct Limited {
    std::vector<float> out;
    double largestReductionDb = 0;
    std::int64_t limitedFrames = 0, framesOut = 0;
};

// Runs stereo frames through a limiter in uneven blocks, with its delay removed.
Limited Limit(const std::vector<float>& in, double rate, double ceiling) {
    LimiterSettings settings;
    settings.ceilingDbtp = ceiling;
    TruePeakLimiter limiter(2, rate, settings);
    Limited result;
    std::vector<float>& out = result.out;
    out.resize(in.size());
    const auto frames = static_cast<std::int64_t>(in.size() / 2);
    // Block sizes run 1, 6, 31, 156, 781, 3906, 3135 and so on, between 1 and 4099, so the state
    // carried between calls is tried at many offsets. The + 1 keeps a block from being empty,
    // which would stall the loop.
    for (std::int64_t done = 0, piece = 1; done < frames; piece = piece * 5 % 4099 + 1) {
        const std::int64_t take = std::min(piece, frames - done);
        limiter.Process(in.data() + 2 * done, out.data() + 2 * done, take);
        done += take;
    }
    // The output of Process is late by Latency() frames. Flush brings out the frames still held,
    // and dropping as many from the front puts out[i] beside in[i] at equal length.
    std::vector<float> tail(static_cast<size_t>(2 * limiter.Latency()));
    limiter.Flush(tail.data());
    out.insert(out.end(), tail.begin(), tail.end());
    out.erase(out.begin(), out.begin() + 2 * limiter.Latency());
    result.largestReductionDb = limiter.LargestReductionDb();
    result.limitedFrames = limiter.LimitedFrames();
    result.framesOut = limiter.FramesOut();
    return result;
}

// The larger peak of the two channels; a channel without a value counts as -200, far below the
// ceilings used here.
double TruePeakOf(const std::vector<float>& stereo, double rate) {
    LoudnessMeter meter(2, rate);
    meter.AddFrames(stereo.data(), static_cast<std::int64_t>(stereo.size() / 2));
    return std::max(meter.TruePeak(0).value_or(-200), meter.TruePeak(1).value_or(-200));
}

std::vector<float> Stereo(std::int64_t frames, const std::function<double(std::int64_t)>& left,
                          const std::function<double(std::int64_t)>& right) {
    std::vector<float> samples;
    for (std::int64_t p = 0; p < frames; ++p) {
        samples.push_back(static_cast<float>(left(p)));
        samples.push_back(static_cast<float>(right(p)));
    }
    return samples;
}

// At 50 Hz and a rate of 44100 a period is 882 frames: p = 440 still gives 1, while p = 441 has
// phase 0.5 and gives -1.
double Square(std::int64_t p, double hz, double rate) {
    return std::fmod(static_cast<double>(p) * hz / rate, 1.0) < 0.5 ? 1.0 : -1.0;
}

// Signals that make true peaks well above their samples, or sudden ones, at full scale and beyond.
TEST(TruePeakLimiter, NeverLetsATruePeakPassTheCeiling) {
    std::uint64_t state = 99;
    // Copies of the lambda share `state` by reference, so left and right draw different values in
    // turn. The upper 53 bits become a number in [0, 1), then in [-1, 1), and at last in [-2, 2).
    const auto noise = [&state](std::int64_t) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return (static_cast<double>(state >> 11) * 0x1.0p-53 * 2 - 1) * 2.0;  // +6 dB beyond full scale
    };
    struct Case {
        std::string name;
        double rate;
        double ceiling;
        std::function<double(std::int64_t)> left, right;
    };
    // In "sine by Nyquist" the left tone is a quarter of the rate and starts near 45 degrees, so
    // its samples all lie near +/-0.707 while the wave between them reaches 1. A limiter that
    // looked at samples alone would miss those 3 dB.
    const std::vector<Case> cases = {
        {"square 50 Hz", 44100, -1, [](std::int64_t p) { return Square(p, 50, 44100); },
         [](std::int64_t p) { return Square(p, 50, 44100); }},
        {"square 997 Hz", 44100, -1, [](std::int64_t p) { return Square(p, 997, 44100); },
         [](std::int64_t p) { return -Square(p, 1000, 44100); }},
        {"square 5 kHz", 44100, -0.1, [](std::int64_t p) { return Square(p, 5000, 44100); },
         [](std::int64_t p) { return Square(p, 3000, 44100); }},
        {"square 11025 Hz", 48000, -3, [](std::int64_t p) { return Square(p, 11025, 48000); },
         [](std::int64_t p) { return Square(p, 7000, 48000); }},
        {"impulses", 44100, -1, [](std::int64_t p) { return p % 5000 == 17 ? 1.0 : 0.0; },
         [](std::int64_t p) { return p % 777 == 3 ? -1.0 : 0.0; }},
        {"impulse pairs", 44100, -6, [](std::int64_t p) { return p % 3000 < 2 ? 1.0 : 0.0; },
         [](std::int64_t p) { return p % 3000 == 1 ? -1.0 : (p % 3000 == 2 ? 1.0 : 0.0); }},
        {"sine by Nyquist", 44100, -1,
         [](std::int64_t p) { return std::sin(2 * kPi * 11025 * p / 44100 + 0.785); },
         [](std::int64_t p) { return 1.4 * std::sin(2 * kPi * 19000 * p / 44100); }},
        {"loud noise", 44100, -1, noise, noise},
        {"loud noise at 96 kHz", 96000, -2, noise, noise},
    };
    for (const Case& c : cases) {
        const std::vector<float> in = Stereo(static_cast<std::int64_t>(c.rate), c.left, c.right);
        const std::vector<float> out = Limit(in, c.rate, c.ceiling).out;
        ASSERT_EQ(out.size(), in.size()) << c.name;
        EXPECT_LE(TruePeakOf(out, c.rate), c.ceiling) << c.name;
        // Silence would meet the ceiling too, hence a lower bound: with a ceiling of -1 the peak
        // must lie above -2.5.
        EXPECT_GT(TruePeakOf(out, c.rate), c.ceiling - 1.5) << c.name << ": limited far more than needed";
    }
}

TEST(TruePeakLimiter, PassesQuietSoundUnchangedAndInLine) {
    const std::vector<float> in = Stereo(
        30000, [](std::int64_t p) { return 0.5 * std::sin(2 * kPi * 440 * p / 44100); },
        [](std::int64_t p) { return 0.3 * std::sin(2 * kPi * 3000 * p / 44100); });
    const Limited limited = Limit(in, 44100, -1);
    // Exact equality covers two things: no sample was scaled, and Latency() is the real delay.
    ASSERT_EQ(limited.out, in);
    EXPECT_EQ(limited.largestReductionDb, 0.0);
    EXPECT_EQ(limited.limitedFrames, 0);
    EXPECT_EQ(limited.framesOut, 30000);
}

// A steady full-scale sine with a ceiling 3 dB below: about 3 dB of reduction all the time after the
// attack, without the gain moving with the waveform (no distortion of a steady tone).
TEST(TruePeakLimiter, ReportsItsReductionOnASteadyTone) {
    const auto sine = [](std::int64_t p) { return std::sin(2 * kPi * 100 * p / 44100); };
    const std::vector<float> in = Stereo(44100, sine, sine);
    const Limited limited = Limit(in, 44100, -3);
    const std::vector<float>& out = limited.out;
    EXPECT_NEAR(limited.largestReductionDb, 3.0, 0.05);
    EXPECT_GT(static_cast<double>(limited.limitedFrames) / static_cast<double>(limited.framesOut), 0.99);
    // In the second half the output is the input scaled by one gain.
    const double ratio = out[44100] / in[44100];
    // The odd step takes left and right samples in turn. Values near zero are left out, because
    // dividing by them magnifies rounding.
    for (size_t i = 44100; i < out.size(); i += 101) {
        if (std::abs(in[i]) > 0.1) {
            EXPECT_NEAR(out[i] / in[i], ratio, 1e-3) << i;
        }
    }
}

// The loudness loop finds the peaks once and limits at each gain it tries: the gain and the peaks
// scaled inside the limiter's gain give what the whole limiter gives for the scaled input.
TEST(TruePeakLimiter, PeaksFoundOnceServeEveryGain) {
    const double rate = 44100;
    const std::vector<float> in = Stereo(
        30000,
        [&](std::int64_t p) {
            return 0.8 * std::sin(2 * kPi * 997 * p / rate) * (p % 9000 < 3000 ? 1 : 0.3);
        },
        [&](std::int64_t p) { return 0.7 * std::sin(2 * kPi * 3001 * p / rate + 1); });
    LimiterSettings settings;
    TruePeakDetector detector(2, rate);
    std::vector<float> peaks(in.size() / 2);
    detector.Process(in.data(), peaks.data(), static_cast<std::int64_t>(peaks.size()));
    for (const double gainDb : {-6.0, 3.0, 9.0}) {
        const double scale = std::pow(10.0, gainDb / 20);
        std::vector<float> scaled(in.size());
        for (size_t i = 0; i < in.size(); ++i) scaled[i] = static_cast<float>(in[i] * scale);
        TruePeakLimiter whole(2, rate, settings);
        std::vector<float> expected(in.size()), got(in.size());
        whole.Process(scaled.data(), expected.data(), static_cast<std::int64_t>(peaks.size()));
        // The peaks leave the detector late by Delay(), and the gain stage needs that figure to
        // pair them with the right input frames.
        LimiterGain gain(2, rate, detector.Delay(), settings);
        gain.Process(in.data(), peaks.data(), scale, got.data(), static_cast<std::int64_t>(peaks.size()));
        // Both outputs carry the same delay and are compared without shifting. The tolerance is
        // for `scaled`, which is rounded to float before the limiter sees it.
        for (size_t i = 0; i < in.size(); ++i) ASSERT_NEAR(got[i], expected[i], 2e-6) << gainDb << " " << i;
        EXPECT_NEAR(gain.LargestReductionDb(), whole.LargestReductionDb(), 1e-4) << gainDb;
        // At -6 dB the louder tone peaks near 0.4 and needs no reduction; at +3 dB it reaches
        // about 1.13, beyond full scale.
        EXPECT_EQ(gain.LargestReductionDb() > 0, gainDb > 0) << gainDb;
    }
}

// The detector and the loudness meter share the interpolation filter and sum it in the same order, so the
// loudest peak the detector finds, fed in uneven blocks, is exactly the meter's true peak, at 44.1 kHz
// (four phases, the vector form) and at 96 kHz (two phases, the plain form). The signals repeat, so the
// last frames, whose own samples the detector reports only after its delay, hold no peak of their own.
TEST(TruePeakLimiter, DetectorFindsTheMetersTruePeakExactly) {
    for (const double rate : {44100.0, 96000.0}) {
        const std::vector<float> in = Stereo(
            40000, [&](std::int64_t p) { return 0.9 * Square(p, 1234.5, rate); },
            [&](std::int64_t p) { return 0.6 * std::sin(2 * kPi * 11025 * p / rate + 0.3); });
        TruePeakDetector detector(2, rate);
        const auto frames = static_cast<std::int64_t>(in.size() / 2);
        std::vector<float> peaks(static_cast<size_t>(frames));
        for (std::int64_t done = 0, piece = 3; done < frames; piece = piece * 7 % 1031 + 1) {
            const std::int64_t take = std::min(piece, frames - done);
            detector.Process(in.data() + 2 * done, peaks.data() + done, take);
            done += take;
        }
        float loudest = 0;
        for (float p : peaks) loudest = std::max(loudest, p);
        EXPECT_EQ(20 * std::log10(static_cast<double>(loudest)), TruePeakOf(in, rate)) << rate;
    }
}

}  // namespace
}  // namespace vorn
