/*
 * Derives Mid and Side equalizer gains that bring the tonal balance of a mix toward that of a
 * reference. ComputeMatchEq smooths both profiles in power, subtracts them in dB and removes one
 * common level offset, so that loudness does not count as tone. Bands that cannot be compared are
 * then given a neighbour's cut, the gains are limited, and RefineGains works on them against the
 * shifted reference. Amount and width are applied last, to the refined gains. The band windows are
 * computed once and shared by smoothing and refinement, which relies on both profiles having the
 * same bands.
 */
#include "eq/match_eq.h"

#include <algorithm>
#include <cmath>

#include "eq/match_eq_refinement.h"

namespace vorn {
namespace {

constexpr double kMeanLowHz = 100;
constexpr double kMeanHighHz = 8000;
constexpr double kLowestHz = 20;
constexpr double kHighestHz = 20000;

// Band centres are kept in analyzer files to a ten-thousandth of a Hz: a profile measured here and one
// read from a file are on the same bands when their centres agree to that.
bool SameBands(const std::vector<double>& a, const std::vector<double>& b) {
    // The lengths must match before the loop, which indexes b by the positions of a.
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (std::fabs(a[k] - b[k]) > 1e-3) return false;
    return true;
}

}  // namespace

// Plain mean of the dB values at 100 to 8000 Hz, both ends included; 0 when no band lies there.
double MiddleMean(const std::vector<double>& freqHz, const std::vector<double>& db) {
    double sum = 0;
    int n = 0;
    for (size_t k = 0; k < freqHz.size(); ++k)
        if (freqHz[k] >= kMeanLowHz && freqHz[k] <= kMeanHighHz) sum += db[k], ++n;
    return n > 0 ? sum / n : 0;
}

void HoldFlat(std::vector<double>& gains, const std::vector<bool>& usable) {
    // Results go to a copy, so a band filled here is not taken as a source for the next one.
    std::vector<double> held = gains;
    for (size_t k = 0; k < gains.size(); ++k) {
        if (usable[k]) continue;
        double value = 0;
        // Searches outward one band at a time; at equal distance the lower band wins. With no
        // usable band the value stays 0.
        for (size_t d = 1; d < gains.size(); ++d) {
            if (k >= d && usable[k - d]) {
                value = gains[k - d];
                break;
            }
            if (k + d < gains.size() && usable[k + d]) {
                value = gains[k + d];
                break;
            }
        }
        // Only cuts are carried over: a neighbour at -4 dB gives -4, one at +3 dB gives 0.
        held[k] = std::min(value, 0.0);
    }
    gains = held;
}

bool NearlyMono(const TonalProfile& profile) {
    int bands = 0, mono = 0;
    for (size_t k = 0; k < profile.freqHz.size(); ++k) {
        if (profile.freqHz[k] < kLowestHz || profile.freqHz[k] > kHighestHz) continue;
        ++bands;
        if (profile.powerDb[kProfileSide][k] < profile.powerDb[kProfileMid][k] - kMonoSideDb) ++mono;
    }
    // A strict majority is needed: 5 of 10 bands is not enough, 6 is.
    return bands > 0 && 2 * mono > bands;
}

std::vector<BandWindow> SmoothingWindows(const std::vector<double>& freqHz, double octaves) {
    std::vector<BandWindow> windows(freqHz.size());
    // The small excess keeps a band lying exactly on the window's edge inside despite rounding.
    const double half = octaves / 2 + 1e-9;
    // Both edges only move forward, so the frequencies must be positive and ascending. Windows are
    // half open, first to end - 1.
    size_t first = 0, end = 0;
    for (size_t k = 0; k < freqHz.size(); ++k) {
        while (first < k && std::log2(freqHz[k] / freqHz[first]) > half) ++first;
        // Keeps band k in its own window, so the later division by the band count never meets
        // zero.
        end = std::max(end, k + 1);
        while (end < freqHz.size() && std::log2(freqHz[end] / freqHz[k]) <= half) ++end;
        windows[k] = {first, end};
    }
    return windows;
}

std::vector<double> SmoothedProfile(const std::vector<BandWindow>& windows,
                                    const std::vector<double>& powerDb) {
    std::vector<double> smoothed(windows.size());
    for (size_t k = 0; k < windows.size(); ++k) {
        double sum = 0;
        for (size_t j = windows[k].first; j < windows[k].end; ++j) sum += ProfilePower(powerDb[j]);
        const auto n = static_cast<double>(windows[k].end - windows[k].first);
        // A sum of zero has no logarithm and takes the floor directly.
        smoothed[k] = sum > 0 ? std::max(kProfileFloorDb, 10 * std::log10(sum / n)) : kProfileFloorDb;
    }
    return smoothed;
}

std::vector<double> SmoothedProfile(const std::vector<double>& freqHz, const std::vector<double>& powerDb,
                                    double octaves) {
    return SmoothedProfile(SmoothingWindows(freqHz, octaves), powerDb);
}

MatchEq ComputeMatchEq(const TonalProfile& mix, const TonalProfile& reference,
                       const MatchEqSettings& settings) {
    MatchEq eq;
    // Profiles that are unmeasured or on different bands give a default MatchEq.
    if (!mix.Measured() || !reference.Measured() || !SameBands(mix.freqHz, reference.freqHz)) return eq;
    const std::vector<double>& f = mix.freqHz;
    const std::vector<BandWindow> windows =
        SmoothingWindows(f, std::clamp(settings.smoothingOctaves, 1.0 / 48, 1.0));
    const std::vector<double> mixMid = SmoothedProfile(windows, mix.powerDb[kProfileMid]);
    const std::vector<double> mixSide = SmoothedProfile(windows, mix.powerDb[kProfileSide]);
    std::vector<double> refMid = SmoothedProfile(windows, reference.powerDb[kProfileMid]);
    std::vector<double> refSide = SmoothedProfile(windows, reference.powerDb[kProfileSide]);
    std::vector<double> mid(f.size()), side(f.size());
    for (size_t k = 0; k < f.size(); ++k) {
        mid[k] = refMid[k] - mixMid[k];
        side[k] = refSide[k] - mixSide[k];
    }
    // The Mid's offset is also taken from the Side, which preserves their relation: differences of
    // 6 and 9 dB become 0 and 3.
    const double offset = MiddleMean(f, mid);
    const double mixLoudest = *std::max_element(mixMid.begin(), mixMid.end());
    std::vector<bool> midUsable(f.size()), sideUsable(f.size());
    for (size_t k = 0; k < f.size(); ++k) {
        mid[k] -= offset;
        side[k] -= offset;
        const bool inRange = f[k] >= kLowestHz && f[k] <= kHighestHz;
        midUsable[k] = inRange && mid[k] <= kMissingContentDb && mixMid[k] > mixLoudest - kMixFloorDb;
        // The Side is also judged against the loudest Mid band, so a Side that is faint beside the
        // Mid is held.
        sideUsable[k] = inRange && side[k] <= kMissingContentDb && mixSide[k] > mixLoudest - kMixFloorDb &&
                        refSide[k] > kProfileFloorDb;
    }
    // A negative limit would reverse the bounds of std::clamp, so it counts as 0.
    const double limit = std::max(0.0, settings.limitDb);
    HoldFlat(mid, midUsable);
    HoldFlat(side, sideUsable);
    for (size_t k = 0; k < f.size(); ++k) {
        mid[k] = std::clamp(mid[k], -limit, limit), side[k] = std::clamp(side[k], -limit, limit);
        // Moves the targets by the same offset as the gains, so that refinement does not bring the
        // level difference back.
        refMid[k] -= offset, refSide[k] -= offset;
    }
    RefineGains(windows, mix.powerDb[kProfileMid], refMid, midUsable, limit, mid);
    RefineGains(windows, mix.powerDb[kProfileSide], refSide, sideUsable, limit, side);
    const double width = std::clamp(settings.widthPercent, 0.0, 200.0) / 100;
    eq.monoReference = NearlyMono(reference);
    // With a mono reference the Side follows the Mid, moved by the Width asked for.
    const double monoWidthDb = width > 0 ? std::clamp(20 * std::log10(width), -limit, limit) : -limit;
    eq.freqHz = f;
    eq.midDb.resize(f.size());
    eq.sideDb.resize(f.size());
    eq.midHeld.resize(f.size());
    eq.sideHeld.resize(f.size());
    for (size_t k = 0; k < f.size(); ++k) {
        // With a mono reference the Side follows the Mid, so it is held exactly where the Mid is.
        eq.midHeld[k] = !midUsable[k];
        eq.sideHeld[k] = !midUsable[k] || (!eq.monoReference && !sideUsable[k]);
        eq.midDb[k] = settings.amount * mid[k];
        // Amount scales the Mid gain but not the Side's distance from it: amount 0.5, width 1, Mid
        // 4 and Side 6 give 2 + 2 = 4 dB.
        eq.sideDb[k] = eq.monoReference ? settings.amount * mid[k] + monoWidthDb
                                        : settings.amount * mid[k] + width * (side[k] - mid[k]);
    }
    return eq;
}

}  // namespace vorn
