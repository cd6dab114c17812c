/*
 * Turns a stream of interleaved samples, in calls of whatever length, into block-wise band
 * compression with a fixed delay. Process queues the input sample by sample; a full block goes
 * through RunBlock, which splits it, compresses each band in place and appends the sum of the
 * bands to the output queue. One block of silence put in that queue at the start keeps it from
 * running dry.
 */
#include "render/dynamics_stage.h"

#include <cmath>

#include "dynamics/band_dynamics.h"

namespace vorn {

DynamicsStage::DynamicsStage(int channels, double rate,
                             const std::array<CompressorSettings, kDynamicsBands>& bands)
    : channels_(channels), splitter_(channels, rate, kDynamicsCrossoversHz) {
    // At 48000 Hz this is 10 / 1000 * 48000 = 480 frames. All bands get the same look-ahead, so
    // they stay lined up when they are added back.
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
    // Drops what was handed out before the new block is appended. One old sample is still left
    // here: it answers the input sample that filled the block.
    ready_.erase(ready_.begin(), ready_.begin() + static_cast<std::ptrdiff_t>(readAt_));
    readAt_ = 0;
    for (size_t b = 0; b < kDynamicsBands; ++b)
        compressors_[b]->Process(bands_[b].data(), splitter_.BlockFrames());
    if (recorder_) Record();
    const size_t samples = bands_[0].size();
    for (size_t s = 0; s < samples; ++s)
        ready_.push_back(bands_[0][s] + bands_[1][s] + bands_[2][s] + bands_[3][s]);
}

void DynamicsStage::Record() {
    const auto frames = static_cast<size_t>(splitter_.BlockFrames());
    for (size_t b = 0; b < kDynamicsBands; ++b) {
        const std::vector<float>& band = bands_[b];
        std::vector<float>& out = midSide_[b];
        out.resize(2 * frames);
        for (size_t f = 0; f < frames; ++f) {
            const float left = band[f * static_cast<size_t>(channels_)];
            // With one channel this is the same sample as `left`, so Mid is the signal itself and
            // Side is 0.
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
    for (size_t s = 0; s < samples; ++s) {
        // in[s] is taken before out[s] is written, which is what lets `out` be `in`.
        pending_.push_back(in[s]);
        if (pending_.size() == block) RunBlock();
        out[s] = ready_[readAt_++];
    }
}

void DynamicsStage::Flush(float* out) {
    // Silence as long as the delay pushes the last real frames out; `out` needs room for latency_
    // * channels_ floats.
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
