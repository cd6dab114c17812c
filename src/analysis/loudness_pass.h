#pragma once
// The loudness measurement of an import: the frames the import analyses (from the data offset, mono or
// stereo 16-bit) fed to a loudness meter on a thread of its own while the level and spectrum passes run,
// and to the band dynamics meter on a second one, whose band split hands its spectra to the tonal profile
// meter. Every whole frame of the file is read by both threads.

#include <thread>

#include "analysis/tonal_profile.h"
#include "dynamics/loudness_figures_standard.h"

namespace vorn {

struct AnalysisState;
class WavFile;

class LoudnessPass {
  public:
    // Starts measuring `file` with the layout of `state` (data offset, frame size, whole frames) at
    // `rate` Hz. `file` and the layout must stay as they are until Finish.
    LoudnessPass(const AnalysisState& state, const WavFile& file, double rate);
    ~LoudnessPass();
    LoudnessPass(const LoudnessPass&) = delete;
    LoudnessPass& operator=(const LoudnessPass&) = delete;

    // Waits for the measurement and returns its figures.
    StandardLoudness Finish();
    // The tonal profile of the same frames; valid after Finish.
    const TonalProfile& Profile() const { return profile_; }

  private:
    StandardLoudness figures_;
    TonalProfile profile_;
    BandDynamics dynamics_;
    std::thread thread_;
    std::thread dynamicsThread_;
};

}  // namespace vorn
