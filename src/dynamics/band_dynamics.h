#pragma once
// The dynamics of a file in four bands: the distribution of short-term band levels (400 ms windows every
// 100 ms) of Mid and Side, measured on every frame through the band split of the compressor, so that
// what is measured is what the compressor of the preview acts on. Levels are in dB of full-scale mean
// square (a full-scale sine reads -3.01 dB). Windows in silence, fades and tails are left out: a window
// counts when its full-band Mid level is above -70 dB and no more than 20 dB under the power mean of
// those windows (the relative gate of the loudness range).

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "dynamics/band_split.h"

namespace vorn {

struct BandLevels {
    double p10 = 0, p50 = 0, p90 = 0, p95 = 0;  // percentiles of the short-term levels, dB
    double peakToRmsDb = 0;                     // the band's largest sample over its gated power mean, dB
};

struct BandDynamics {
    bool measured = false;
    std::array<BandLevels, kDynamicsBands> mid{}, side{};

    // The spread of the louder moments over the quiet ones: 95th minus 10th percentile of Mid, dB.
    double Spread(int band) const;
};

// The crossovers of the Multiband tab's defaults.
inline constexpr std::array<double, 3> kDynamicsCrossoversHz = {120, 2000, 10000};

inline constexpr double kDynamicsWindowSeconds = 0.4;
inline constexpr double kDynamicsHopSeconds = 0.1;
inline constexpr double kDynamicsAbsoluteGateDb = -70;
inline constexpr double kDynamicsRelativeGateDb = -20;
// Levels of digital silence read as this.
inline constexpr double kDynamicsFloorDb = -150;

class BandDynamicsMeter {
  public:
    // `channels` 1 (Mid only) or 2 (Left, Right).
    BandDynamicsMeter(int channels, double rate);
    ~BandDynamicsMeter();
    BandDynamicsMeter(const BandDynamicsMeter&) = delete;
    BandDynamicsMeter& operator=(const BandDynamicsMeter&) = delete;

    // Adds `frames` interleaved frames (samples in -1 .. 1).
    void AddFrames(const float* frames, std::int64_t count);
    // The figures of everything added; measured is false when no window passed the gates.
    BandDynamics Finish();

  private:
    struct Window {
        double fullDb;
        std::array<double, kDynamicsBands> midDb, sideDb;
    };
    void RunBlock();
    void Take(const std::array<std::vector<float>, kDynamicsBands>& bands, std::int64_t first);
    void EndHop();

    int channels_;
    BandSplitter splitter_;
    std::vector<float> pending_;  // Mid, Side frames waiting for a whole block
    std::int64_t framesIn_ = 0;
    std::int64_t framesOut_ = 0;  // band frames taken (after the split's latency)
    std::int64_t skip_;           // band frames still to drop: the split's latency
    std::int64_t hopFrames_;
    std::int64_t inHop_ = 0;
    std::array<std::array<double, kDynamicsBands>, 2> hopSums_{};
    double hopFull_ = 0;
    std::vector<std::array<std::array<double, kDynamicsBands>, 2>> lastHops_;
    std::vector<double> lastFull_;
    std::array<std::array<double, kDynamicsBands>, 2> peaks_{};
    std::vector<Window> windows_;
};

// The weighted mean of several files' figures (weights > 0, as many as figures); unmeasured ones left out.
BandDynamics AverageBandDynamics(const std::vector<BandDynamics>& figures,
                                 const std::vector<double>& weights);

}  // namespace vorn
