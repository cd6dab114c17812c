#pragma once
// The per-chunk loops of the level pass on 16-bit samples held as 32-bit whole numbers: exact integer
// sums, run on AVX2 vectors when the processor has them (checked at run time) and as plain loops
// otherwise; both give the same numbers.

#include <cstdint>

namespace vorn {

// True when this processor runs the AVX2 forms.
bool ProcessorHasAvx2();

// in = sum(s[i] * x[i]), quad = sum(s[i] * x[i - q]) over i = from..to, for signs s in {-1, 0, 1} and
// samples -32768..32767 (so both sums stay inside 32 bits for up to 65535 terms).
void BandSums(const std::int32_t* x, const std::int8_t* s, int from, int to, int q, std::int32_t& in,
              std::int32_t& quad, bool allowAvx2 = true);

// sum(|x[i]|) over i = from..to (samples -32768..32767, up to 65535 terms).
std::int32_t AbsoluteSum(const std::int32_t* x, int from, int to, bool allowAvx2 = true);

// `frames` 16-bit little-endian stereo frames (left, right) into left[0..frames-1], right[0..frames-1].
void DecodeStereo(const unsigned char* bytes, int frames, std::int32_t* left, std::int32_t* right,
                  bool allowAvx2 = true);

}  // namespace vorn
