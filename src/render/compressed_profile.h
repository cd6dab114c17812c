#pragma once
// The mix as the preview's band compressors leave it, measured in one streamed pass (decoded, compressed,
// measured): its band dynamics, taken from the compressors' own bands, and on request its tonal profile.
// The preview corrects the advised ratios by the spreads one pass measures (CalibrateAdvice), then
// matches its EQ to the profile of the mix through the corrected compressors, so that putting them in
// front of the EQ does not move the tone the EQ matches.
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "analysis/tonal_profile.h"
#include "dynamics/band_compressor.h"
#include "dynamics/band_dynamics.h"
#include "dynamics/dynamics_advice.h"

namespace vorn {

struct CompressedMix {
    BandDynamics dynamics;  // measured when no profile is asked for; not for a mix shorter than a window
    TonalProfile profile;   // not measured unless asked for
    std::array<BandReduction, kDynamicsBands> reductions{};
    std::optional<double> mixLoudness;  // LUFS of the mix as it came in, measured when it is written
};

// Called now and then, on the calling thread, with the part of a measure done (0 .. 1).
using MeasureProgress = std::function<void(double)>;

// The band dynamics or (`withProfile`) the tonal profile. None when the mix cannot be read, has more than
// two channels, or `writePath` (when not empty: the
// compressed mix is written there as 32-bit float WAV, frame for frame the mix's, so that the render does
// not compress it again) cannot be written.
std::optional<CompressedMix> MeasureCompressedMix(const std::string& mixPath,
                                                  const std::array<CompressorSettings, kDynamicsBands>& bands,
                                                  bool withProfile, const std::string& writePath = "",
                                                  const MeasureProgress& progress = {});

// The band dynamics the compressors leave, as MeasureCompressedMix measures them but faster: a mix of a
// minute or more is measured in two halves on two threads (the second half's compressors start 2 s early
// to settle, and its 400 ms windows keep the hops of a measure from the first frame) and their windows
// joined. None as MeasureCompressedMix.
std::optional<BandDynamics> CompressedBandDynamics(
    const std::string& mixPath, const std::array<CompressorSettings, kDynamicsBands>& bands,
    const MeasureProgress& progress = {});

struct CalibratedCompression {
    DynamicsAdvice advice;     // the ratios corrected by the first pass
    BandDynamics firstPass;    // the band dynamics the advised compressors left, which corrected them
    CompressedMix compressed;  // the mix through the corrected compressors: its profile
};

// `advice` for the mix at `mixPath` (whose band dynamics are `mix`) corrected by one measuring pass, and the
// mix measured again through the corrected compressors (and written to `writePath` when not empty). None as
// MeasureCompressedMix.
std::optional<CalibratedCompression> CalibrateCompression(const std::string& mixPath, DynamicsAdvice advice,
                                                          const BandDynamics& mix, double amountPercent,
                                                          const std::string& writePath = "",
                                                          const MeasureProgress& progress = {});

std::array<CompressorSettings, kDynamicsBands> SettingsOf(const DynamicsAdvice& advice);

}  // namespace vorn
