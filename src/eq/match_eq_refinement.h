#pragma once
// The Match EQ's curve refined against the smoothing: the difference of the two smoothed profiles is only
// the first guess of the curve that makes the mix, smoothed as the profiles are, meet the reference.

#include <vector>

#include "eq/match_eq.h"

namespace vorn {

// The refinement's most rounds, and the weight of the curve's squared curvature (dB per band, second
// difference) against the windows' squared misses: enough to keep the curve as smooth as the difference
// of the smoothed profiles is, little enough to let it follow the reference.
inline constexpr int kRefineRounds = 8;
inline constexpr double kRefineCurvatureWeight = 0.03;

// `gains` (dB, on the bands of `windows`) refined so that the mix's profile `mixDb` through them, smoothed
// as the profiles are, meets `target` (the reference smoothed, its level moved to the mix's) in the
// `usable` bands. The difference of the two smoothed profiles, the first guess, is right only where the
// gain is even across the window: beside a strong note that one track has and the other lacks, it cuts
// or raises the bands around the note with it, and a curved shape comes out flattened. Each round takes
// the least-squares step of the misses and the curve's curvature (Gauss-Newton, the mix's power through
// the curve in each window linearised in dB), limited to +-`limit` and held as the guess was; the rounds
// end when a step no longer lowers the cost, or after kRefineRounds.
void RefineGains(const std::vector<BandWindow>& windows, const std::vector<double>& mixDb,
                 const std::vector<double>& target, const std::vector<bool>& usable, double limit,
                 std::vector<double>& gains);

}  // namespace vorn
