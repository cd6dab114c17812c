#pragma once
// How close one tonal profile comes to another, in 1/3-octave bands from 31.5 Hz to 16 kHz (centres
// 1000 * 2^(k / 3), k = -15 .. 12; each band the power mean of the profile's bands inside it): the tone is
// the Mid's difference with its mean removed, the width the difference of Side against Mid.

#include <optional>
#include <vector>

#include "analysis/tonal_profile.h"

namespace vorn {

struct ToneDistance {
    double meanDb = 0;     // mean absolute 1/3-octave difference of the Mid, its mean removed
    double largestDb = 0;  // the band furthest from the mean, signed (+: the first profile is stronger)
    double largestHz = 0;  // that band's centre
    // Mean absolute 1/3-octave difference of (Side - Mid); none when either profile is (nearly) mono.
    std::optional<double> widthDb;
};

// The centres of the 1/3-octave bands.
const std::vector<double>& ThirdOctaveCentres();

// The mean of `values` (dB, on the profile's bands `freqHz`) in each 1/3-octave band: in power when
// `power`, else of the values themselves (for curves of gains).
std::vector<double> ThirdOctaveMeans(const std::vector<double>& freqHz, const std::vector<double>& values,
                                     bool power);

// `profile` against `target`; none when either is not measured or they are on different bands.
std::optional<ToneDistance> MeasureToneDistance(const TonalProfile& profile, const TonalProfile& target);

}  // namespace vorn
