#pragma once
// The tonal profile and the band dynamics of an import, measured together: the band split transforms every
// block of Mid and Side, and the profile reads those spectra instead of transforming the frames again.
// Streams of 30 s or more are measured in two halves on two threads; the halves measure what one pass
// measures, window for window. Streams shorter than one 400 ms window have no band dynamics; their profile
// takes its own transforms.

#include <cstdint>
#include <functional>

#include "analysis/tonal_profile.h"
#include "dynamics/band_dynamics.h"

namespace vorn {

using FrameTake = std::function<void(const float* samples, std::int64_t frames)>;
// Hands frames [first, first + count) of the stream (interleaved, full scale 1.0), block by block, to
// `take`; it may be called from two threads at once.
using FrameReader = std::function<void(std::int64_t first, std::int64_t count, const FrameTake& take)>;

struct ProfileAndDynamics {
    TonalProfile profile;   // its `dynamics` left "not measured"
    BandDynamics dynamics;  // "not measured" for streams shorter than one window
};

// `frames` frames of `channels` (1 or 2) channels at `rate` Hz. `inHalves` false: one pass, whatever the
// length.
ProfileAndDynamics MeasureProfileAndDynamics(const FrameReader& read, std::int64_t frames, int channels,
                                             double rate, bool inHalves = true);

}  // namespace vorn
