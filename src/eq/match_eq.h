#pragma once
// The Match EQ: what turns the tonal balance of a mix into that of its reference, for Mid and Side, as a
// pure function of their two tonal profiles. Each profile is smoothed in fractional octaves (power
// averages), the Mid's difference has its mean level over 100 Hz .. 8 kHz removed from both curves (the
// Side keeps its level relative to the Mid, which is the stereo width), the curves are held flat where the
// mix lacks the energy to be raised and outside 20 Hz .. 20 kHz, and limited; then refined, so that the
// mix through them, smoothed alike, meets the reference (match_eq_refinement.h). The amount scales the Mid's
// curve (the tone, applied to Mid and Side alike); Width scales the Side's difference from the Mid (the
// width) on its own, so amount 100 with width 0 is the tone without the width and amount 0 with width 100
// the width without the tone.

#include <cstddef>
#include <vector>

#include "analysis/tonal_profile.h"

namespace vorn {

struct MatchEqSettings {
    double smoothingOctaves = 1.0 / 6;  // the width of the smoothing window, 1/12 .. 1/3
    double limitDb = 12;                // largest boost or cut
    double widthPercent = 100;          // 0: the Side follows the Mid; 100: matched; 200: twice the change
    double amount = 1;                  // factor on the tone (the EQ amount / 100)
};

inline constexpr double kDefaultMatchSmoothing = 1.0 / 6;
inline constexpr double kDefaultMatchLimitDb = 12;
inline constexpr double kDefaultMaxLimitingDb = 6;

// The settings beyond the window's boxes, as the extra settings file holds them (ws.eq.match).
struct MatchPreferences {
    double smoothingOctaves = kDefaultMatchSmoothing;
    double limitDb = kDefaultMatchLimitDb;
    double maxLimitingDb = kDefaultMaxLimitingDb;  // the rendered preview's gain loop stops beyond it
};

struct MatchEq {
    std::vector<double> freqHz;  // the profiles' band centres
    std::vector<double> midDb;
    std::vector<double> sideDb;
    bool monoReference = false;  // the reference is (nearly) mono: the Side's correction was left out
    // Bands held flat (outside 20 Hz .. 20 kHz, or where the mix has nothing to raise): the correction
    // measured ends before them.
    std::vector<bool> midHeld;
    std::vector<bool> sideHeld;

    bool Empty() const { return freqHz.empty(); }
};

// A band of the mix is too weak to be raised when it lies this far under the reference's (after the mean
// is removed) or this far under the mix's loudest band: there the mix has nothing to raise.
inline constexpr double kMissingContentDb = 18;
inline constexpr double kMixFloorDb = 90;

// A reference is (nearly) mono when its Side lies more than this far under its Mid in most bands.
inline constexpr double kMonoSideDb = 40;

// True when the Side of `profile` lies more than kMonoSideDb under its Mid in more than half of the bands
// from 20 Hz to 20 kHz (a mono file's Side is silent).
bool NearlyMono(const TonalProfile& profile);

// Empty when either profile is not measured or they are on different bands.
MatchEq ComputeMatchEq(const TonalProfile& mix, const TonalProfile& reference,
                       const MatchEqSettings& settings);

// The mean of `db` over the bands from 100 Hz to 8 kHz (the level a Match EQ's curves are taken from).
double MiddleMean(const std::vector<double>& freqHz, const std::vector<double>& db);

// Replaces the gains of the bands not `usable` by the gain of the nearest usable band, never above 0 dB
// (there the mix has nothing to raise); 0 dB everywhere when no band is usable.
void HoldFlat(std::vector<double>& gains, const std::vector<bool>& usable);

// The bands a smoothing window `octaves` wide takes in, centred on each band of `freqHz` (ascending):
// those no further than half the window from the centre, [first, end).
struct BandWindow {
    size_t first = 0, end = 0;
};
std::vector<BandWindow> SmoothingWindows(const std::vector<double>& freqHz, double octaves);

// `profile` smoothed in power over a window `octaves` wide, centred on each band (dB).
std::vector<double> SmoothedProfile(const std::vector<double>& freqHz, const std::vector<double>& powerDb,
                                    double octaves);
std::vector<double> SmoothedProfile(const std::vector<BandWindow>& windows,
                                    const std::vector<double>& powerDb);

}  // namespace vorn
