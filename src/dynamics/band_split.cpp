/*
 * Splits interleaved audio into four bands with one bank of three FIR low-passes that share a
 * length and so a delay. The constructor designs the taps and takes the block size from the
 * convolver; each Process call then filters one block and subtracts neighbouring outputs. State
 * carries over between calls, so blocks must come in stream order.
 */
#include "dynamics/band_split.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "render/fft_convolver.h"

namespace vorn {

std::vector<double> LowPassTaps(double cutoffHz, double rate, int taps) {
    std::vector<double> h(static_cast<size_t>(taps));
    const int centre = taps / 2;
    const double fc = cutoffHz / rate;
    double sum = 0;
    for (int n = 0; n < taps; ++n) {
        const double k = n - centre;
        // At the centre tap the sinc is 0/0, so its limit 2 * fc is used.
        const double sinc =
            k == 0 ? 2 * fc : std::sin(2 * std::numbers::pi * fc * k) / (std::numbers::pi * k);
        const double phase = 2 * std::numbers::pi * n / (taps - 1);
        const double window = 0.42 - 0.5 * std::cos(phase) + 0.08 * std::cos(2 * phase);
        h[static_cast<size_t>(n)] = sinc * window;
        sum += h[static_cast<size_t>(n)];
    }
    for (double& tap : h) tap /= sum;
    return h;
}

int BandSplitTaps(double rate) {
    // Setting the lowest bit keeps the length odd, so the delay taps / 2 is a whole frame: 88200
    // Hz gives 16382, made 16383.
    const int taps = static_cast<int>(std::lround(8191.0 * rate / 44100.0));
    return std::max(255, taps | 1);
}

BandSplitter::BandSplitter(int channels, double rate, const std::array<double, 3>& crossoversHz)
    : channels_(channels) {
    const int taps = BandSplitTaps(rate);
    latency_ = taps / 2;
    std::vector<std::vector<double>> bank;
    for (double crossover : crossoversHz) bank.push_back(LowPassTaps(crossover, rate, taps));
    lowPasses_ = std::make_unique<FftConvolver>(channels, bank);
    block_ = lowPasses_->BlockFrames();
    for (auto& low : low_) low.resize(static_cast<size_t>(block_ * channels));
    // Starts with Latency() frames of silence, matching the filters' delay from the first block
    // on.
    delay_.assign(static_cast<size_t>(latency_ * channels), 0.0f);
}

// Defined here because the unique_ptr needs FftConvolver complete to delete it.
BandSplitter::~BandSplitter() = default;

const BlockSpectra& BandSplitter::InputSpectra() const {
    return lowPasses_->InputSpectra();
}

void BandSplitter::Process(const float* in, std::array<std::vector<float>, kDynamicsBands>& bands) {
    const auto samples = static_cast<size_t>(block_ * channels_);
    float* const lows[] = {low_[0].data(), low_[1].data(), low_[2].data()};
    lowPasses_->Process(in, lows);
    delay_.insert(delay_.end(), in, in + samples);
    for (auto& band : bands) band.resize(samples);
    for (size_t s = 0; s < samples; ++s) {
        bands[0][s] = low_[0][s];
        bands[1][s] = low_[1][s] - low_[0][s];
        bands[2][s] = low_[2][s] - low_[1][s];
        // The low-passes cancel in the sum of the bands, leaving delay_[s], the input Latency()
        // frames earlier.
        bands[3][s] = delay_[s] - low_[2][s];
    }
    delay_.erase(delay_.begin(), delay_.begin() + static_cast<std::ptrdiff_t>(samples));
}

void BandSplitter::UseTwoThreads() {
    lowPasses_->UseTwoThreads();
}

}  // namespace vorn
