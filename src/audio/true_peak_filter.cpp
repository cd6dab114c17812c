/*
 * Designs the interpolation filter for true-peak metering: the rate picks the oversampling factor,
 * and a windowed sinc is dealt out into that many phases.
 */
#include "audio/true_peak_filter.h"

#include <cmath>

namespace vorn {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kInterpolationTaps = 49;

}  // namespace

int TruePeakFactor(double rate) {
    return rate < 96000 ? 4 : rate < 192000 ? 2 : 1;
}

int TruePeakTapsPerPhase(int factor) {
    // Rounds up, so 49 taps give 13 per phase at factor 4 and 25 at factor 2.
    return (kInterpolationTaps + factor - 1) / factor;
}

int TruePeakDelay(int factor) {
    return (kInterpolationTaps - 1) / 2 / factor;
}

std::vector<std::vector<float>> TruePeakPhases(int factor) {
    std::vector<std::vector<float>> phases(
        static_cast<size_t>(factor),
        std::vector<float>(static_cast<size_t>(TruePeakTapsPerPhase(factor)), 0.0f));
    // Tap j goes to phase j % factor: at factor 4, tap 5 is coefficient 1 of phase 1. Places
    // without a tap stay zero, as does the single phase of factor 1.
    for (int j = 0; j < kInterpolationTaps && factor > 1; ++j) {
        const double m = j - (kInterpolationTaps - 1) / 2.0;
        const double x = m * kPi / factor;
        const double sinc = std::abs(m) < 1e-9 ? 1.0 : std::sin(x) / x;
        const double window = 0.5 * (1 - std::cos(2 * kPi * j / (kInterpolationTaps - 1)));
        phases[static_cast<size_t>(j % factor)][static_cast<size_t>(j / factor)] =
            static_cast<float>(sinc * window);
    }
    return phases;
}

}  // namespace vorn
