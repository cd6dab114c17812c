#pragma once
// The interpolation filter of the true-peak measurement: a Hann-windowed sinc of 49 taps at `factor`
// times the sample rate, split into `factor` phases of equal length. Phase f (1 .. factor-1) applied as
// sum over t of phase[f][t] * x[k - t] gives the signal between x[k - d] and x[k - d + 1] at the
// fraction f / factor, where d = TruePeakDelay(factor); phase 0 is the sample x[k - d] itself. The
// loudness meter and the limiter of the rendered preview share it, so both see the same peaks.

#include <vector>

namespace vorn {

// The oversampling factor for a sample rate: 4 below 96 kHz, 2 below 192 kHz, else 1.
int TruePeakFactor(double rate);

// The phases of the filter (each of TruePeakTapsPerPhase(factor) coefficients).
std::vector<std::vector<float>> TruePeakPhases(int factor);

int TruePeakTapsPerPhase(int factor);

// Samples between the newest sample a phase reads and the interpolated point's left neighbour.
int TruePeakDelay(int factor);

}  // namespace vorn
