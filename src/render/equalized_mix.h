#pragma once
// The mix of a render through its band compressors and its EQ, handed out in blocks that line up with the
// decoded frames: the filters' delay is dropped at the start and made up with silence at the end.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/audio_decoder.h"
#include "render/mix_render.h"

namespace vorn {

class DynamicsStage;
class FftConvolver;

class EqualizedMix {
  public:
    EqualizedMix();
    ~EqualizedMix();
    EqualizedMix(const EqualizedMix&) = delete;
    EqualizedMix& operator=(const EqualizedMix&) = delete;

    // Opens job.mixPath and designs its filters (job.design); false with `error` when it cannot be read.
    bool Open(const RenderJob& job, std::string& error);
    const AudioFileInfo& Info() const { return decoder_.Info(); }
    int Channels() const { return channels_; }
    std::int64_t FramesDecoded() const { return framesDecoded_; }
    // The frames just decoded, before the EQ (valid after Next until the next call).
    const float* Decoded() const { return decoded_.data(); }
    std::int64_t DecodedCount() const { return lastDecoded_; }
    std::optional<std::array<BandReduction, kDynamicsBands>> DynamicsReductions() const;

    // Points `frames` at the next equalized frames and returns how many; 0 at the end, -1 on a read error
    // (`error` says why).
    std::int64_t Next(const float*& frames, std::string& error);

  private:
    void Filter();
    std::int64_t ReadBlock();

    AudioDecoder decoder_;
    std::unique_ptr<FftConvolver> convolver_;
    std::unique_ptr<DynamicsStage> dynamics_;
    int channels_ = 0;
    int latency_ = 0;
    std::int64_t block_ = 0;
    bool midSide_ = false;
    std::vector<float> decoded_, filtered_, midSideIn_, compressed_;
    std::int64_t lastDecoded_ = 0;
    std::int64_t framesDecoded_ = 0;
    std::int64_t fed_ = 0;
    std::int64_t emitted_ = 0;
    bool ended_ = false;
};

}  // namespace vorn
