#pragma once
// The dynamics of a file in four bands: the distribution of short-term band levels (400 ms windows every
// 100 ms) of Mid and Side, measured on every frame through the band split of the compressor
// (band_dynamics_meter.h), so that what is measured is what the compressor of the preview acts on. Levels are
// in dB of full-scale mean square (a full-scale sine reads -3.01 dB). Windows in silence, fades and tails are
// left out: a window counts when its full-band Mid level is above -70 dB and no more than 20 dB under the
// power mean of those windows (the relative gate of the loudness range).

#include <array>
#include <vector>

namespace vorn {

struct BandLevels {
    double p10 = 0, p50 = 0, p90 = 0, p95 = 0;  // percentiles of the short-term levels, dB
    double peakToRmsDb = 0;                     // the band's largest sample over its gated power mean, dB

    bool operator==(const BandLevels&) const = default;
};

inline constexpr int kDynamicsBands = 4;

struct BandDynamics {
    bool measured = false;
    std::array<BandLevels, kDynamicsBands> mid{}, side{};

    // The spread of the louder moments over the quiet ones: 95th minus 10th percentile of Mid, dB.
    double Spread(int band) const;

    bool operator==(const BandDynamics&) const = default;
};

// The crossovers of the Multiband tab's defaults.
inline constexpr std::array<double, 3> kDynamicsCrossoversHz = {120, 2000, 10000};

inline constexpr double kDynamicsWindowSeconds = 0.4;
inline constexpr double kDynamicsHopSeconds = 0.1;
inline constexpr double kDynamicsAbsoluteGateDb = -70;
inline constexpr double kDynamicsRelativeGateDb = -20;
// Levels of digital silence read as this.
inline constexpr double kDynamicsFloorDb = -150;

// The weighted mean of several files' figures (weights > 0, as many as figures); unmeasured ones left out.
BandDynamics AverageBandDynamics(const std::vector<BandDynamics>& figures,
                                 const std::vector<double>& weights);

}  // namespace vorn
