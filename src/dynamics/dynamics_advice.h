#pragma once
// Compression advice per band from the dynamics of a mix and of its reference: where the mix's spread
// (95th minus 10th percentile of the short-term Mid levels) is wider than the reference's, a compressor
// setting whose static curve maps the one onto the other; where the mix is already as dense, none.

#include <array>
#include <string>

#include "dynamics/band_compressor.h"
#include "dynamics/band_dynamics.h"

namespace vorn {

struct BandAdvice {
    bool compress = false;
    double mixSpreadDb = 0;
    double referenceSpreadDb = 0;
    CompressorSettings settings;  // ratio 1 and no make-up when not compressing
};

using DynamicsAdvice = std::array<BandAdvice, kDynamicsBands>;

inline constexpr double kLargestRatio = 8;
// A mix at most this much wider than the reference is left alone: spreads within a dB of each other are
// as good as matched (an EQ alone moves a band's spread by about that much, as it re-weighs the
// instruments inside the band).
inline constexpr double kSpreadToleranceDb = 1.0;

// The advice for every band at `amountPercent` (AdviceAtAmount of the full advice). Both figures must be
// measured.
DynamicsAdvice AdviseDynamics(const BandDynamics& mix, const BandDynamics& reference,
                              double amountPercent = 100);

// The full advice (at 100 %) for the mix whose band dynamics are `mix`, at `amountPercent` (0 .. 100): the
// share of each band's ratio (1 - 1 / ratio, the part of the level above the threshold it takes away) is
// scaled by the amount, so the spread taken off the band follows the amount and every ratio rises
// monotonically from 1:1 at 0 % to the full ratio at 100 %. Thresholds stay; the make-up follows the ratio.
DynamicsAdvice AdviceAtAmount(DynamicsAdvice full, const BandDynamics& mix, double amountPercent);

// Corrects the ratios of `advice` by what its compressors did to the mix: `achieved` is the band dynamics of
// the mix through them. A band's compressor takes the spread down by a share (1 - 1 / ratio) of what lies
// above its threshold; the spread it took away, against the spread it should take away (the gap to the
// reference's at `amountPercent`), scales that share. The compressors' detectors follow the music faster
// than the 400 ms levels the spreads are measured on, so the static curve alone over- or under-shoots by
// band. Bands without compression, or not measured, are left as they are; the make-up follows the ratio.
void CalibrateAdvice(DynamicsAdvice& advice, const BandDynamics& mix, const BandDynamics& achieved,
                     double amountPercent = 100);

// The attack, release and detector times of a band: slower in the lows.
CompressorSettings BandTimes(int band);

// "Low 20-120 Hz" ... : the band's name with its frequency range.
std::string DynamicsBandName(int band);

}  // namespace vorn
