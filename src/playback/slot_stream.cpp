/*
 * Plays one file as stereo frames at the output's rate. Read empties pending_ and calls Decode
 * when it runs dry; Decode reads a block, makes it stereo and puts it into pending_, through the
 * resampler if there is one. Open ends with Seek(0), and Seek is where the buffers are reset and
 * the resampler is made, so both share one way of starting.
 */
#include "playback/slot_stream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vorn {
namespace {

constexpr std::int64_t kDecodeFrames = 2048;

// Rounds to the nearest frame: 1000 frames at 44100 Hz are 1088 at 48000 Hz. Seek swaps the rates
// to go back, and 1088 gives 1000 again.
std::int64_t ToOutputFrames(std::int64_t frames, int inRate, int outRate) {
    return static_cast<std::int64_t>(std::llround(static_cast<double>(frames) * outRate / inRate));
}

}  // namespace

bool SlotStream::Open(const std::string& path, int outputRate) {
    open_ = false;
    error_.clear();
    if (!decoder_.Open(path)) {
        error_ = decoder_.Error();
        return false;
    }
    outputRate_ = outputRate;
    length_ = ToOutputFrames(decoder_.Info().frames, decoder_.Info().sampleRate, outputRate);
    open_ = true;
    return Seek(0);
}

bool SlotStream::Seek(std::int64_t position) {
    if (!open_) return false;
    position = std::clamp<std::int64_t>(position, 0, length_);
    const AudioFileInfo& info = decoder_.Info();
    // Rounding could land past the file's last frame, hence the upper bound.
    const std::int64_t frame = std::min(info.frames, ToOutputFrames(position, outputRate_, info.sampleRate));
    pending_.clear();
    pendingStart_ = 0;
    ended_ = false;
    if (!decoder_.Seek(frame)) {
        error_ = decoder_.Error();
        // Marked as ended so that Decode does not read on from an unknown place.
        ended_ = true;
        return false;
    }
    // A used resampler would carry sound from the old position into the new one.
    resampler_.reset();
    if (info.sampleRate != outputRate_) {
        resampler_ = std::make_unique<Resampler>(info.sampleRate, outputRate_, 2, 1);
        if (!resampler_->Error().empty()) {
            error_ = resampler_->Error();
            ended_ = true;
            return false;
        }
    }
    return true;
}

bool SlotStream::Decode() {
    if (ended_) return false;
    const int channels = decoder_.Info().channels;
    input_.resize(static_cast<std::size_t>(kDecodeFrames * channels));
    const std::int64_t got = decoder_.Read(input_.data(), kDecodeFrames);
    if (!decoder_.Error().empty()) error_ = decoder_.Error();
    stereo_.resize(static_cast<std::size_t>(2 * got));
    for (std::int64_t i = 0; i < got; ++i) {
        const float left = input_[static_cast<std::size_t>(i * channels)];
        // For mono, channels - 1 is 0 and both sides take the same sample; in stereo, frame 5
        // takes samples 10 and 11.
        const float right = input_[static_cast<std::size_t>(i * channels + channels - 1)];
        stereo_[static_cast<std::size_t>(2 * i)] = left;
        stereo_[static_cast<std::size_t>(2 * i + 1)] = right;
    }
    // Drop what was read before appending, so the pending frames never grow past a block or two.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(pendingStart_));
    pendingStart_ = 0;
    if (got == 0) ended_ = true;
    // At the end of the file the resampler is still called, with null and 0 frames, so that the
    // tail it hands out reaches pending_.
    if (!resampler_) {
        pending_.insert(pending_.end(), stereo_.begin(), stereo_.end());
    } else if (!resampler_->Process(got > 0 ? stereo_.data() : nullptr, got, pending_)) {
        error_ = resampler_->Error();
        ended_ = true;
    }
    // The last block can set ended_ and still leave frames to play.
    return !ended_ || pending_.size() > pendingStart_;
}

std::int64_t SlotStream::Read(float* out, std::int64_t frames) {
    std::int64_t written = 0;
    while (open_ && written < frames) {
        const std::int64_t available = static_cast<std::int64_t>(pending_.size() - pendingStart_) / 2;
        if (available == 0) {
            // Decode may succeed without giving a frame while the resampler gathers input; the
            // loop then decodes again.
            if (!Decode() && pending_.size() == pendingStart_) break;
            if (!error_.empty()) break;
            continue;
        }
        const std::int64_t take = std::min(available, frames - written);
        std::memcpy(out + 2 * written, pending_.data() + pendingStart_,
                    static_cast<std::size_t>(2 * take) * sizeof(float));
        pendingStart_ += static_cast<std::size_t>(2 * take);
        written += take;
    }
    return written;
}

}  // namespace vorn
