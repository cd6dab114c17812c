#pragma once
// Linear-phase FIR filters that follow an EQ curve, by frequency sampling: the curve's magnitude on the
// FFT's bins, zero phase, back to the time domain, centred and windowed.

#include <vector>

namespace vorn {

// True for the tap counts the designer takes: powers of two from 64 to 1048576.
bool IsValidTapCount(long long taps);

// `taps` coefficients for `sampleRate`, symmetric about index taps / 2 (the latency, in samples) with
// coefficient 0 left at zero. Gains (dB at ascending frequencies) are interpolated on a logarithmic axis
// and held flat beyond the curve's ends. The whole filter is scaled down where the window's ripple
// would make it boost more than the curve's largest gain. Empty for an empty curve or a bad tap count.
std::vector<double> DesignLinearPhaseFir(const std::vector<double>& freqHz, const std::vector<double>& gainDb,
                                         double sampleRate, int taps);

// The magnitude response (dB) of `coefficients` at `freqHz`, evaluated from an FFT `fftSize` long
// (a power of two at least as long as the filter) by linear interpolation between bins.
std::vector<double> FirMagnitudeDb(const std::vector<double>& coefficients, double sampleRate,
                                   const std::vector<double>& freqHz, int fftSize);

}  // namespace vorn
