#include "render/equalized_mix.h"

#include <algorithm>

#include "render/dynamics_stage.h"
#include "render/fft_convolver.h"

namespace vorn {
namespace {

constexpr std::int64_t kPlainBlockFrames = 16384;

}  // namespace

EqualizedMix::EqualizedMix() = default;
// Defaulted here, where DynamicsStage and FftConvolver are complete types: the header only
// declares them, and unique_ptr cannot delete an incomplete type.
EqualizedMix::~EqualizedMix() = default;

bool EqualizedMix::Open(const RenderJob& job, std::string& error) {
    if (!decoder_.Open(job.mixPath)) {
        error = job.mixPath + ": " + decoder_.Error();
        return false;
    }
    channels_ = decoder_.Info().channels;
    RenderFilters filters;
    if (job.design) filters = job.design(decoder_.Info().sampleRate, channels_);
    // The band compressors run in the EQ's blocks: without an EQ, a filter of one tap carries them.
    if (filters.taps.empty() && job.dynamics)
        filters.taps.assign(static_cast<size_t>(channels_), std::vector<double>{1.0});
    if (!filters.taps.empty()) {
        convolver_ = std::make_unique<FftConvolver>(filters.taps);
        // The render's threads behind this one (the limiter, the probe, the meters) take a block at a
        // time from it: filtering the two channels at once keeps them fed.
        convolver_->UseTwoThreads();
        latency_ = filters.latency;
        midSide_ = filters.midSide && channels_ == 2;
    }
    if (job.dynamics) {
        dynamics_ = std::make_unique<DynamicsStage>(channels_, decoder_.Info().sampleRate, *job.dynamics);
        dynamics_->UseTwoThreads();
        latency_ += static_cast<int>(dynamics_->Latency());
    }
    block_ = convolver_ ? convolver_->BlockFrames() : kPlainBlockFrames;
    decoded_.assign(static_cast<size_t>(block_ * channels_), 0.0f);
    if (convolver_) filtered_.assign(decoded_.size(), 0.0f);
    if (midSide_) midSideIn_.assign(decoded_.size(), 0.0f);
    return true;
}

std::optional<std::array<BandReduction, kDynamicsBands>> EqualizedMix::DynamicsReductions() const {
    if (!dynamics_) return std::nullopt;
    return dynamics_->Reductions();
}

std::int64_t EqualizedMix::Next(const float*& frames, std::string& error) {
    for (;;) {
        lastDecoded_ = 0;
        if (!ended_) {
            lastDecoded_ = ReadBlock();
            if (!decoder_.Error().empty()) {
                error = decoder_.Error();
                return -1;
            }
            framesDecoded_ += lastDecoded_;
            // ReadBlock stops short only when the decoder gives no more, so a short count marks
            // the end. A mix of exactly whole blocks ends on one further read of 0 frames.
            ended_ = lastDecoded_ < block_;
        } else {
            std::fill(decoded_.begin(), decoded_.end(), 0.0f);
        }
        if (!convolver_) {
            frames = decoded_.data();
            return lastDecoded_;
        }
        if (ended_ && emitted_ >= framesDecoded_) return 0;
        Filter();
        // With blocks of 1000, a delay of 1500 and a mix of 2500 frames, `first` runs through
        // -1500, -500, 500 and 1500. The first block holds only delay and is passed over, the
        // second gives 500 frames from its offset 500, and the last two give 1000 each: 2500 in
        // all.
        const std::int64_t first = fed_ - latency_;  // the input frame the block's first output is of
        fed_ += block_;
        const std::int64_t from = std::max(first, emitted_);
        const std::int64_t to = ended_ ? std::min(first + block_, framesDecoded_) : first + block_;
        if (to <= from) continue;
        emitted_ = to;
        frames = filtered_.data() + (from - first) * channels_;
        return to - from;
    }
}

// The band compressors first, on the mix as it was measured, then the EQ; the decoded frames stay as they
// are for the mix's own loudness.
void EqualizedMix::Filter() {
    const float* in = decoded_.data();
    if (dynamics_) {
        compressed_ = decoded_;
        dynamics_->Process(compressed_.data(), compressed_.data(), block_);
        in = compressed_.data();
    }
    if (!midSide_) return convolver_->Process(in, filtered_.data());
    for (size_t i = 0; i + 1 < decoded_.size(); i += 2) {
        // The halving is done here alone: mid + side then gives back left, and mid - side right,
        // with no scaling after the EQ.
        midSideIn_[i] = 0.5f * (in[i] + in[i + 1]);
        midSideIn_[i + 1] = 0.5f * (in[i] - in[i + 1]);
    }
    convolver_->Process(midSideIn_.data(), filtered_.data());
    for (size_t i = 0; i + 1 < filtered_.size(); i += 2) {
        const float mid = filtered_[i], side = filtered_[i + 1];
        filtered_[i] = mid + side;
        filtered_[i + 1] = mid - side;
    }
}

std::int64_t EqualizedMix::ReadBlock() {
    std::int64_t got = 0;
    while (got < block_) {
        const std::int64_t n = decoder_.Read(decoded_.data() + got * channels_, block_ - got);
        if (n <= 0) break;
        got += n;
    }
    // Clears what the previous block left behind, so that the filters run on silence after the
    // end.
    std::fill(decoded_.begin() + got * channels_, decoded_.end(), 0.0f);
    return got;
}

}  // namespace vorn
