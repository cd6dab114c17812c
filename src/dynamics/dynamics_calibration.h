#pragma once
// The compression advice corrected on the mix's own audio: the correction pass the preview runs before it
// compresses (compressed_profile.h) corrects the full advice (at 100 %) of the loaded source and reference
// by what its compressors do to the mix. The result is kept with what it was made from, so that the pass
// runs once per mix and the Multiband tab's grid, the exports, the report and the preview read the same
// figures at any amount. Part of the Workspace.

#include <cstdint>
#include <optional>
#include <string>

#include "dynamics/dynamics_advice.h"

namespace vorn {

struct Workspace;

// An audio file as it stands on disk: its path, size and time of last writing (a file written again is
// another mix).
struct MixAudioFile {
    std::string path;
    std::uintmax_t size = 0;
    std::int64_t written = 0;

    bool operator==(const MixAudioFile&) const = default;
};

struct DynamicsCalibration {
    // The mix's audio named this session (`vorn compare --mix`, the file chosen for Render Preview);
    // "" for none. Loading another source forgets it unless `chosenKept` (the command line names it for
    // the source it is about to load).
    std::string chosenMix;
    bool chosenKept = false;
    // The last pass: the file it ran on and the band dynamics the advice came from.
    MixAudioFile ranOn;
    BandDynamics mix, reference;
    bool ran = false;
    std::optional<DynamicsAdvice> full;  // the corrected advice at 100 %; none when the pass failed
};

// The words that mark figures not corrected on the mix.
inline constexpr const char* kDynamicsEstimateNote = "estimate: the mix's audio was not found";

// The mix's audio for the loaded source: the chosen file when there is one, else the path the source's
// analyzer file recorded at its import. None when that file is not there (moved, deleted, never recorded).
std::optional<MixAudioFile> FindMixAudio(const Workspace& ws);

// Names the mix's audio for the loaded source (made absolute, so that the same file is known as the same);
// `kept` keeps it when another source is loaded.
void ChooseMixAudio(Workspace& ws, const std::string& path, bool kept);

// Whether the last pass ran on `file` with the loaded source's and reference's band dynamics (whether or
// not it succeeded: a mix that could not be measured is not measured again).
bool CalibrationFits(const Workspace& ws, const MixAudioFile& file);

// The corrected full advice, when the last pass fits the mix's audio as it stands and succeeded.
std::optional<DynamicsAdvice> CalibratedFullAdvice(const Workspace& ws);

}  // namespace vorn
