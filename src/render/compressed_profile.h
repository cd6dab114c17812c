#pragma once
// The mix as the preview's band compressors leave it, measured in streamed passes (decoded, compressed,
// measured): its band dynamics, and its tonal profile with the compressed mix written for the render.
// The advised ratios are corrected by the spreads one pass measures (CorrectAdviceOnMix); the preview
// then matches its EQ to the profile of the mix through the corrected compressors, so that putting them in
// front of the EQ does not move the tone the EQ matches. That profile is the import's, moved by what the
// compressors did (CompressedProfileFrom): the import frames the mix from its data offset, this measure
// from its first frame, and on music two framings of the same audio read a tenth of a dB apart on average
// and more than half a dB in a band, which the EQ would otherwise take for tone.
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
    TonalProfile profile;   // the mix as the compressors leave it
    TonalProfile incoming;  // the mix as it came in, measured on the same windows
    std::array<BandReduction, kDynamicsBands> reductions{};
    std::optional<double> mixLoudness;         // LUFS of the mix as it came in
    std::optional<double> compressedLoudness;  // LUFS of the mix as the compressors left it
};

// Called now and then, on the calling thread, with the part of a measure done (0 .. 1); returns false to
// stop the measure (it then returns none and writes nothing).
using MeasureProgress = std::function<bool(double)>;

// The mix through the compressors, written to `writePath` as 32-bit float WAV (frame for frame the mix's,
// so that the render does not compress it again), with its tonal profile. None when the mix cannot be
// read, has more than two channels, or the file cannot be written.
std::optional<CompressedMix> MeasureCompressedMix(const std::string& mixPath,
                                                  const std::array<CompressorSettings, kDynamicsBands>& bands,
                                                  const std::string& writePath,
                                                  const MeasureProgress& progress = {});

// The band dynamics the compressors leave (Mid and Side of each band, taken from the compressors' own
// bands). A mix of a minute or more is measured in two halves on two threads unless `inHalves` is false
// (the second half's compressors start 2 s early to settle, and its 400 ms windows keep the hops of a
// measure from the first frame) and their windows joined. None when the mix cannot be read or has more
// than two channels.
std::optional<BandDynamics> CompressedBandDynamics(
    const std::string& mixPath, const std::array<CompressorSettings, kDynamicsBands>& bands,
    const MeasureProgress& progress = {}, bool inHalves = true);

// The one correction pass of the compression advice, run alike for what the user reads and for what the
// preview applies: `full` (the advice at 100 % for the mix whose band dynamics are `mix`) corrected by the
// band dynamics its compressors leave on the mix at `mixPath` (CompressedBandDynamics, then
// CalibrateAdvice). The result is the full corrected advice; AdviceAtAmount takes it to any amount. None as
// CompressedBandDynamics.
std::optional<DynamicsAdvice> CorrectAdviceOnMix(const std::string& mixPath, DynamicsAdvice full,
                                                 const BandDynamics& mix,
                                                 const MeasureProgress& progress = {});

struct CalibratedCompression {
    DynamicsAdvice advice;     // the corrected ratios at the amount
    CompressedMix compressed;  // the mix through the corrected compressors: its profile
};

// `full` corrected on the mix at `mixPath` (CorrectAdviceOnMix), taken to `amountPercent`, and the mix
// written to `writePath` and measured through those compressors. None as MeasureCompressedMix.
std::optional<CalibratedCompression> CalibrateCompression(const std::string& mixPath, DynamicsAdvice full,
                                                          const BandDynamics& mix, double amountPercent,
                                                          const std::string& writePath,
                                                          const MeasureProgress& progress = {});

// `imported` (the mix's profile as its import measured it) moved band by band by what the compressors did
// to the mix: `mix.profile` less `mix.incoming`, which were measured on the same windows. A band at the
// floor in either measure takes the compressed profile's level; `mix.profile` itself when `imported` is
// not measured on the same bands.
TonalProfile CompressedProfileFrom(const TonalProfile& imported, const CompressedMix& mix);

std::array<CompressorSettings, kDynamicsBands> SettingsOf(const DynamicsAdvice& advice);

}  // namespace vorn
