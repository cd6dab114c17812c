// The tone loop's corrections on made-up profiles: how much of the residual each correction adds, and when
// it stops.
#include "render/tone_loop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace vorn {
namespace {

// A profile on the profile's bands: Mid `midDb(f)`, Side 6 dB under it, Left and Right alike.
TonalProfile Profile(const std::function<double(double)>& midDb) {
    TonalProfile profile;
    profile.freqHz = ProfileBandCentres();
    for (double f : profile.freqHz) {
        const double mid = midDb(f);
        profile.powerDb[kProfileLeft].push_back(mid);
        profile.powerDb[kProfileRight].push_back(mid);
        profile.powerDb[kProfileMid].push_back(mid);
        profile.powerDb[kProfileSide].push_back(mid - 6);
    }
    profile.seconds = 10;
    return profile;
}

double Pinkish(double f) {
    return -30 - 3 * std::log2(f / 1000);
}

// A flat open-loop EQ on the profile's bands.
MatchEq FlatEq() {
    MatchEq eq;
    eq.freqHz = ProfileBandCentres();
    eq.midDb.assign(eq.freqHz.size(), 0.0);
    eq.sideDb = eq.midDb;
    eq.midHeld.assign(eq.freqHz.size(), false);
    eq.sideHeld = eq.midHeld;
    return eq;
}

// The Mid gain of `eq` at the band nearest `hz`.
double MidAt(const MatchEq& eq, double hz) {
    size_t best = 0;
    for (size_t k = 0; k < eq.freqHz.size(); ++k)
        if (std::fabs(std::log2(eq.freqHz[k] / hz)) < std::fabs(std::log2(eq.freqHz[best] / hz))) best = k;
    return eq.midDb[best];
}

// The limiter left a tilt (1 dB per 5 octaves too much treble): the first correction takes it off and a
// quarter more; a second output no closer than the first stops the loop there.
TEST(ToneLoop, FirstCorrectionTakesAQuarterMoreAndAStalledLoopStops) {
    const TonalProfile equalized = Profile(Pinkish);
    const auto tilt = [](double f) { return 0.2 * std::log2(f / 1000); };
    const TonalProfile output = Profile([&](double f) { return Pinkish(f) + tilt(f); });
    ToneLoop loop(FlatEq(), ToneLoopSettings{});
    ASSERT_TRUE(loop.Correct(output, equalized));
    EXPECT_EQ(loop.Corrections(), 1);
    EXPECT_NEAR(MidAt(loop.Eq(), 4000) - MidAt(loop.Eq(), 250), -1.25 * (tilt(4000) - tilt(250)), 0.05);
    ASSERT_TRUE(loop.ResidualDb());
    EXPECT_GT(*loop.ResidualDb(), 0.2);
    EXPECT_FALSE(loop.Correct(output, equalized));
    EXPECT_EQ(loop.Corrections(), 1);
    // An output that came close enough ends the loop without a correction.
    ToneLoop close(FlatEq(), ToneLoopSettings{});
    EXPECT_FALSE(close.Correct(equalized, equalized));
    EXPECT_EQ(close.Corrections(), 0);
}

}  // namespace
}  // namespace vorn
