#include "eq/match_eq.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

namespace vorn {
namespace {

using Shape = std::function<double(double hz)>;

// A profile on the measured bands: a pink-like slope plus `mid` and `side` (dB) per frequency, the Side
// 6 dB under the Mid.
TonalProfile Profile(const Shape& mid, const Shape& side) {
    TonalProfile p;
    p.freqHz = ProfileBandCentres();
    for (double f : p.freqHz) {
        const double base = -40 - 3 * std::log2(f / 1000);
        p.powerDb[kProfileMid].push_back(base + mid(f));
        p.powerDb[kProfileSide].push_back(base - 6 + side(f));
        p.powerDb[kProfileLeft].push_back(base + mid(f));
        p.powerDb[kProfileRight].push_back(base + mid(f));
    }
    p.seconds = 10;
    return p;
}

const Shape kFlat = [](double) { return 0.0; };

// A smooth gentle curve: a shelf-like step of `db` around `hz` spread over two octaves.
Shape Shelf(double hz, double db) {
    return [hz, db](double f) { return db / (1 + std::pow(hz / f, 1.5)); };
}

double At(const MatchEq& eq, const std::vector<double>& curve, double hz) {
    size_t best = 0;
    for (size_t k = 0; k < eq.freqHz.size(); ++k)
        if (std::fabs(std::log2(eq.freqHz[k] / hz)) < std::fabs(std::log2(eq.freqHz[best] / hz))) best = k;
    return curve[best];
}

// The largest difference between the Match EQ and what undoes the mix's shape (with its mean over the
// middle removed), over 40 Hz .. 16 kHz.
double LargestMiss(const std::vector<double>& curve, const std::vector<double>& freq, const Shape& undo) {
    double mean = 0, n = 0;
    for (size_t k = 0; k < freq.size(); ++k)
        if (freq[k] >= 100 && freq[k] <= 8000) mean += undo(freq[k]) - curve[k], ++n;
    mean /= n;
    double worst = 0;
    for (size_t k = 0; k < freq.size(); ++k)
        if (freq[k] >= 40 && freq[k] <= 16000)
            worst = std::max(worst, std::fabs(undo(freq[k]) - curve[k] - mean));
    return worst;
}

TEST(MatchEq, UndoesSmoothShapesOfMidAndSide) {
    struct Case {
        std::string name;
        Shape mixMid, mixSide;
    };
    const std::vector<Case> cases = {
        {"level only", [](double) { return -8.0; }, [](double) { return -8.0; }},
        {"treble shelf", Shelf(8000, -8), Shelf(8000, -8)},
        {"bass shelf and side tilt", Shelf(200, 6), [](double f) { return 2 * std::log2(f / 1000); }},
        {"wide peak", [](double f) { return 5 * std::exp(-std::pow(std::log2(f / 1000), 2)); }, kFlat},
    };
    for (const Case& c : cases) {
        const MatchEq eq = ComputeMatchEq(Profile(c.mixMid, c.mixSide), Profile(kFlat, kFlat), {});
        ASSERT_FALSE(eq.Empty()) << c.name;
        const auto undoMid = [&](double f) { return -c.mixMid(f); };
        EXPECT_LT(LargestMiss(eq.midDb, eq.freqHz, undoMid), 0.3) << c.name;
        // The Side keeps the level offset of the Mid: the same mean is removed from both.
        double offset = 0, n = 0;
        for (size_t k = 0; k < eq.freqHz.size(); ++k)
            if (eq.freqHz[k] >= 100 && eq.freqHz[k] <= 8000)
                offset += -c.mixMid(eq.freqHz[k]) - eq.midDb[k], ++n;
        offset /= n;
        for (double hz : {100.0, 1000.0, 5000.0})
            EXPECT_NEAR(At(eq, eq.sideDb, hz), -c.mixSide(hz) - offset, 0.3) << c.name << " " << hz;
    }
}

TEST(MatchEq, SideOnlyDifferenceLeavesTheMidFlat) {
    const MatchEq eq = ComputeMatchEq(Profile(kFlat, Shelf(2000, 6)), Profile(kFlat, kFlat), {});
    ASSERT_FALSE(eq.Empty());
    for (double g : eq.midDb) ASSERT_EQ(g, 0);
    EXPECT_NEAR(At(eq, eq.sideDb, 10000), -6 / (1 + std::pow(0.2, 1.5)), 0.3);
    EXPECT_NEAR(At(eq, eq.sideDb, 100), 0, 0.2);
}

TEST(MatchEq, WidthScalesOnlyTheSideAgainstTheMid) {
    const TonalProfile mix = Profile(Shelf(4000, -4), [](double) { return -3.0; });
    const TonalProfile ref = Profile(kFlat, kFlat);
    MatchEqSettings settings;
    const MatchEq full = ComputeMatchEq(mix, ref, settings);
    settings.widthPercent = 0;
    const MatchEq none = ComputeMatchEq(mix, ref, settings);
    settings.widthPercent = 200;
    const MatchEq twice = ComputeMatchEq(mix, ref, settings);
    settings.widthPercent = 100;
    settings.amount = 0.5;
    const MatchEq half = ComputeMatchEq(mix, ref, settings);
    settings.amount = 0;
    const MatchEq widthOnly = ComputeMatchEq(mix, ref, settings);
    for (size_t k = 0; k < full.freqHz.size(); ++k) {
        ASSERT_EQ(none.midDb[k], full.midDb[k]);
        ASSERT_EQ(twice.midDb[k], full.midDb[k]);
        ASSERT_DOUBLE_EQ(none.sideDb[k], full.midDb[k]);  // the tone without the width
        ASSERT_NEAR(twice.sideDb[k] - full.midDb[k], 2 * (full.sideDb[k] - full.midDb[k]), 1e-9);
        ASSERT_DOUBLE_EQ(half.midDb[k], 0.5 * full.midDb[k]);
        ASSERT_NEAR(half.sideDb[k] - half.midDb[k], full.sideDb[k] - full.midDb[k], 1e-9);  // the width stays
        ASSERT_NEAR(widthOnly.midDb[k], 0, 1e-12);  // the width without the tone
        ASSERT_NEAR(widthOnly.sideDb[k], full.sideDb[k] - full.midDb[k], 1e-9);
    }
}

// A mix low-passed at 8 kHz against a bright reference: the bands the mix lacks are not raised beyond
// what the limit allows, and nothing above 10 kHz is raised at all.
TEST(MatchEq, DoesNotRaiseWhatTheMixLacks) {
    const Shape lowPass = [](double f) { return f <= 8000 ? 0.0 : -80 * std::log2(f / 8000); };
    const Shape bright = [](double f) { return 3 * std::log2(f / 1000); };
    MatchEqSettings settings;
    settings.limitDb = 12;
    const MatchEq eq = ComputeMatchEq(Profile(lowPass, lowPass), Profile(bright, bright), settings);
    ASSERT_FALSE(eq.Empty());
    for (size_t k = 0; k < eq.freqHz.size(); ++k) {
        ASSERT_LE(eq.midDb[k], 12) << eq.freqHz[k];
        ASSERT_LE(eq.sideDb[k], 12) << eq.freqHz[k];
        if (eq.freqHz[k] > 10000) {
            ASSERT_LE(eq.midDb[k], 0) << eq.freqHz[k];
            ASSERT_LE(eq.sideDb[k], 0) << eq.freqHz[k];
        }
    }
    EXPECT_NEAR(At(eq, eq.midDb, 4000) - At(eq, eq.midDb, 1000), 6, 0.3);  // the tilt below 8 kHz stands
}

TEST(MatchEq, LimitsAndLeavesUnmeasuredProfilesAlone) {
    MatchEqSettings settings;
    settings.limitDb = 3;
    const MatchEq eq = ComputeMatchEq(Profile(Shelf(3000, -10), kFlat), Profile(kFlat, kFlat), settings);
    double largest = 0;
    for (double g : eq.midDb) largest = std::max(largest, std::fabs(g));
    EXPECT_DOUBLE_EQ(largest, 3);
    EXPECT_TRUE(ComputeMatchEq(TonalProfile{}, Profile(kFlat, kFlat), {}).Empty());
    EXPECT_TRUE(ComputeMatchEq(Profile(kFlat, kFlat), TonalProfile{}, {}).Empty());
    TonalProfile other = Profile(kFlat, kFlat);
    other.freqHz[3] += 1;
    EXPECT_TRUE(ComputeMatchEq(other, Profile(kFlat, kFlat), {}).Empty());
    // A mono mix (a silent Side) against a stereo reference: the Side is not raised from nothing.
    TonalProfile mono = Profile(kFlat, kFlat);
    for (double& v : mono.powerDb[kProfileSide]) v = kProfileFloorDb;
    const MatchEq fromMono = ComputeMatchEq(mono, Profile(kFlat, kFlat), {});
    for (double g : fromMono.sideDb) ASSERT_LE(g, 0);
    // Levels as far apart as an analyzer file may hold, every other band: the curve stays finite and
    // within the limit.
    TonalProfile extreme = Profile(kFlat, kFlat);
    for (auto& channel : extreme.powerDb)
        for (size_t k = 0; k < channel.size(); ++k) channel[k] = k % 2 == 0 ? 200 : -200;
    for (const MatchEq& wild : {ComputeMatchEq(extreme, Profile(kFlat, kFlat), {}),
                                ComputeMatchEq(Profile(kFlat, kFlat), extreme, {})})
        for (size_t k = 0; k < wild.freqHz.size(); ++k) {
            ASSERT_TRUE(std::isfinite(wild.midDb[k]) && std::fabs(wild.midDb[k]) <= 12) << wild.freqHz[k];
            ASSERT_TRUE(std::isfinite(wild.sideDb[k]) && std::fabs(wild.sideDb[k]) <= 12) << wild.freqHz[k];
        }
}

TEST(MatchEq, SmoothingAveragesPowerOverTheWindow) {
    const std::vector<double>& f = ProfileBandCentres();
    std::vector<double> comb(f.size());
    for (size_t k = 0; k < f.size(); ++k) comb[k] = k % 2 == 0 ? 0 : -200;  // every other band silent
    const std::vector<double> smoothed = SmoothedProfile(f, comb, 1.0 / 3);
    for (size_t k = 8; k + 8 < f.size(); ++k) ASSERT_NEAR(smoothed[k], 10 * std::log10(0.5), 0.6) << k;
}

// Shapes about as narrow as the smoothing window, of the mix or of the reference, Mid or Side: the
// difference of the two smoothed profiles alone flattens and widens them (it missed these by 0.5 to
// 1.5 dB), the refined curve undoes them.
TEST(MatchEq, UndoesShapesAsNarrowAsTheSmoothing) {
    const auto bump = [](double hz, double db, double octaves) -> Shape {
        return [=](double f) { return db * std::exp(-0.5 * std::pow(std::log2(f / hz) / octaves, 2)); };
    };
    struct Case {
        std::string name;
        Shape mixMid, mixSide, refMid, refSide;
    };
    const std::vector<Case> cases = {
        {"the mix's peak at 160 Hz", bump(160, 8, 1.0 / 12), kFlat, kFlat, kFlat},
        {"the reference's dip at 3 kHz", kFlat, kFlat, bump(3000, -6, 1.0 / 12), kFlat},
        {"the mix's Side peak at 800 Hz", kFlat, bump(800, 6, 1.0 / 8), kFlat, kFlat},
        {"a comb of peaks, 1/2 octave apart",
         [&](double f) { return 4 * std::pow(std::cos(std::numbers::pi * std::log2(f / 1000)), 8); }, kFlat,
         kFlat, kFlat},
    };
    for (const Case& c : cases) {
        const MatchEq eq = ComputeMatchEq(Profile(c.mixMid, c.mixSide), Profile(c.refMid, c.refSide), {});
        ASSERT_FALSE(eq.Empty()) << c.name;
        const auto undoMid = [&](double f) { return c.refMid(f) - c.mixMid(f); };
        const auto undoSide = [&](double f) { return c.refSide(f) - c.mixSide(f); };
        EXPECT_LT(LargestMiss(eq.midDb, eq.freqHz, undoMid), 0.45) << c.name;
        EXPECT_LT(LargestMiss(eq.sideDb, eq.freqHz, undoSide), 0.45) << c.name;
    }
}

// The reference plays a bass note where the mix has only the skirts of two notes of its own: the curve
// raises that band no more than 3 dB above the difference of the smoothed profiles. Without the bound
// the refinement raised it 10 dB more, to fill the window with the mix's skirts.
TEST(MatchEq, DoesNotChaseANoteOfTheReferenceWithTheMixsSkirts) {
    const auto line = [](double hz, double db) -> Shape {
        return [=](double f) { return std::fabs(std::log2(f / hz)) < 1.0 / 48 ? db : 0.0; };
    };
    const Shape mixNotes = [&](double f) {
        return line(146.7, 10)(f) + line(174.5, 8)(f) - 12 * (f > 150 && f < 172);
    };
    const Shape refNote = [&](double f) {
        return line(146.7, 10)(f) + line(174.5, 8)(f) + line(164.7, 6)(f);
    };
    const TonalProfile mix = Profile(mixNotes, kFlat), reference = Profile(refNote, kFlat);
    const MatchEq eq = ComputeMatchEq(mix, reference, {});
    ASSERT_FALSE(eq.Empty());
    const std::vector<double>& f = eq.freqHz;
    std::vector<double> first(f.size());
    const std::vector<double> mixSmoothed =
        SmoothedProfile(f, mix.powerDb[kProfileMid], kDefaultMatchSmoothing);
    const std::vector<double> refSmoothed =
        SmoothedProfile(f, reference.powerDb[kProfileMid], kDefaultMatchSmoothing);
    for (size_t k = 0; k < f.size(); ++k) first[k] = refSmoothed[k] - mixSmoothed[k];
    const double offset = MiddleMean(f, first);
    double raisedMost = -100;
    for (size_t k = 0; k < f.size(); ++k)
        if (f[k] >= 20 && f[k] <= 20000) raisedMost = std::max(raisedMost, eq.midDb[k] - (first[k] - offset));
    EXPECT_LE(raisedMost, 3 + 1e-9);
}

}  // namespace
}  // namespace vorn
