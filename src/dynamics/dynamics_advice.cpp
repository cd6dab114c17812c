#include "dynamics/dynamics_advice.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace vorn {
namespace {

constexpr double kKneeDb = 6;
// A compressor that took less than this off its band's spread is not corrected by what it did.
constexpr double kCalibrationFloorDb = 0.2;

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

// The band's short-term levels at the part q (0 .. 1) of their distribution, read between the measured
// percentiles (and a little past them at the ends, where the distribution was not measured).
double LevelAt(const BandLevels& levels, double q) {
    const double knownQ[] = {0, 0.10, 0.50, 0.90, 0.95, 1};
    const double knownDb[] = {
        levels.p10 - (levels.p50 - levels.p10) / 4, levels.p10, levels.p50, levels.p90, levels.p95,
        levels.p95 + (levels.p95 - levels.p90)};
    for (size_t k = 1; k < std::size(knownQ); ++k)
        if (q <= knownQ[k])
            return knownDb[k - 1] +
                   (knownDb[k] - knownDb[k - 1]) * (q - knownQ[k - 1]) / (knownQ[k] - knownQ[k - 1]);
    return knownDb[std::size(knownDb) - 1];
}

// The make-up that keeps the band's long-term power where it was: the power the static curve takes from
// the band's level distribution, given back. The Match EQ is measured on the mix as it is, so the band's
// share of the long-term spectrum must not move when the compressor is put in front of it.
double PowerKeepingMakeupDb(const CompressorSettings& settings, const BandLevels& levels) {
    constexpr int kSteps = 200;
    double before = 0, after = 0;
    for (int i = 0; i < kSteps; ++i) {
        const double level = LevelAt(levels, (i + 0.5) / kSteps);
        before += std::pow(10.0, level / 10);
        after += std::pow(10.0, (level + CompressorGainDb(settings, level)) / 10);
    }
    return after > 0 ? 10 * std::log10(before / after) : 0;
}

}  // namespace

CompressorSettings BandTimes(int band) {
    static constexpr double kAttack[] = {15, 5, 3, 2};
    static constexpr double kRelease[] = {100, 60, 50, 40};
    static constexpr double kDetector[] = {10, 5, 5, 3};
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
    for (int b = 0; b < kDynamicsBands; ++b) {
        BandAdvice& band = advice[static_cast<size_t>(b)];
        band.mixSpreadDb = mix.Spread(b);
        band.referenceSpreadDb = reference.Spread(b);
        band.settings = BandTimes(b);
        if (band.mixSpreadDb <= band.referenceSpreadDb + kSpreadToleranceDb) continue;
        double threshold = 0, ratio = 1;
        MapSpread(mix.mid[static_cast<size_t>(b)], band.referenceSpreadDb, threshold, ratio);
        if (ratio <= 1.0 + 1e-9) continue;
        band.compress = true;
        band.settings.thresholdDb = threshold;
        band.settings.ratio = ratio;
    }
    return AdviceAtAmount(advice, mix, amountPercent);
}

DynamicsAdvice AdviceAtAmount(DynamicsAdvice full, const BandDynamics& mix, double amountPercent) {
    const double amount = std::clamp(amountPercent, 0.0, 100.0) / 100;
    for (size_t b = 0; b < full.size(); ++b) {
        BandAdvice& band = full[b];
        if (!band.compress) continue;
        const double share = amount * (1 - 1 / band.settings.ratio);
        band.settings.ratio = 1 / (1 - share);
        band.compress = band.settings.ratio > 1 + 1e-9;
        if (!band.compress) {
            band.settings = BandTimes(static_cast<int>(b));
            continue;
        }
        band.settings.makeupDb = PowerKeepingMakeupDb(band.settings, mix.mid[b]);
    }
    return full;
}

void CalibrateAdvice(DynamicsAdvice& advice, const BandDynamics& mix, const BandDynamics& achieved,
                     double amountPercent) {
    if (!mix.measured || !achieved.measured) return;
    const double amount = std::clamp(amountPercent, 0.0, 100.0) / 100;
    for (int b = 0; b < kDynamicsBands; ++b) {
        BandAdvice& band = advice[static_cast<size_t>(b)];
        if (!band.compress) continue;
        const double wanted = amount * (band.mixSpreadDb - band.referenceSpreadDb);
        const double taken = band.mixSpreadDb - achieved.Spread(b);
        if (taken < kCalibrationFloorDb) continue;  // too little to tell what the ratio did
        const double share =
            std::clamp((1 - 1 / band.settings.ratio) * wanted / taken, 0.0, 1 - 1 / kLargestRatio);
        band.settings.ratio = 1 / (1 - share);
        band.compress = band.settings.ratio > 1 + 1e-9;
        band.settings.makeupDb = PowerKeepingMakeupDb(band.settings, mix.mid[static_cast<size_t>(b)]);
    }
}

}  // namespace vorn
