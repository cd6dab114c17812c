/*
 * Filters blocks of audio by multiplying spectra. Build sizes the transform and stores each
 * response as a spectrum; each Process call then runs FilterChannel once per channel, which hands
 * the block to spectra_, multiplies the resulting spectrum by each response and transforms back.
 * The channels share one inverse plan but own their scratch buffers, so two can run at once.
 * Blocks must arrive in order, as the start of each output block depends on earlier input. After
 * UseTwoThreads, a worker filters the second channel into spare_, and the calling thread
 * interleaves it once both are done.
 */
#include "render/fft_convolver.h"

#include <fftw3.h>

#include <algorithm>
#include <complex>
#include <mutex>

#include "audio/block_spectra.h"
#include "audio/real_fft.h"
#include "render/block_worker.h"

namespace vorn {
namespace {

// The memory comes uninitialised, aligned for FFTW's SIMD code, and must be released with
// fftwf_free.
template <typename T>
T* Allocate(size_t count) {
    return static_cast<T*>(fftwf_malloc(sizeof(T) * count));
}

size_t TapsOf(const std::vector<std::vector<std::vector<double>>>& perChannel) {
    if (perChannel.empty() || perChannel.front().empty()) return 1;
    // At least one tap, so that block_ never exceeds size_ even when the first response is empty.
    return std::max<size_t>(1, perChannel.front().front().size());
}

}  // namespace

struct FftConvolver::Plans {
    fftwf_plan backward = nullptr;
    // Destroying a plan is not thread-safe in FFTW, so it takes the same lock as the planning in
    // Build.
    ~Plans() {
        std::lock_guard<std::mutex> lock(FftwPlannerMutex());
        if (backward) fftwf_destroy_plan(backward);
    }
};

// One channel: each response's spectrum (scaled by 1 / size_), and scratch for a product (the inverse
// transform overwrites its input) and its result. The input's windows and spectra are in spectra_.
struct FftConvolver::Channel {
    float* result = nullptr;
    fftwf_complex* product = nullptr;
    std::vector<fftwf_complex*> filters;
    Channel(int size, int outputs) {
        const auto bins = static_cast<size_t>(size / 2 + 1);
        result = Allocate<float>(static_cast<size_t>(size));
        product = Allocate<fftwf_complex>(bins);
        for (int k = 0; k < outputs; ++k) filters.push_back(Allocate<fftwf_complex>(bins));
    }
    ~Channel() {
        fftwf_free(result);
        fftwf_free(product);
        for (fftwf_complex* filter : filters) fftwf_free(filter);
    }
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;
};

FftConvolver::FftConvolver(const std::vector<std::vector<double>>& filters) {
    std::vector<std::vector<std::vector<double>>> perChannel;
    for (const std::vector<double>& filter : filters) perChannel.push_back({filter});
    Build(perChannel);
}

FftConvolver::FftConvolver(int channels, const std::vector<std::vector<double>>& bank) {
    Build(std::vector<std::vector<std::vector<double>>>(static_cast<size_t>(std::max(0, channels)), bank));
}

void FftConvolver::Build(const std::vector<std::vector<std::vector<double>>>& perChannel) {
    const size_t taps = TapsOf(perChannel);
    size_ = ConvolverFftSize(taps);
    // For example, 5 taps in a transform of 16 give blocks of 12 frames; the other 4 results are
    // wrapped round by the circular convolution.
    block_ = size_ - static_cast<std::int64_t>(taps) + 1;
    outputs_ = perChannel.empty() ? 1 : std::max<int>(1, static_cast<int>(perChannel.front().size()));
    for (size_t c = 0; c < perChannel.size(); ++c)
        channels_.push_back(std::make_unique<Channel>(size_, outputs_));
    plans_ = std::make_unique<Plans>();
    if (channels_.empty()) return;
    spectra_ = std::make_unique<BlockSpectra>(static_cast<int>(channels_.size()), size_, block_);
    Channel& first = *channels_.front();
    {
        std::lock_guard<std::mutex> lock(FftwPlannerMutex());
        // Planned on the first channel's arrays but run on every channel's, which FFTW allows when
        // size and alignment match.
        plans_->backward = fftwf_plan_dft_c2r_1d(size_, first.product, first.result, FFTW_ESTIMATE);
    }
    // FFTW does not normalise: a forward and an inverse transform together multiply by size_.
    // Scaling the responses once here spares a pass over each output block.
    const float scale = 1.0f / static_cast<float>(size_);
    for (size_t c = 0; c < perChannel.size(); ++c) {
        Channel& channel = *channels_[c];
        for (size_t k = 0; k < static_cast<size_t>(outputs_); ++k) {
            const std::vector<double> none;
            // A channel with fewer responses than the first gets an all-zero filter, so that
            // output is silent.
            const std::vector<double>& response = k < perChannel[c].size() ? perChannel[c][k] : none;
            const size_t used = std::min(taps, response.size());
            for (size_t t = 0; t < used; ++t) channel.result[t] = static_cast<float>(response[t]) * scale;
            // The buffer is reused for each response, so the tail must be cleared of old or
            // uninitialised values.
            std::fill(channel.result + used, channel.result + size_, 0.0f);
            spectra_->Transform(channel.result, reinterpret_cast<std::complex<float>*>(channel.filters[k]));
        }
    }
}

// Defined here, where the types held by the unique_ptr members are complete.
FftConvolver::~FftConvolver() = default;

void FftConvolver::Process(const float* in, float* out) {
    Process(in, &out);
}

void FftConvolver::Process(const float* in, float* const* outs) {
    if (!spectra_) return;  // no channels
    const auto count = static_cast<int>(channels_.size());
    if (!second_ || count != 2) {
        for (int c = 0; c < count; ++c) FilterChannel(in, c, outs);
        return;
    }
    second_->Run([this, in] { FilterChannel(in, 1, nullptr); });
    FilterChannel(in, 0, outs);
    // spare_ may be read, and the caller may reuse `in`, only once the worker has finished.
    second_->Wait();
    for (int k = 0; k < outputs_; ++k) {
        const float* from = spare_[static_cast<size_t>(k)].data();
        float* out = outs[k];
        for (std::int64_t i = 0; i < block_; ++i) out[2 * i + 1] = from[i];
    }
}

void FftConvolver::FilterChannel(const float* in, int c, float* const* outs) {
    const auto count = static_cast<int>(channels_.size());
    const auto keep = static_cast<size_t>(size_ - block_);
    const int bins = size_ / 2 + 1;
    spectra_->AddChannel(in, c);
    Channel& channel = *channels_[static_cast<size_t>(c)];
    const auto* spectrum = reinterpret_cast<const float(*)[2]>(spectra_->Spectrum(c));
    for (int k = 0; k < outputs_; ++k) {
        const fftwf_complex* filter = channel.filters[static_cast<size_t>(k)];
        for (int b = 0; b < bins; ++b) {
            const float re = spectrum[b][0], im = spectrum[b][1];
            const float fr = filter[b][0], fi = filter[b][1];
            channel.product[b][0] = re * fr - im * fi;
            channel.product[b][1] = re * fi + im * fr;
        }
        // The product is rebuilt for each response, so the channel's input spectrum survives for
        // the next one.
        fftwf_execute_dft_c2r(plans_->backward, channel.product, channel.result);
        // Skips the first taps - 1 results, which hold the wrapped-round part.
        const float* valid = channel.result + keep;
        if (outs) {
            float* out = outs[k];
            for (std::int64_t i = 0; i < block_; ++i) out[i * count + c] = valid[i];
        } else {
            std::copy(valid, valid + block_, spare_[static_cast<size_t>(k)].begin());
        }
    }
}

void FftConvolver::UseTwoThreads() {
    if (second_ || channels_.size() != 2) return;
    // Sized before the worker exists, because FilterChannel copies block_ floats into each without
    // growing it.
    spare_.assign(static_cast<size_t>(outputs_), std::vector<float>(static_cast<size_t>(block_)));
    second_ = std::make_unique<BlockWorker>();
}

}  // namespace vorn
