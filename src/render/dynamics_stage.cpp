/*
 * Collects interleaved samples into blocks of the splitter's size, splits each full block into
 * bands, compresses every band on its own and sums them back into a queue that the caller's output
 * is read from. Process drives this at whatever length it is called with, and Flush is Process fed
 * with silence. When a recorder is set, it sees the compressed bands just before they are summed.
 */
#include "render/dynamics_stage.h"

#include <algorithm>
#include <cmath>

#include "dynamics/band_dynamics.h"

namespace vorn {

DynamicsStage::DynamicsStage(int channels, double rate,
                             const std::array<CompressorSettings, kDynamicsBands>& bands)
    : channels_(channels), splitter_(channels, rate, kDynamicsCrossoversHz) {
    // At 48000 Hz, 10 ms gives 480 frames. All bands share this one delay, so they still line up
    // when they are summed.
    const auto lookahead = static_cast<int>(std::lround(kDynamicsLookaheadMs / 1000 * rate));
    for (const CompressorSettings& settings : bands)
        compressors_.push_back(std::make_unique<BandCompressor>(channels, rate, settings, lookahead));
    latency_ = splitter_.BlockFrames() + splitter_.Latency() + lookahead;
    // The first block's worth of output is silence: the input waits until a whole block is there.
    ready_.assign(static_cast<size_t>(splitter_.BlockFrames() * channels), 0.0f);
    pending_.reserve(static_cast<size_t>(splitter_.BlockFrames() * channels));
}

DynamicsStage::~DynamicsStage() = default;

void DynamicsStage::RunBlock() {
    splitter_.Process(pending_.data(), bands_);
    pending_.clear();
    // Drops what was already handed out, so the queue holds two blocks at most once the new one is
    // appended.
    ready_.erase(ready_.begin(), ready_.begin() + static_cast<std::ptrdiff_t>(readAt_));
    readAt_ = 0;
    const auto compress = [this](size_t from, size_t to) {
        for (size_t b = from; b < to; ++b)
            compressors_[b]->Process(bands_[b].data(), splitter_.BlockFrames());
    };
    if (upperBands_) {
        // The two sides touch different compressors and band buffers, so they need no lock. The
        // task refers to the local `compress`, and the recorder and the sum read all bands, so
        // Wait must come before both.
        upperBands_->Run([&compress] { compress(kDynamicsBands / 2, kDynamicsBands); });
        compress(0, kDynamicsBands / 2);
        upperBands_->Wait();
    } else {
        compress(0, kDynamicsBands);
    }
    if (recorder_) Record();
    const size_t samples = bands_[0].size();
    const size_t start = ready_.size();
    ready_.resize(start + samples);
    float* sum = ready_.data() + start;
    const float *b0 = bands_[0].data(), *b1 = bands_[1].data(), *b2 = bands_[2].data(),
                *b3 = bands_[3].data();
    for (size_t s = 0; s < samples; ++s) sum[s] = b0[s] + b1[s] + b2[s] + b3[s];
}

void DynamicsStage::Record() {
    const auto frames = static_cast<size_t>(splitter_.BlockFrames());
    for (size_t b = 0; b < kDynamicsBands; ++b) {
        const std::vector<float>& band = bands_[b];
        std::vector<float>& out = midSide_[b];
        out.resize(2 * frames);
        for (size_t f = 0; f < frames; ++f) {
            const float left = band[f * static_cast<size_t>(channels_)];
            // With one channel this is the same sample as `left`, so Mid is the sample and Side is
            // 0. In stereo, 0.5 and 0.25 give Mid 0.375 and Side 0.125.
            const float right = band[f * static_cast<size_t>(channels_) + static_cast<size_t>(channels_ - 1)];
            out[2 * f] = 0.5f * (left + right);
            out[2 * f + 1] = 0.5f * (left - right);
        }
    }
    recorder_->AddBands(midSide_, splitter_.BlockFrames());
}

void DynamicsStage::Process(const float* in, float* out, std::int64_t frames) {
    const auto block = static_cast<size_t>(splitter_.BlockFrames() * channels_);
    const auto samples = static_cast<size_t>(frames * channels_);
    // A piece of the input is taken before as much output is handed out, so `out` may be `in`: a block of
    // output is ready beyond what the pending input will make.
    for (size_t s = 0; s < samples;) {
        // Between rounds, the pending samples and the unread output add up to exactly one block,
        // so `take` never exceeds what can be handed out.
        const size_t take = std::min(block - pending_.size(), samples - s);
        pending_.insert(pending_.end(), in + s, in + s + take);
        if (pending_.size() == block) RunBlock();
        std::copy_n(ready_.data() + readAt_, take, out + s);
        readAt_ += take;
        s += take;
    }
}

void DynamicsStage::UseTwoThreads() {
    splitter_.UseTwoThreads();
    if (!upperBands_) upperBands_ = std::make_unique<BlockWorker>();
}

void DynamicsStage::Flush(float* out) {
    // `out` needs room for latency_ * channels_ samples.
    std::vector<float> silence(static_cast<size_t>(latency_ * channels_), 0.0f);
    Process(silence.data(), out, latency_);
}

std::array<BandReduction, kDynamicsBands> DynamicsStage::Reductions() const {
    std::array<BandReduction, kDynamicsBands> reductions;
    for (size_t b = 0; b < kDynamicsBands; ++b)
        reductions[b] = {compressors_[b]->AverageReductionDb(), compressors_[b]->LargestReductionDb()};
    return reductions;
}

}  // namespace vorn
