/*
 * Gathers weighted sums and running maxima in Add, and Result turns them into one set of figures.
 * Result changes no member, so it can be asked for between two calls of Add.
 */
#include "batch/loudness_average.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace vorn {
namespace {

// A missing value leaves the maximum alone, and the first present one is taken whatever its size,
// so negative levels need no start value.
void KeepHighest(std::optional<double>& highest, const std::optional<double>& value) {
    if (value && (!highest || *value > *highest)) highest = value;
}

}  // namespace

void LoudnessAverage::Add(const StandardLoudness& member, double weight) {
    // Written as a negation so that a NaN weight is turned away too.
    if (!member.measured || !(weight > 0)) return;
    ++members_;
    // Each mean has its own weight total, so a member without this figure does not pull the mean
    // down.
    if (member.integrated) {
        powerSum_ += weight * std::pow(10.0, *member.integrated / 10.0);
        powerWeight_ += weight;
    }
    if (member.range) {
        rangeSum_ += weight * *member.range;
        rangeWeight_ += weight;
    }
    KeepHighest(highest_.maxMomentary, member.maxMomentary);
    KeepHighest(highest_.maxShortTerm, member.maxShortTerm);
    KeepHighest(highest_.samplePeak, member.samplePeak);
    KeepHighest(highest_.samplePeakLeft, member.samplePeakLeft);
    KeepHighest(highest_.samplePeakRight, member.samplePeakRight);
    KeepHighest(highest_.truePeak, member.truePeak);
    KeepHighest(highest_.truePeakLeft, member.truePeakLeft);
    KeepHighest(highest_.truePeakRight, member.truePeakRight);
}

StandardLoudness LoudnessAverage::Result() const {
    if (members_ == 0) return {};
    StandardLoudness result = highest_;
    result.measured = true;
    // Members at -10 and -20 with weights 3 and 1 give (0.3 + 0.01) / 4 = 0.0775, which is -11.1.
    // The test on the sum keeps the logarithm away from 0.
    if (powerWeight_ > 0 && powerSum_ > 0) result.integrated = 10.0 * std::log10(powerSum_ / powerWeight_);
    if (rangeWeight_ > 0) result.range = rangeSum_ / rangeWeight_;
    return result;
}

}  // namespace vorn
