#pragma once
// One audio file streamed as stereo float frames at the output's rate: decoded in small blocks, resampled
// when the file's rate differs, mono copied to both channels. Memory stays a few blocks whatever the
// file's length. A position is a frame of the output's rate counted from the file's start.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_decoder.h"
#include "audio/resampler.h"

namespace vorn {

class SlotStream {
  public:
    // Opens `path` for streaming at `outputRate` Hz. False with the reason in Error().
    bool Open(const std::string& path, int outputRate);
    const std::string& Error() const { return error_; }
    bool IsOpen() const { return open_; }

    // The file's length in output frames (0 when the file does not declare it).
    std::int64_t Length() const { return length_; }
    const AudioFileInfo& Info() const { return decoder_.Info(); }

    // Moves to output frame `position` (clamped to 0 .. Length()). False with Error() when the file
    // cannot seek.
    bool Seek(std::int64_t position);

    // Writes up to `frames` stereo frames into `out` (interleaved, 2 * frames floats) and returns the
    // frames written: fewer only at the end of the file or on a read error (then Error() says why).
    std::int64_t Read(float* out, std::int64_t frames);

  private:
    bool Decode();  // one more block into pending_; false at the end or on an error

    AudioDecoder decoder_;
    std::unique_ptr<Resampler> resampler_;
    int outputRate_ = 0;
    std::int64_t length_ = 0;
    bool open_ = false;
    bool ended_ = false;
    std::string error_;
    std::vector<float> input_;    // one decoded block, the file's channels
    std::vector<float> stereo_;   // that block as stereo
    std::vector<float> pending_;  // stereo frames at the output's rate not yet read
    std::size_t pendingStart_ = 0;
};

}  // namespace vorn
