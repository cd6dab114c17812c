#pragma once
// The interpolation filter of the true-peak measurement: a Hann-windowed sinc of 49 taps at `factor`
// times the sample rate, split into `factor` phases of equal length. Phase f (1 .. factor-1) applied as
// sum over t of phase[f][t] * x[k - t] gives the signal between x[k - d] and x[k - d + 1] at the
// fraction f / factor, where d = TruePeakDelay(factor); phase 0 is the sample x[k - d] itself. The
// loudness meter and the limiter of the rendered preview share it, so both see the same peaks.

#include <vector>

#include "analysis/sample_kernels.h"

namespace vorn {

// The oversampling factor for a sample rate: 4 below 96 kHz, 2 below 192 kHz, else 1.
int TruePeakFactor(double rate);

// The phases of the filter (each of TruePeakTapsPerPhase(factor) coefficients).
std::vector<std::vector<float>> TruePeakPhases(int factor);

int TruePeakTapsPerPhase(int factor);

// Samples between the newest sample a phase reads and the interpolated point's left neighbour.
int TruePeakDelay(int factor);

#ifdef VORN_HAS_AVX2_KERNEL
// The interpolated points of phases 1, 2 and 3 (of four, coefficients `c1` .. `c3`) for the eight outputs
// ending at x[0] .. x[7], their magnitudes taken lane by lane into the maximum `peak`; x[k - t] for
// t < taps is readable. Each sum is taken in the order of t with separate products and additions, from
// zero, so a plain loop in that order gives the same numbers. For callers built for AVX2 alone.
__attribute__((target("avx2"))) inline __m256 Avx2PeakOfThreePhases(const float* c1, const float* c2,
                                                                    const float* c3, int taps, const float* x,
                                                                    __m256 peak) {
    const __m256 sign = _mm256_set1_ps(-0.0f);
    __m256 s1 = _mm256_setzero_ps(), s2 = _mm256_setzero_ps(), s3 = _mm256_setzero_ps();
    for (int t = 0; t < taps; ++t) {
        const __m256 samples = _mm256_loadu_ps(x - t);
        s1 = _mm256_add_ps(s1, _mm256_mul_ps(_mm256_broadcast_ss(c1 + t), samples));
        s2 = _mm256_add_ps(s2, _mm256_mul_ps(_mm256_broadcast_ss(c2 + t), samples));
        s3 = _mm256_add_ps(s3, _mm256_mul_ps(_mm256_broadcast_ss(c3 + t), samples));
    }
    peak = _mm256_max_ps(peak, _mm256_andnot_ps(sign, s1));
    peak = _mm256_max_ps(peak, _mm256_andnot_ps(sign, s2));
    return _mm256_max_ps(peak, _mm256_andnot_ps(sign, s3));
}
#endif

}  // namespace vorn
