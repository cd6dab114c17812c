#include "analysis/sample_kernels.h"

#include <algorithm>
#include <cstdlib>

#include "analysis/analysis_state.h"
#include "analysis/wav_reader.h"

namespace vorn {
namespace {

#ifdef VORN_HAS_AVX2_KERNEL
__attribute__((target("avx2"))) std::int32_t LaneTotal(__m256i lanes) {
    const __m128i half = _mm_add_epi32(_mm256_castsi256_si128(lanes), _mm256_extracti128_si256(lanes, 1));
    const __m128i quarter = _mm_add_epi32(half, _mm_shuffle_epi32(half, 0x4E));
    return _mm_cvtsi128_si32(_mm_add_epi32(quarter, _mm_shuffle_epi32(quarter, 0xB1)));
}

__attribute__((target("avx2"))) __m256i Load8(const std::int32_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

__attribute__((target("avx2"))) void Avx2BandSums(const std::int32_t* x, const std::int8_t* s, int from,
                                                  int to, int q, std::int32_t& in, std::int32_t& quad) {
    __m256i inLanes = _mm256_setzero_si256(), quadLanes = _mm256_setzero_si256();
    int i = from;
    for (; i + 7 <= to; i += 8) {
        std::int64_t packed;
        __builtin_memcpy(&packed, s + i, 8);
        const __m256i sign = _mm256_cvtepi8_epi32(_mm_cvtsi64_si128(packed));
        inLanes = _mm256_add_epi32(inLanes, _mm256_sign_epi32(Load8(x + i), sign));
        quadLanes = _mm256_add_epi32(quadLanes, _mm256_sign_epi32(Load8(x + i - q), sign));
    }
    in = LaneTotal(inLanes);
    quad = LaneTotal(quadLanes);
    for (; i <= to; ++i) {
        in += s[i] * x[i];
        quad += s[i] * x[i - q];
    }
}

__attribute__((target("avx2"))) std::int32_t Avx2AbsoluteSum(const std::int32_t* x, int from, int to) {
    __m256i lanes = _mm256_setzero_si256();
    int i = from;
    for (; i + 7 <= to; i += 8) lanes = _mm256_add_epi32(lanes, _mm256_abs_epi32(Load8(x + i)));
    std::int32_t sum = LaneTotal(lanes);
    for (; i <= to; ++i) sum += std::abs(x[i]);
    return sum;
}

// Eight frames at a time: each 32-bit lane holds one frame, left in its low half, right in its high half.
__attribute__((target("avx2"))) void Avx2DecodeStereo(const unsigned char* bytes, int frames,
                                                      std::int32_t* left, std::int32_t* right) {
    int i = 0;
    for (; i + 8 <= frames; i += 8) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 4 * i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(left + i),
                            _mm256_srai_epi32(_mm256_slli_epi32(v, 16), 16));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(right + i), _mm256_srai_epi32(v, 16));
    }
    for (; i < frames; ++i) {
        left[i] = DecodeSample(bytes[4 * i], bytes[4 * i + 1]);
        right[i] = DecodeSample(bytes[4 * i + 2], bytes[4 * i + 3]);
    }
}
#endif

// The first index of the absolute sums.
constexpr int kAbsoluteStart = 500;
// The largest q the vector form of ChunkLevelSums takes: its band terms then start before the absolute ones.
constexpr int kLargestVectorQuarter = kAbsoluteStart - 52;

// x[i] of one channel of a chunk held as bytes (see ChunkLevelSums).
struct ChunkBytes {
    const unsigned char* bytes;
    int frameBytes;
    int frames;
    int Sample(int i, int channel) const {
        if (i < 1 || i > frames) return 0;
        const unsigned char* frame = bytes + static_cast<std::ptrdiff_t>(i - 1) * frameBytes;
        const int offset = frameBytes == 4 ? 2 * channel : 0;
        return DecodeSample(frame[offset], frame[offset + 1]);
    }
};

