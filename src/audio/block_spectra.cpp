/*
 * Keeps the latest samples of each channel in a sliding window and renews its spectrum with every
 * block. Add passes each channel to AddChannel, which shifts the window, appends the block and
 * transforms the whole window; Spectrum then points at the result, which the channel's next block
 * overwrites. One FFT plan serves all channels and Transform.
 */
#include "audio/block_spectra.h"

#include <fftw3.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

#include "audio/real_fft.h"

namespace vorn {

// One channel: its last Size() samples and their spectrum.
struct BlockSpectra::Channel {
    float* window = nullptr;
    fftwf_complex* spectrum = nullptr;
    explicit Channel(int size) {
        window = static_cast<float*>(fftwf_malloc(sizeof(float) * static_cast<size_t>(size)));
        spectrum = static_cast<fftwf_complex*>(
            fftwf_malloc(sizeof(fftwf_complex) * static_cast<size_t>(size / 2 + 1)));
        // A throwing constructor never reaches the destructor, so whichever buffer was obtained is
        // freed here.
        if (!window || !spectrum) {
            fftwf_free(window);
            fftwf_free(spectrum);
            throw std::bad_alloc();
        }
        std::fill(window, window + size, 0.0f);
        std::memset(spectrum, 0, sizeof(fftwf_complex) * static_cast<size_t>(size / 2 + 1));
    }
    ~Channel() {
        fftwf_free(window);
        fftwf_free(spectrum);
    }
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;
};

BlockSpectra::BlockSpectra(int channels, int size, std::int64_t block) : size_(size), block_(block) {
    if (channels < 1 || size < 2 || size % 2 != 0 || block < 1 || block > size)
        throw std::invalid_argument("block spectra: bad channels, size or block");
    for (int c = 0; c < channels; ++c) channels_.push_back(std::make_unique<Channel>(size));
    Channel& first = *channels_.front();
    // FFTW's planner is not thread-safe, though executing a finished plan is; hence the lock here
    // and in the destructor only.
    const std::lock_guard<std::mutex> lock(FftwPlannerMutex());
    // FFTW_ESTIMATE plans without overwriting the arrays, so the zeroed window survives.
    plan_ = fftwf_plan_dft_r2c_1d(size_, first.window, first.spectrum, FFTW_ESTIMATE);
}

BlockSpectra::~BlockSpectra() {
    const std::lock_guard<std::mutex> lock(FftwPlannerMutex());
    if (plan_) fftwf_destroy_plan(static_cast<fftwf_plan>(plan_));
}

void BlockSpectra::Add(const float* interleaved) {
    for (int c = 0; c < Channels(); ++c) AddChannel(interleaved, c);
}

void BlockSpectra::AddChannel(const float* interleaved, int channel) {
    const auto count = static_cast<std::int64_t>(channels_.size());
    const auto keep = static_cast<size_t>(size_ - block_);
    Channel& window = *channels_[static_cast<size_t>(channel)];
    // With size 8 and block 6, the last 2 samples move to the front and 6 fresh ones follow. The
    // ranges overlap when the block is under half the window, hence memmove.
    std::memmove(window.window, window.window + block_, keep * sizeof(float));
    float* fresh = window.window + keep;
    for (std::int64_t i = 0; i < block_; ++i) fresh[i] = interleaved[i * count + channel];
    fftwf_execute_dft_r2c(static_cast<fftwf_plan>(plan_), window.window, window.spectrum);
}

const std::complex<float>* BlockSpectra::Spectrum(int channel) const {
    return reinterpret_cast<const std::complex<float>*>(channels_[static_cast<size_t>(channel)]->spectrum);
}

// `samples` and `bins` must be separate buffers aligned as fftwf_malloc aligns, because the plan
// was made for such a pair.
void BlockSpectra::Transform(float* samples, std::complex<float>* bins) const {
    fftwf_execute_dft_r2c(static_cast<fftwf_plan>(plan_), samples, reinterpret_cast<fftwf_complex*>(bins));
}

int ConvolverFftSize(size_t taps) {
    // Doubles from 256 until four times the taps fit: 64 taps give 256, 100 taps give 512.
    int size = 256;
    while (static_cast<size_t>(size) < 4 * taps) size *= 2;
    return size;
}

}  // namespace vorn
