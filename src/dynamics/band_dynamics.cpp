/*
 * Combines the band figures of several files into one weighted mean and gives the spread of a
 * band's Mid levels. The averaging works on the dB values themselves, not on power: -40 with
 * weight 1 and -30 with weight 3 give -130 / 4 = -32.5.
 */
#include "dynamics/band_dynamics.h"

#include <algorithm>
#include <cmath>

namespace vorn {

double BandDynamics::Spread(int band) const {
    const BandLevels& levels = mid[static_cast<size_t>(band)];
    return levels.p95 - levels.p10;
}

BandDynamics AverageBandDynamics(const std::vector<BandDynamics>& figures,
                                 const std::vector<double>& weights) {
    BandDynamics mean;
    double total = 0;
    for (size_t i = 0; i < figures.size() && i < weights.size(); ++i) {
        // Skipped files add nothing to total either, so they do not pull the mean toward 0.
        if (!figures[i].measured || weights[i] <= 0) continue;
        total += weights[i];
        for (size_t b = 0; b < kDynamicsBands; ++b)
            for (auto [sum, one] : {std::pair{&mean.mid[b], &figures[i].mid[b]},
                                    std::pair{&mean.side[b], &figures[i].side[b]}}) {
                sum->p10 += weights[i] * one->p10;
                sum->p50 += weights[i] * one->p50;
                sum->p90 += weights[i] * one->p90;
                sum->p95 += weights[i] * one->p95;
                sum->peakToRmsDb += weights[i] * one->peakToRmsDb;
            }
    }
    // With no usable file this returns before the division, with `measured` still false.
    if (total <= 0) return mean;
    for (size_t b = 0; b < kDynamicsBands; ++b)
        for (BandLevels* levels : {&mean.mid[b], &mean.side[b]}) {
            levels->p10 /= total;
            levels->p50 /= total;
            levels->p90 /= total;
            levels->p95 /= total;
            levels->peakToRmsDb /= total;
        }
    mean.measured = true;
    return mean;
}

}  // namespace vorn