// Adds the band terms i = from..to of both channels.
void AddBandTerms(const ChunkBytes& x, const std::int8_t* s, int from, int to, int q, LevelSums& sums) {
    for (int i = from; i <= to; ++i) {
        sums.inLeft += s[i] * x.Sample(i, 0);
        sums.quadLeft += s[i] * x.Sample(i - q, 0);
        sums.inRight += s[i] * x.Sample(i, 1);
        sums.quadRight += s[i] * x.Sample(i - q, 1);
    }
}

void AddAbsoluteTerms(const ChunkBytes& x, int from, int to, LevelSums& sums) {
    for (int i = from; i <= to; ++i) {
        sums.absoluteLeft += std::abs(x.Sample(i, 0));
        sums.absoluteRight += std::abs(x.Sample(i, 1));
    }
}

LevelSums PlainChunkLevelSums(const ChunkBytes& x, const std::int8_t* s, int q) {
    LevelSums sums;
    AddBandTerms(x, s, std::max(q, 0), kCorrelationEnd, q, sums);
    AddAbsoluteTerms(x, kAbsoluteStart, kCorrelationEnd, sums);
    return sums;
}

#ifdef VORN_HAS_AVX2_KERNEL
// Sign multipliers for eight stereo frames: each 32-bit lane is one frame's sign as the 16-bit pair
// (s, 0) for the left sample or (0, s) for the right one, so that a 16-bit multiply-add gives s * L or
// s * R exactly in that lane.
__attribute__((target("avx2"))) void FrameSigns(const std::int8_t* s, __m256i& left, __m256i& right) {
    std::int64_t packed;
    __builtin_memcpy(&packed, s, 8);
    const __m256i sign = _mm256_cvtepi8_epi32(_mm_cvtsi64_si128(packed));
    left = _mm256_and_si256(sign, _mm256_set1_epi32(0xFFFF));
    right = _mm256_slli_epi32(sign, 16);
}

__attribute__((target("avx2"))) __m256i LoadFrames(const unsigned char* frame) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(frame));
}

// The band sums' lanes, and the absolute sums' lanes where the chunk's absolute range has begun.
struct LevelLanes {
    __m256i inLeft, inRight, quadLeft, quadRight, absoluteLeft, absoluteRight;
};

// Eight band terms from frame i on (x[i] is frame i - 1); with `absolute`, their absolute terms too.
template <bool absolute>
__attribute__((target("avx2"))) inline void AddEightFrames(const unsigned char* bytes, const std::int8_t* s,
                                                           int i, int q, LevelLanes& lanes) {
    __m256i signLeft, signRight;
    FrameSigns(s + i, signLeft, signRight);
    const __m256i here = LoadFrames(bytes + 4 * (i - 1));
    const __m256i shifted = LoadFrames(bytes + 4 * (i - q - 1));
    lanes.inLeft = _mm256_add_epi32(lanes.inLeft, _mm256_madd_epi16(here, signLeft));
    lanes.inRight = _mm256_add_epi32(lanes.inRight, _mm256_madd_epi16(here, signRight));
    lanes.quadLeft = _mm256_add_epi32(lanes.quadLeft, _mm256_madd_epi16(shifted, signLeft));
    lanes.quadRight = _mm256_add_epi32(lanes.quadRight, _mm256_madd_epi16(shifted, signRight));
    if constexpr (absolute) {
        const __m256i left = _mm256_srai_epi32(_mm256_slli_epi32(here, 16), 16);
        const __m256i right = _mm256_srai_epi32(here, 16);
        lanes.absoluteLeft = _mm256_add_epi32(lanes.absoluteLeft, _mm256_abs_epi32(left));
        lanes.absoluteRight = _mm256_add_epi32(lanes.absoluteRight, _mm256_abs_epi32(right));
    }
}

