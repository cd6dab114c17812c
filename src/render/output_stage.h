#pragma once
// The end of a render's chain: the frames that leave the limiter, less the first `skip` of them (its
// delay), written to the preview and measured as written (loudness, true peak and, when asked, the tonal
// profile).

#include <cstdint>
#include <optional>

#include "analysis/tonal_profile_meter.h"
#include "audio/loudness_meter.h"
#include "render/audio_file_writer.h"

namespace vorn {

class OutputStage {
  public:
    // `profile` may be null: the tone is not measured.
    OutputStage(AudioFileWriter& writer, LoudnessMeter& meter, TonalProfileMeter* profile, int channels,
                std::int64_t skip)
        : writer_(writer), meter_(meter), profile_(profile), channels_(channels), skip_(skip) {}

    // False when the writer failed (writer.Error() says why).
    bool Take(float* frames, std::int64_t count);
    std::int64_t Written() const { return written_; }
    // The loudest true peak over the channels, dBTP; none when nothing could be measured.
    std::optional<double> TruePeak() const;

  private:
    AudioFileWriter& writer_;
    LoudnessMeter& meter_;
    TonalProfileMeter* profile_;
    int channels_;
    std::int64_t skip_;
    std::int64_t written_ = 0;
};

}  // namespace vorn
