/*
 * Drops the delay at the head of the stream, then writes each block and measures it only once the
 * writer has accepted it.
 */
#include "render/output_stage.h"

#include <algorithm>

namespace vorn {

bool OutputStage::Take(float* frames, std::int64_t count) {
    // The skip may span blocks: 100 frames against blocks of 64 drop the first whole and 36 of the
    // second.
    const std::int64_t dropped = std::min(skip_, count);
    skip_ -= dropped;
    frames += dropped * channels_;
    count -= dropped;
    if (count == 0) return true;
    if (!writer_.Write(frames, count)) return false;
    meter_.AddFrames(frames, count);
    if (profile_) profile_->AddFrames(frames, count);
    written_ += count;
    return true;
}

std::optional<double> OutputStage::TruePeak() const {
    std::optional<double> loudest;
    for (int c = 0; c < channels_; ++c)
        if (const std::optional<double> p = meter_.TruePeak(c)) loudest = std::max(loudest.value_or(*p), *p);
    return loudest;
}

}  // namespace vorn
