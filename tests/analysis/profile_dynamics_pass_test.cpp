#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "analysis/profile_dynamics_pass.h"
#include "analysis/tonal_profile_meter.h"
#include "support/music_maker.h"

namespace vorn {
namespace {

FrameReader ReaderOf(const std::vector<float>& frames) {
    return [&frames](std::int64_t first, std::int64_t count, const FrameTake& take) {
        constexpr std::int64_t kBlock = 10000;
        for (std::int64_t done = 0; done < count; done += kBlock)
            take(frames.data() + 2 * (first + done), std::min(kBlock, count - done));
    };
}

void ExpectSameProfile(const TonalProfile& a, const TonalProfile& b, double toleranceDb) {
    ASSERT_TRUE(a.Measured());
    ASSERT_TRUE(b.Measured());
    EXPECT_DOUBLE_EQ(a.seconds, b.seconds);
    for (size_t c = 0; c < 4; ++c)
        for (size_t k = 0; k < a.freqHz.size(); ++k)
            ASSERT_NEAR(a.powerDb[c][k], b.powerDb[c][k], toleranceDb) << c << " " << a.freqHz[k];
}

void ExpectSameDynamics(const BandDynamics& a, const BandDynamics& b) {
    ASSERT_TRUE(a.measured);
    ASSERT_TRUE(b.measured);
    for (size_t band = 0; band < kDynamicsBands; ++band)
        for (const auto& [x, y] :
             {std::pair{a.mid[band], b.mid[band]}, std::pair{a.side[band], b.side[band]}}) {
            EXPECT_NEAR(x.p10, y.p10, 1e-9) << band;
            EXPECT_NEAR(x.p50, y.p50, 1e-9) << band;
            EXPECT_NEAR(x.p90, y.p90, 1e-9) << band;
            EXPECT_NEAR(x.p95, y.p95, 1e-9) << band;
            EXPECT_NEAR(x.peakToRmsDb, y.peakToRmsDb, 1e-9) << band;
        }
}

// The halves on two threads measure what one pass measures, window for window, and the profile read from
// the band split's spectra is the one the profile meter measures with transforms of its own. An odd length,
// so that the last block and the last hop are partial. With the halves' seam a hop or a block off, windows
// near the middle would be lost or counted twice and the figures would move.
TEST(ProfileAndDynamics, HalvesAndTheSplitsSpectraMeasureWhatOnePassMeasures) {
    const std::vector<float> music = testing::MusicTrack({}, 41.3);
    const auto frames = static_cast<std::int64_t>(music.size() / 2);
    const FrameReader read = ReaderOf(music);
    const ProfileAndDynamics onePass = MeasureProfileAndDynamics(read, frames, 2, 44100, false);
    const ProfileAndDynamics halves = MeasureProfileAndDynamics(read, frames, 2, 44100, true);
    ExpectSameDynamics(onePass.dynamics, halves.dynamics);
    ExpectSameProfile(onePass.profile, halves.profile, 1e-9);
    TonalProfileMeter own(2, 44100);
    own.AddFrames(music.data(), frames);
    ExpectSameProfile(own.Result(), onePass.profile, 1e-6);
}

// A stream shorter than one 400 ms window still gets its profile, and no band dynamics.
TEST(ProfileAndDynamics, ShortStreamHasAProfileAndNoDynamics) {
    const std::vector<float> music = testing::MusicTrack({}, 0.3);
    const ProfileAndDynamics measured =
        MeasureProfileAndDynamics(ReaderOf(music), static_cast<std::int64_t>(music.size() / 2), 2, 44100);
    EXPECT_TRUE(measured.profile.Measured());
    EXPECT_FALSE(measured.dynamics.measured);
}

}  // namespace
}  // namespace vorn
