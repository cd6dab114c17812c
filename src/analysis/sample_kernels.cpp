#include "analysis/sample_kernels.h"

#include <cstdlib>

#include "analysis/wav_reader.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VORN_HAS_AVX2_KERNEL 1
#endif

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

}  // namespace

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
