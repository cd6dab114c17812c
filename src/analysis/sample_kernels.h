#pragma once
// The per-chunk loops of the level pass on 16-bit samples held as 32-bit whole numbers: exact integer
// sums, run on AVX2 vectors when the processor has them (checked at run time) and as plain loops
// otherwise; both give the same numbers.

#include <cstdint>

// Where the compiler can build the AVX2 forms (each in a function of its own with target("avx2")); whether
// they run is decided at run time by ProcessorHasAvx2.
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VORN_HAS_AVX2_KERNEL 1
#endif

namespace vorn {

// True when this processor runs the AVX2 forms.
bool ProcessorHasAvx2();

// in = sum(s[i] * x[i]), quad = sum(s[i] * x[i - q]) over i = from..to, for signs s in {-1, 0, 1} and
// samples -32768..32767 (so both sums stay inside 32 bits for up to 65535 terms).
void BandSums(const std::int32_t* x, const std::int8_t* s, int from, int to, int q, std::int32_t& in,
              std::int32_t& quad, bool allowAvx2 = true);

// sum(|x[i]|) over i = from..to (samples -32768..32767, up to 65535 terms).
std::int32_t AbsoluteSum(const std::int32_t* x, int from, int to, bool allowAvx2 = true);

// The level pass's integer sums of one chunk, per channel: the 200 Hz band sums and the absolute sum.
struct LevelSums {
    std::int32_t inLeft = 0, quadLeft = 0, inRight = 0, quadRight = 0;
    std::int32_t absoluteLeft = 0, absoluteRight = 0;
    bool operator==(const LevelSums&) const = default;
};

// The sums of the chunk x[1..8000] read straight from its bytes: `frames` (0..8000) 16-bit little-endian
// frames of `frameBytes` bytes (4: left then right; 2: mono, both channels the same sample), 0 past them,
// x[0] = 0. The band sums are BandSums(x, s, max(q, 0), 7500, q) (s holds indices 0..7500), the absolute
// sum AbsoluteSum(x, 500, 7500). Whole stereo chunks run on AVX2 when allowed and available.
LevelSums ChunkLevelSums(const unsigned char* bytes, int frameBytes, int frames, const std::int8_t* s, int q,
                         bool allowAvx2 = true);

// `frames` 16-bit little-endian stereo frames (left, right) into left[0..frames-1], right[0..frames-1].
void DecodeStereo(const unsigned char* bytes, int frames, std::int32_t* left, std::int32_t* right,
                  bool allowAvx2 = true);

}  // namespace vorn
