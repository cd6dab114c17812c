#pragma once
// The Match EQ's curve refined against the smoothing: the difference of the two smoothed profiles is only
// the first guess of the curve that makes the mix, smoothed as the profiles are, meet the reference.

#include <vector>

#include "eq/match_eq.h"

namespace vorn {

// The refinement's most rounds; the weight of the curve's squared curvature (dB per band, second
// difference) against the windows' squared misses, enough to keep the curve as smooth as the difference
// of the smoothed profiles is and little enough to let it follow the reference; and how far it may raise
// a band above the first guess. Unbounded, it raised the mix's own weak bands beside a note of the
// reference by 8 to 10 dB more, to fill the window with the skirts of the mix's notes: an EQ cannot add a
// note the mix does not play. Cuts are free down to the limit.
inline constexpr int kRefineRounds = 8;
inline constexpr double kRefineCurvatureWeight = 0.03;
inline constexpr double kRefineMostRaiseDb = 3;

// `gains` (dB, on the bands of `windows`) refined so that the mix's profile `mixDb` through them, smoothed
// as the profiles are, meets `target` (the reference smoothed, its level moved to the mix's) in the
// `usable` bands. The difference of the two smoothed profiles, the first guess, is right only where the
// gain is even across the window: a shape about as narrow as the window comes out flattened and widened,
// and beside a strong note that one track has and the other lacks the bands around the note are cut or
// raised with it. Each round takes the least-squares step of the misses and the curve's curvature
// (Gauss-Newton, the mix's power through the curve in each window linearised in dB), limited to
// +-`limit` and to kRefineMostRaiseDb above the first guess, and held as the guess was; the rounds end
// when a step no longer lowers the cost, or after kRefineRounds.
void RefineGains(const std::vector<BandWindow>& windows, const std::vector<double>& mixDb,
                 const std::vector<double>& target, const std::vector<bool>& usable, double limit,
                 std::vector<double>& gains);

}  // namespace vorn
