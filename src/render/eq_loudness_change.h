#pragma once
// How much a Match EQ moves the integrated loudness of the mix whose tonal profile is given: the
// K-weighted power of the profile's Mid and Side bands (each band's power density times its width) with
// the EQ's gains against without them, in dB. A guess (the loudness gate and the filters' exact shapes are
// left out), good to a few tenths of a dB, for a render's first pass; 0 when the profile or the EQ is not
// on the profile's bands.

#include "analysis/tonal_profile.h"
#include "eq/match_eq.h"

namespace vorn {

double EqLoudnessChangeDb(const TonalProfile& mix, const MatchEq& eq);

}  // namespace vorn
