/*
 * Designs a symmetric FIR filter from a gain curve and measures the response of a finished filter.
 * The design samples the curve at the FFT bins through GainAt, transforms back, centres and
 * windows the result, then limits its peak gain. Gains are in dB outside and linear factors
 * inside.
 */
#include "eq/fir_design.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "audio/real_fft.h"
#include "eq/eq_final_curve.h"

namespace vorn {
namespace {

double LargestMagnitudeDb(const std::vector<double>& coefficients, int fftSize) {
    RealFft fft(fftSize);
    std::vector<std::complex<double>> bins;
    fft.Forward(coefficients, bins);
    double largest = 0;
    for (const std::complex<double>& bin : bins) largest = std::max(largest, std::abs(bin));
    // The floor keeps the logarithm finite for an all-zero filter, giving -6000 dB.
    return 20 * std::log10(std::max(largest, 1e-300));
}

// Hann window over the whole filter: zero at coefficient 0, one at the centre.
void ApplyWindow(std::vector<double>& h) {
    const double n = static_cast<double>(h.size());
    // Dividing by n, not n - 1, puts the value one exactly at index n / 2, the filter's centre of
    // symmetry.
    for (size_t m = 0; m < h.size(); ++m)
        h[m] *= 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(m) / n);
}

}  // namespace

bool IsValidTapCount(long long taps) {
    // A power of two has a single set bit: 64 & 63 is 0, while 96 & 95 is 64 and is rejected.
    return taps >= 64 && taps <= (1LL << 20) && (taps & (taps - 1)) == 0;
}

std::vector<double> DesignLinearPhaseFir(const std::vector<double>& freqHz, const std::vector<double>& gainDb,
                                         double sampleRate, int taps) {
    // Writing the rate test as a negated comparison also rejects NaN.
    if (freqHz.empty() || freqHz.size() != gainDb.size() || !IsValidTapCount(taps) || !(sampleRate > 0))
        return {};
    const size_t n = static_cast<size_t>(taps);
    std::vector<std::complex<double>> bins(n / 2 + 1);
    for (size_t k = 0; k < bins.size(); ++k) {
        // With 1024 taps at 48000 Hz the bins lie 46.875 Hz apart and the last one, 512, is at
        // 24000 Hz.
        const double f = static_cast<double>(k) * sampleRate / static_cast<double>(n);
        bins[k] = std::pow(10.0, GainAt(freqHz, gainDb, f) / 20);
    }
    RealFft fft(taps);
    std::vector<double> zeroPhase;
    fft.Inverse(bins, zeroPhase);
    // Rotate the zero-phase response so its centre sits at taps / 2; the unpaired sample at 0 is dropped
    // so the filter stays exactly symmetric about its centre.
    std::vector<double> h(n);
    for (size_t m = 1; m < n; ++m) h[m] = zeroPhase[(m + n / 2) % n];
    h[0] = 0;
    ApplyWindow(h);
    const double largestGain = *std::max_element(gainDb.begin(), gainDb.end());
    // An FFT four times as long also looks between the design bins, where the response can rise
    // above the sampled curve.
    const double excess = LargestMagnitudeDb(h, taps * 4) - largestGain;
    if (excess > 0) {
        const double scale = std::pow(10.0, -excess / 20);
        for (double& c : h) c *= scale;
    }
    return h;
}

std::vector<double> FirMagnitudeDb(const std::vector<double>& coefficients, double sampleRate,
                                   const std::vector<double>& freqHz, int fftSize) {
    RealFft fft(fftSize);
    std::vector<std::complex<double>> bins;
    fft.Forward(coefficients, bins);
    std::vector<double> response;
    response.reserve(freqHz.size());
    const double binWidth = sampleRate / fftSize;
    for (double f : freqHz) {
        const double position = std::clamp(f / binWidth, 0.0, static_cast<double>(bins.size() - 1));
        // Stopping at the second-last bin keeps lo + 1 valid; at the very last bin t becomes 1.
        const size_t lo = std::min(static_cast<size_t>(position), bins.size() - 2);
        const double t = position - static_cast<double>(lo);
        const double magnitude = (1 - t) * std::abs(bins[lo]) + t * std::abs(bins[lo + 1]);
        response.push_back(20 * std::log10(std::max(magnitude, 1e-300)));
    }
    return response;
}

}  // namespace vorn
