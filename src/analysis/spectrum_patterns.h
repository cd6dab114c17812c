#pragma once
// The square-wave references of the spectrum analysis, computed once per program run.
//
// At row r (frequency f = FreqTable[r]) the reference is t[b] = 32768 * sin(((f * 6.283185307179586) /
// 44100) * b) for b = 0..7500 and the correlation sums run over i = q..7500 with q = 11025 / f rounded
// half to even. Only the sign of t matters, and it is constant over long runs; so with the prefix sums
// P[j] = x[0] + ... + x[j - 1] of a chunk, I = sum(sgn(t[i]) * x[i]) = sum(weight * P[pos]) and
// Q = sum(sgn(t[i]) * x[i - q]) = sum(weight * P[pos - q]) over the few run boundaries below. Integer
// sums, so the result is exactly the term-by-term sum.

#include <cstdint>
#include <vector>

namespace vorn {

struct FrequencyPattern {
    int quarter = 0;                      // q
    std::vector<std::int32_t> positions;  // prefix-sum indices (>= q)
    std::vector<std::int8_t> weights;     // -2..2
};

// Rows 1..1000 (entry 0 is empty). Thread-safe; the first call computes the table.
const std::vector<FrequencyPattern>& SpectrumPatterns();

// The pattern of one frequency (what SpectrumPatterns holds for FreqTable[r]).
FrequencyPattern MakeFrequencyPattern(double frequency);

}  // namespace vorn
