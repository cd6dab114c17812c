#include "eq/minimum_phase.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "audio/real_fft.h"

namespace vorn {

std::vector<double> MinimumPhaseFir(const std::vector<double>& linearPhase) {
    if (linearPhase.empty()) return {};
    const size_t n = linearPhase.size();
    const size_t m = n * 8;
    RealFft fft(static_cast<int>(m));
    std::vector<std::complex<double>> bins;
    fft.Forward(linearPhase, bins);
    // log |H|: a real, even spectrum whose inverse is the real cepstrum.
    for (std::complex<double>& bin : bins) bin = std::log(std::max(std::abs(bin), 1e-12));
    std::vector<double> cepstrum;
    fft.Inverse(bins, cepstrum);
    // Folding the cepstrum onto its causal half gives the minimum-phase log spectrum.
    for (size_t i = 1; i < m / 2; ++i) cepstrum[i] *= 2;
    std::fill(cepstrum.begin() + static_cast<std::ptrdiff_t>(m / 2 + 1), cepstrum.end(), 0.0);
    fft.Forward(cepstrum, bins);
    for (std::complex<double>& bin : bins) bin = std::exp(bin);
    std::vector<double> impulse;
    fft.Inverse(bins, impulse);
    impulse.resize(n);
    const size_t fade = n / 8;
    for (size_t i = 0; i < fade; ++i)
        impulse[n - fade + i] *= 0.5 + 0.5 * std::cos(std::numbers::pi * static_cast<double>(i + 1) / fade);
    return impulse;
}

}  // namespace vorn