// A whole stereo chunk (8000 frames) with 0 <= q <= kLargestVectorQuarter. The band terms whose x[i - q]
// or x[i] is x[0] are taken one by one, then eight at a time up to the absolute range, one by one to its
// start, eight at a time with the absolute terms to the end, and the tail one by one.
__attribute__((target("avx2"))) LevelSums Avx2ChunkLevelSums(const ChunkBytes& x, const std::int8_t* s,
                                                             int q) {
    LevelSums sums;
    const int head = std::max(q + 1, 1);
    AddBandTerms(x, s, q, head - 1, q, sums);
    LevelLanes lanes{};
    int i = head;
    for (; i + 8 <= kAbsoluteStart; i += 8) AddEightFrames<false>(x.bytes, s, i, q, lanes);
    AddBandTerms(x, s, i, kAbsoluteStart - 1, q, sums);
    for (i = kAbsoluteStart; i + 7 <= kCorrelationEnd; i += 8) AddEightFrames<true>(x.bytes, s, i, q, lanes);
    AddBandTerms(x, s, i, kCorrelationEnd, q, sums);
    AddAbsoluteTerms(x, i, kCorrelationEnd, sums);
    sums.inLeft += LaneTotal(lanes.inLeft);
    sums.inRight += LaneTotal(lanes.inRight);
    sums.quadLeft += LaneTotal(lanes.quadLeft);
    sums.quadRight += LaneTotal(lanes.quadRight);
    sums.absoluteLeft += LaneTotal(lanes.absoluteLeft);
    sums.absoluteRight += LaneTotal(lanes.absoluteRight);
    return sums;
}
#endif

}  // namespace

LevelSums ChunkLevelSums(const unsigned char* bytes, int frameBytes, int frames, const std::int8_t* s, int q,
                         bool allowAvx2) {
    const ChunkBytes x{bytes, frameBytes, frames};
#ifdef VORN_HAS_AVX2_KERNEL
    if (allowAvx2 && ProcessorHasAvx2() && frameBytes == 4 && frames == kChunkFrames && q >= 0 &&
        q <= kLargestVectorQuarter)
        return Avx2ChunkLevelSums(x, s, q);
#endif
    (void)allowAvx2;
    return PlainChunkLevelSums(x, s, q);
}

bool ProcessorHasAvx2() {
#ifdef VORN_HAS_AVX2_KERNEL
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
#else
    return false;
#endif
}

void BandSums(const std::int32_t* x, const std::int8_t* s, int from, int to, int q, std::int32_t& in,
              std::int32_t& quad, bool allowAvx2) {
#ifdef VORN_HAS_AVX2_KERNEL
    if (allowAvx2 && ProcessorHasAvx2()) return Avx2BandSums(x, s, from, to, q, in, quad);
#endif
    (void)allowAvx2;
    in = 0;
    quad = 0;
    for (int i = from; i <= to; ++i) {
        in += s[i] * x[i];
        quad += s[i] * x[i - q];
    }
}

std::int32_t AbsoluteSum(const std::int32_t* x, int from, int to, bool allowAvx2) {
#ifdef VORN_HAS_AVX2_KERNEL
    if (allowAvx2 && ProcessorHasAvx2()) return Avx2AbsoluteSum(x, from, to);
#endif
    (void)allowAvx2;
    std::int32_t sum = 0;
    for (int i = from; i <= to; ++i) sum += std::abs(x[i]);
    return sum;
}

void DecodeStereo(const unsigned char* bytes, int frames, std::int32_t* left, std::int32_t* right,
                  bool allowAvx2) {
#ifdef VORN_HAS_AVX2_KERNEL
    if (allowAvx2 && ProcessorHasAvx2()) return Avx2DecodeStereo(bytes, frames, left, right);
#endif
    (void)allowAvx2;
    for (int i = 0; i < frames; ++i) {
        left[i] = DecodeSample(bytes[4 * i], bytes[4 * i + 1]);
        right[i] = DecodeSample(bytes[4 * i + 2], bytes[4 * i + 3]);
    }
}

}  // namespace vorn
