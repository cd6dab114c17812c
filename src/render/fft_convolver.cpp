#include "render/fft_convolver.h"

#include <fftw3.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "audio/real_fft.h"

namespace vorn {
namespace {

template <typename T>
T* Allocate(size_t count) {
    return static_cast<T*>(fftwf_malloc(sizeof(T) * count));
}

int FftSizeFor(size_t taps) {
    int size = 256;
    while (static_cast<size_t>(size) < 4 * taps) size *= 2;
    return size;
}

}  // namespace

struct FftConvolver::Plans {
    fftwf_plan forward = nullptr;
    fftwf_plan backward = nullptr;
    ~Plans() {
        std::lock_guard<std::mutex> lock(FftwPlannerMutex());
        if (forward) fftwf_destroy_plan(forward);
        if (backward) fftwf_destroy_plan(backward);
    }
};

// One channel: the last `size_` input samples, the filter's spectrum (scaled by 1 / size_), scratch.
struct FftConvolver::Channel {
    float* window = nullptr;
    float* result = nullptr;
    fftwf_complex* spectrum = nullptr;
    fftwf_complex* filter = nullptr;
    Channel(int size) {
        const auto bins = static_cast<size_t>(size / 2 + 1);
        window = Allocate<float>(static_cast<size_t>(size));
        result = Allocate<float>(static_cast<size_t>(size));
        spectrum = Allocate<fftwf_complex>(bins);
        filter = Allocate<fftwf_complex>(bins);
        std::fill(window, window + size, 0.0f);
    }
    ~Channel() {
        fftwf_free(window);
        fftwf_free(result);
        fftwf_free(spectrum);
        fftwf_free(filter);
    }
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;
};

FftConvolver::FftConvolver(const std::vector<std::vector<double>>& filters) {
    const size_t taps = filters.empty() ? 1 : std::max<size_t>(1, filters.front().size());
    size_ = FftSizeFor(taps);
    block_ = size_ - static_cast<std::int64_t>(taps) + 1;
    for (size_t c = 0; c < filters.size(); ++c) channels_.push_back(std::make_unique<Channel>(size_));
    plans_ = std::make_unique<Plans>();
    if (channels_.empty()) return;
    Channel& first = *channels_.front();
    {
        std::lock_guard<std::mutex> lock(FftwPlannerMutex());
        plans_->forward = fftwf_plan_dft_r2c_1d(size_, first.window, first.spectrum, FFTW_ESTIMATE);
        plans_->backward = fftwf_plan_dft_c2r_1d(size_, first.spectrum, first.result, FFTW_ESTIMATE);
    }
    const float scale = 1.0f / static_cast<float>(size_);
    for (size_t c = 0; c < filters.size(); ++c) {
        Channel& channel = *channels_[c];
        for (size_t k = 0; k < filters[c].size() && k < taps; ++k)
            channel.result[k] = static_cast<float>(filters[c][k]) * scale;
        std::fill(channel.result + std::min(taps, filters[c].size()), channel.result + size_, 0.0f);
        fftwf_execute_dft_r2c(plans_->forward, channel.result, channel.filter);
    }
}

FftConvolver::~FftConvolver() = default;

void FftConvolver::Process(const float* in, float* out) {
    const auto count = static_cast<int>(channels_.size());
    const auto keep = static_cast<size_t>(size_ - block_);
    const int bins = size_ / 2 + 1;
    for (int c = 0; c < count; ++c) {
        Channel& channel = *channels_[static_cast<size_t>(c)];
        std::memmove(channel.window, channel.window + block_, keep * sizeof(float));
        float* fresh = channel.window + keep;
        for (std::int64_t i = 0; i < block_; ++i) fresh[i] = in[i * count + c];
        fftwf_execute_dft_r2c(plans_->forward, channel.window, channel.spectrum);
        for (int k = 0; k < bins; ++k) {
            const float re = channel.spectrum[k][0], im = channel.spectrum[k][1];
            const float fr = channel.filter[k][0], fi = channel.filter[k][1];
            channel.spectrum[k][0] = re * fr - im * fi;
            channel.spectrum[k][1] = re * fi + im * fr;
        }
        fftwf_execute_dft_c2r(plans_->backward, channel.spectrum, channel.result);
        const float* valid = channel.result + keep;
        for (std::int64_t i = 0; i < block_; ++i) out[i * count + c] = valid[i];
    }
}

}  // namespace vorn
