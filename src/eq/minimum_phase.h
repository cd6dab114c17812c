#pragma once
// The minimum-phase filter with (nearly) the magnitude response of a linear-phase one: no pre-ringing
// and no latency, at the price of phase shift. Made through the real cepstrum on an FFT eight times the
// filter's length; the result is as long as the input with its last eighth faded out.

#include <vector>

namespace vorn {

// `linearPhase` as made by DesignLinearPhaseFir (a power of two long). Empty in, empty out.
std::vector<double> MinimumPhaseFir(const std::vector<double>& linearPhase);

}  // namespace vorn
