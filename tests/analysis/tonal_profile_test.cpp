#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "analysis/tonal_profile.h"
#include "analysis/tonal_profile_meter.h"
#include "support/music_maker.h"

namespace vorn {
namespace {

size_t BandOf(double hz) {
    const std::vector<double>& f = ProfileBandCentres();
    size_t best = 0;
    for (size_t k = 0; k < f.size(); ++k)
        if (std::fabs(std::log2(f[k] / hz)) < std::fabs(std::log2(f[best] / hz))) best = k;
    return best;
}

TonalProfile Measure(const std::vector<float>& frames, int channels, double rate = 44100) {
    TonalProfileMeter meter(channels, rate);
    // Fed in uneven blocks, as the import hands them over.
    const std::int64_t total = static_cast<std::int64_t>(frames.size()) / channels;
    for (std::int64_t done = 0, block = 1000; done < total; done += block, block = block * 3 % 17011 + 1)
        meter.AddFrames(frames.data() + done * channels, std::min(block, total - done));
    return meter.Result();
}

TEST(TonalProfileMeter, WhiteNoiseIsFlatAndTheSideOfIdenticalChannelsIsSilent) {
    testing::MusicRandom random(7);
    std::vector<float> mono(44100 * 12);
    for (float& v : mono) v = static_cast<float>(0.3 * random.Uniform());
    const TonalProfile p = Measure(mono, 1);
    ASSERT_TRUE(p.Measured());
    ASSERT_EQ(p.freqHz, ProfileBandCentres());
    EXPECT_NEAR(p.freqHz.front(), 20, 1e-9);
    EXPECT_LE(p.freqHz.back(), 20000);
    EXPECT_GE(p.freqHz.size(), 239u);  // 1/24 octave over the ten octaves
    // Uniform noise of amplitude 0.3: variance 0.03, density 0.03 / 22050 per Hz.
    const double expected = 10 * std::log10(0.03 / 22050);
    // Each third of an octave (eight bands, in power) lies within 0.5 dB of it: single bands of a few
    // seconds of noise scatter by more.
    for (size_t k = BandOf(100); k + 8 <= BandOf(16000); k += 8) {
        double power = 0;
        for (size_t j = k; j < k + 8; ++j) power += std::pow(10.0, p.powerDb[kProfileMid][j] / 10) / 8;
        ASSERT_NEAR(10 * std::log10(power), expected, 0.5) << p.freqHz[k];
    }
    for (size_t k = 0; k < p.freqHz.size(); ++k) {
        ASSERT_EQ(p.powerDb[kProfileLeft][k], p.powerDb[kProfileRight][k]);
        ASSERT_EQ(p.powerDb[kProfileSide][k], kProfileFloorDb);
    }
    EXPECT_NEAR(p.seconds, 12, 0.8);
}

TEST(TonalProfileMeter, SeesASineInItsBandAndOnItsChannel) {
    std::vector<float> frames;
    for (int i = 0; i < 44100 * 4; ++i) {
        frames.push_back(static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 1000 * i / 44100.0)));
        frames.push_back(0.0f);
    }
    const TonalProfile p = Measure(frames, 2);
    const size_t at = BandOf(1000);
    EXPECT_GT(p.powerDb[kProfileLeft][at], p.powerDb[kProfileLeft][BandOf(2000)] + 60);
    EXPECT_LT(p.powerDb[kProfileRight][at], -150);
    // Left only: Mid and Side both hold half of it, 6 dB under the Left.
    EXPECT_NEAR(p.powerDb[kProfileMid][at], p.powerDb[kProfileLeft][at] - 6.02, 0.01);
    EXPECT_NEAR(p.powerDb[kProfileSide][at], p.powerDb[kProfileLeft][at] - 6.02, 0.01);
}

// Silence before and after the music and a hiss 40 dB down after that leave the profile as the music
// with its silences gives it. Without the gate the hiss frames would count: the power mean of the music's
// bands would be diluted by them.
TEST(TonalProfileMeter, GateLeavesOutSilenceAndTails) {
    const std::vector<float> music = testing::MusicTrack({}, 8);
    std::vector<float> framed(44100 * 2 * 2, 0.0f);  // two seconds of silence
    framed.insert(framed.end(), music.begin(), music.end());
    framed.resize(framed.size() + 44100 * 2, 0.0f);  // and one after
    std::vector<float> tailed = framed;
    testing::MusicRandom random(3);
    for (int i = 0; i < 2 * 44100 * 6; ++i) tailed.push_back(static_cast<float>(0.01 * random.Uniform()));
    const TonalProfile alone = Measure(framed, 2), withTail = Measure(tailed, 2);
    double worst = 0;
    for (size_t k = BandOf(31.5); k <= BandOf(16000); ++k)
        worst = std::max(worst, std::fabs(alone.powerDb[kProfileMid][k] - withTail.powerDb[kProfileMid][k]));
    EXPECT_LT(worst, 0.5);
    EXPECT_NEAR(withTail.seconds, alone.seconds, 0.4);
    TonalProfileMeter open(2, 44100, 80);  // a gate too deep to leave anything out
    open.AddFrames(tailed.data(), static_cast<std::int64_t>(tailed.size() / 2));
    const TonalProfile ungated = open.Result();
    EXPECT_LT(ungated.powerDb[kProfileMid][BandOf(1000)], withTail.powerDb[kProfileMid][BandOf(1000)] - 1);
}

TEST(TonalProfileMeter, ShortAndSilentStreams) {
    std::vector<float> shortNoise(2 * 5000);
    testing::MusicRandom random(1);
    for (float& v : shortNoise) v = static_cast<float>(0.2 * random.Uniform());
    EXPECT_TRUE(Measure(shortNoise, 2).Measured());  // shorter than a frame: measured from that part
    EXPECT_FALSE(Measure(std::vector<float>(2 * 100000, 0.0f), 2).Measured());
    TonalProfileMeter empty(2, 44100);
    EXPECT_FALSE(empty.Result().Measured());
    // Other rates measure on the same bands.
    const TonalProfile at96 = Measure(shortNoise, 2, 96000);
    EXPECT_EQ(at96.freqHz, ProfileBandCentres());
}

TEST(ProfilePowerMean, IsTheWeightedMeanOfPowers) {
    TonalProfile a, b;
    a.freqHz = b.freqHz = {100, 1000};
    for (size_t c = 0; c < 4; ++c) {
        a.powerDb[c] = {-10, -20};
        b.powerDb[c] = {-20, kProfileFloorDb};
    }
    a.seconds = 3;
    b.seconds = 5;
    ProfilePowerMean mean;
    mean.Add(a, 1);
    mean.Add(b, 3);
    const TonalProfile m = mean.Mean();
    ASSERT_TRUE(m.Measured());
    EXPECT_NEAR(m.powerDb[kProfileSide][0], 10 * std::log10((0.1 + 3 * 0.01) / 4), 1e-12);
    EXPECT_NEAR(m.powerDb[kProfileMid][1], 10 * std::log10(0.01 / 4), 1e-12);
    EXPECT_DOUBLE_EQ(m.seconds, 8);
    ProfilePowerMean partial;
    partial.Add(a, 1);
    partial.Add(TonalProfile{}, 1);  // a member without a profile: no mean
    EXPECT_FALSE(partial.Mean().Measured());
    EXPECT_FALSE(ProfilePowerMean{}.Mean().Measured());
}

}  // namespace
}  // namespace vorn
