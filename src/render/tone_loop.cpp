/*
 * Corrects an EQ step by step from the measured result of rendering with it. The caller renders
 * with Eq(), passes the output's profile to Correct, and renders again as long as that returns
 * true. The target is fixed by the first usable equalized profile, while the residual and the
 * number of corrections carry over between calls, so one object serves one run of renders. The
 * open-loop curves stay untouched as the base for LargestChangeDb.
 */
#include "render/tone_loop.h"

#include <algorithm>
#include <cmath>

#include "render/tone_distance.h"

namespace vorn {
namespace {

constexpr double kLowestHz = 20;
constexpr double kHighestHz = 20000;
// A correction that took less than a quarter off the residual is the last: what is left is not the EQ's
// to correct (a band the mix has too little of, a shape finer than the smoothing).
constexpr double kLeastProgress = 0.75;

double MeanAbsolute(const std::vector<double>& values) {
    double sum = 0;
    for (double v : values) sum += std::fabs(v);
    return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

// The residual of one channel, the mean already removed, held where the output has nothing to raise.
void Guard(std::vector<double>& residual, const std::vector<double>& freqHz,
           const std::vector<double>& output, double loudest) {
    std::vector<bool> usable(residual.size());
    for (size_t k = 0; k < residual.size(); ++k)
        usable[k] = freqHz[k] >= kLowestHz && freqHz[k] <= kHighestHz && residual[k] <= kMissingContentDb &&
                    output[k] > loudest - kMixFloorDb && output[k] > kProfileFloorDb;
    HoldFlat(residual, usable);
}

}  // namespace

ToneLoop::ToneLoop(const MatchEq& openLoop, const ToneLoopSettings& settings)
    : open_(openLoop), eq_(openLoop), settings_(settings) {}

bool ToneLoop::Correct(const TonalProfile& output, const TonalProfile& equalized) {
    // Runs until a target is stored; later calls ignore `equalized`.
    if (targetMid_.empty() && equalized.Measured() && equalized.freqHz.size() == open_.freqHz.size()) {
        targetMid_ =
            SmoothedProfile(equalized.freqHz, equalized.powerDb[kProfileMid], settings_.smoothingOctaves);
        targetSide_ =
            SmoothedProfile(equalized.freqHz, equalized.powerDb[kProfileSide], settings_.smoothingOctaves);
        stereo_ =
            std::any_of(targetSide_.begin(), targetSide_.end(), [](double v) { return v > kProfileFloorDb; });
    }
    // Leaves before residual_ is touched, so ResidualDb keeps the earlier figure.
    if (targetMid_.empty() || !output.Measured() || output.freqHz.size() != targetMid_.size()) return false;
    const std::vector<double>& f = output.freqHz;
    const double octaves = settings_.smoothingOctaves;
    const std::vector<double> mid = SmoothedProfile(f, output.powerDb[kProfileMid], octaves);
    const std::vector<double> side = SmoothedProfile(f, output.powerDb[kProfileSide], octaves);
    std::vector<double> midResidual(f.size()), sideResidual(f.size(), 0.0);
    for (size_t k = 0; k < f.size(); ++k) midResidual[k] = targetMid_[k] - mid[k];
    // The Mid's offset is taken off the Side as well: a common level change drops out, but a Side
    // that moved against the Mid remains to be corrected.
    const double offset = MiddleMean(f, midResidual);
    const double loudest = *std::max_element(mid.begin(), mid.end());
    for (size_t k = 0; k < f.size(); ++k) {
        midResidual[k] -= offset;
        if (stereo_) sideResidual[k] = targetSide_[k] - side[k] - offset;
    }
    Guard(midResidual, f, mid, loudest);
    if (stereo_) Guard(sideResidual, f, side, loudest);
    // Read before residual_ is overwritten. From 0.40 dB, a new residual of 0.32 is over 0.30 and
    // stops the loop; 0.28 lets it go on.
    const std::optional<double> previous = residual_;
    residual_ = std::max(MeanAbsolute(ThirdOctaveMeans(f, midResidual, false)),
                         MeanAbsolute(ThirdOctaveMeans(f, sideResidual, false)));
    const bool stalled = previous && *residual_ > kLeastProgress * *previous;
    if (*residual_ < settings_.closeEnoughDb || corrections_ >= settings_.mostCorrections || stalled)
        return false;
    // A negative limit would give std::clamp a lower bound above its upper one, which is
    // undefined.
    const double limit = std::max(0.0, settings_.limitDb);
    const double step = corrections_ == 0 ? settings_.firstStepShare : 1.0;
    for (size_t k = 0; k < f.size(); ++k) {
        // Corrections add up on eq_, and the clamp bounds the total, not the step: with a limit of
        // 6, 5.5 dB plus 1.25 * 1 dB ends at 6.
        eq_.midDb[k] = std::clamp(eq_.midDb[k] + step * midResidual[k], -limit, limit);
        eq_.sideDb[k] = std::clamp(eq_.sideDb[k] + step * sideResidual[k], -limit, limit);
    }
    ++corrections_;
    return true;
}

double ToneLoop::LargestChangeDb() const {
    double largest = 0;
    for (size_t k = 0; k < eq_.freqHz.size(); ++k) {
        if (eq_.freqHz[k] < kLowestHz || eq_.freqHz[k] > kHighestHz) continue;
        largest = std::max(largest, std::fabs(eq_.midDb[k] - open_.midDb[k]));
        if (stereo_) largest = std::max(largest, std::fabs(eq_.sideDb[k] - open_.sideDb[k]));
    }
    return largest;
}

}  // namespace vorn
