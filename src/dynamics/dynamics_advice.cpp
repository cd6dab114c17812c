#include "dynamics/dynamics_advice.h"

#include <algorithm>
#include <cmath>

namespace vorn {
namespace {

constexpr double kKneeDb = 6;

// Threshold and ratio whose static curve (knee aside) turns the spread p95 - p10 into `wanted`: levels
// under the threshold pass, the ones above are divided by the ratio. The threshold sits at the median
// when a ratio of at most 8 does it; otherwise lower, with the ratio at 8.
void MapSpread(const BandLevels& mix, double wanted, double& threshold, double& ratio) {
    const double lower = mix.p50 - mix.p10;
    const double upper = mix.p95 - mix.p50;
    if (wanted > lower && upper / (wanted - lower) <= kLargestRatio) {
        threshold = mix.p50;
        ratio = std::max(1.0, upper / (wanted - lower));
        return;
    }
    ratio = kLargestRatio;
    // (T - p10) + (p95 - T) / R = wanted
    threshold = (wanted + mix.p10 - mix.p95 / ratio) / (1 - 1 / ratio);
    threshold = std::clamp(threshold, mix.p10, mix.p50);
}

}  // namespace

CompressorSettings BandTimes(int band) {
    static constexpr double kAttack[] = {30, 15, 5, 2};
    static constexpr double kRelease[] = {300, 150, 80, 50};
    static constexpr double kDetector[] = {30, 10, 5, 3};
    CompressorSettings settings;
    settings.attackMs = kAttack[band];
    settings.releaseMs = kRelease[band];
    settings.rmsMs = kDetector[band];
    settings.kneeDb = kKneeDb;
    return settings;
}

std::string DynamicsBandName(int band) {
    static const char* const kNames[] = {"Low 20-120 Hz", "Low Mid 120-2000 Hz", "High Mid 2000-10000 Hz",
                                         "High 10000-20000 Hz"};
    return kNames[band];
}

DynamicsAdvice AdviseDynamics(const BandDynamics& mix, const BandDynamics& reference, double amountPercent) {
    DynamicsAdvice advice;
    const double amount = std::clamp(amountPercent, 0.0, 100.0) / 100;
    for (int b = 0; b < kDynamicsBands; ++b) {
        BandAdvice& band = advice[static_cast<size_t>(b)];
        band.mixSpreadDb = mix.Spread(b);
        band.referenceSpreadDb = reference.Spread(b);
        band.settings = BandTimes(b);
        if (band.mixSpreadDb <= band.referenceSpreadDb + kSpreadToleranceDb) continue;
        const BandLevels& levels = mix.mid[static_cast<size_t>(b)];
        double threshold = 0, ratio = 1;
        MapSpread(levels, band.referenceSpreadDb, threshold, ratio);
        ratio = 1 + (ratio - 1) * amount;
        if (ratio <= 1.0 + 1e-9) continue;
        band.compress = true;
        band.settings.thresholdDb = threshold;
        band.settings.ratio = ratio;
        // The make-up gives back what the loud moments lose, so the band's share of the long-term
        // spectrum (what the EQ matched) stays about where it was.
        band.settings.makeupDb = -CompressorGainDb(band.settings, levels.p90);
    }
    return advice;
}

}  // namespace vorn
