/*
 * Averages tonal profiles in linear power and supplies the band centres they share. Add turns a
 * member's dB values into power and keeps weighted sums; Mean divides these by the total weight
 * and goes back to dB. One member that is unmeasured or has other bands spoils the result for
 * good, whatever is added later.
 */
#include "analysis/tonal_profile.h"

#include <algorithm>
#include <cmath>

namespace vorn {
namespace {

double ToDb(double power) {
    return power > 0 ? std::max(kProfileFloorDb, 10 * std::log10(power)) : kProfileFloorDb;
}

}  // namespace

const std::vector<double>& ProfileBandCentres() {
    static const std::vector<double> centres = [] {
        std::vector<double> f;
        for (int k = 0;; ++k) {
            const double hz =
                kProfileLowestHz * std::pow(2.0, static_cast<double>(k) / kProfileBandsPerOctave);
            // k = 239 gives about 19897 Hz and k = 240 would give 20480, so there are 240 bands.
            if (hz > 20000) break;
            f.push_back(hz);
        }
        return f;
    }();
    return centres;
}

void ProfilePowerMean::Add(const TonalProfile& profile, double weight) {
    // A member that is itself an average brings its own members.
    if (!profile.memberAudioPaths.empty())
        memberAudioPaths_.insert(memberAudioPaths_.end(), profile.memberAudioPaths.begin(),
                                 profile.memberAudioPaths.end());
    else if (!profile.audioPath.empty())
        memberAudioPaths_.push_back(profile.audioPath);
    // The paths are taken before this check so that Mean can list them even when it has no
    // measurement to give. The first measured member sets the centres, and later ones must equal
    // them exactly.
    if (!profile.Measured() || (any_ && profile.freqHz != freqHz_)) {
        complete_ = false;
        return;
    }
    if (!any_) {
        freqHz_ = profile.freqHz;
        for (std::vector<double>& p : power_) p.assign(freqHz_.size(), 0);
        any_ = true;
    }
    // With equal weights, 0 dB and -10 dB average to (1 + 0.1) / 2 = 0.55, about -2.6 dB, not -5.
    for (size_t c = 0; c < power_.size(); ++c)
        for (size_t k = 0; k < freqHz_.size(); ++k)
            power_[c][k] += weight * ProfilePower(profile.powerDb[c][k]);
    weights_ += weight;
    seconds_ += profile.seconds;
    dynamics_.push_back(profile.dynamics);
    dynamicsWeights_.push_back(weight);
}

TonalProfile ProfilePowerMean::Mean() const {
    TonalProfile mean;
    mean.memberAudioPaths = memberAudioPaths_;
    if (!any_ || !complete_ || !(weights_ > 0)) return mean;
    mean.freqHz = freqHz_;
    for (size_t c = 0; c < power_.size(); ++c) {
        mean.powerDb[c].resize(freqHz_.size());
        for (size_t k = 0; k < freqHz_.size(); ++k) mean.powerDb[c][k] = ToDb(power_[c][k] / weights_);
    }
    mean.seconds = seconds_;
    // Every member's dynamics or none: a mean of some members would be no mean of all.
    const bool allDynamics =
        std::all_of(dynamics_.begin(), dynamics_.end(), [](const BandDynamics& d) { return d.measured; });
    if (allDynamics) mean.dynamics = AverageBandDynamics(dynamics_, dynamicsWeights_);
    return mean;
}

}  // namespace vorn
