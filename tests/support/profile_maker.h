#pragma once
// Tonal profiles of a given shape on the profile bands, for tests of what is made from two profiles
// (the Match EQ's exports, charts and report pages) without importing audio.

#include <functional>

#include "analysis/tonal_profile.h"

namespace vorn::testing {

// `mid` and `side` give the power (dB) at a frequency; Left and Right take the Mid's.
inline TonalProfile ShapedProfile(const std::function<double(double)>& mid,
                                  const std::function<double(double)>& side) {
    TonalProfile profile;
    profile.freqHz = ProfileBandCentres();
    for (const double f : profile.freqHz) {
        for (const int channel : {kProfileLeft, kProfileRight, kProfileMid})
            profile.powerDb[static_cast<size_t>(channel)].push_back(mid(f));
        profile.powerDb[kProfileSide].push_back(side(f));
    }
    profile.seconds = 30;
    return profile;
}

// A shelf of `db` above `cornerHz` (dB at `f`, half of it at the corner).
inline double Shelf(double f, double db, double cornerHz) {
    return db / (1 + (cornerHz / f) * (cornerHz / f));
}

}  // namespace vorn::testing
