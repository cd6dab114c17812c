/*
 * Correlates one chunk of stereo samples with the sign pattern of a frequency, in exact integers.
 * ChunkSamples::Fill first lays the samples out for both methods, and MeasureCorrelation then
 * follows the pattern's choice. The run method adds prefix sums at the places where the sign
 * changes, so its cost grows with the number of changes; the sign method multiplies sample by
 * sample, with AVX2 or in a plain loop. Measuring only reads the samples, so one filled chunk
 * serves any number of frequencies.
 */
#include "analysis/correlation_sums.h"

#include "analysis/analysis_state.h"
#include "analysis/sample_kernels.h"

namespace vorn {
namespace {

static_assert(kSignTableLength <= kChunkFrames + 1, "the sign loop reads x[i] only up to x[8000]");

// One frame's samples as a packed prefix-sum term.
std::uint64_t Packed(std::int64_t left, std::int64_t right) {
    // A negative left value borrows 1 from the upper half: left -1 with right 3 packs to
    // 0x2FFFFFFFF. Unpack undoes this.
    return static_cast<std::uint64_t>(left) + (static_cast<std::uint64_t>(right) << 32);
}

// The left and right sums of a packed total whose parts both lie within the 32-bit range.
void Unpack(std::uint64_t total, std::int64_t& left, std::int64_t& right) {
    left = static_cast<std::int32_t>(static_cast<std::uint32_t>(total));
    // Taking the signed left part away first returns the borrow. For 0x2FFFFFFFF left is -1, the
    // difference is 0x300000000 and right is 3; a plain shift would give 2.
    right = static_cast<std::int64_t>(total - static_cast<std::uint64_t>(left)) >> 32;
}

// The first index of the sign loop: q rounded down to a whole block (the signs below q are 0, and
// x[i - q] then starts at most 31 samples before x[0], inside the lead of zeros).
int FirstBlock(int q) {
    // q = 55 gives 32, so the first shifted read is x[-23].
    return q & ~31;
}

CorrelationSums PortableSignSums(const std::int8_t* s, int q, const std::int16_t* left,
                                 const std::int16_t* right) {
    // 32 bits are enough: with signs of -1, 0 or 1, even 8001 samples of size 32768 add up to only
    // 262,176,768.
    std::int32_t inLeft = 0, inRight = 0, quadLeft = 0, quadRight = 0;
    for (int i = FirstBlock(q); i < kSignTableLength; ++i) {
        const std::int32_t sign = s[i];
        inLeft += sign * left[i];
        inRight += sign * right[i];
        quadLeft += sign * left[i - q];
        quadRight += sign * right[i - q];
    }
    return {inLeft, inRight, quadLeft, quadRight};
}

#ifdef VORN_HAS_AVX2_KERNEL
#define VORN_LOAD_16(p) _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))

__attribute__((target("avx2"))) std::int64_t LaneTotal(__m256i lanes) {
    // Folds the upper four lanes onto the lower four in 32 bits; the last additions are done in
    // 64.
    const __m128i half = _mm_add_epi32(_mm256_castsi256_si128(lanes), _mm256_extracti128_si256(lanes, 1));
    alignas(16) std::int32_t parts[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(parts), half);
    return static_cast<std::int64_t>(parts[0]) + parts[1] + parts[2] + parts[3];
}

// Each 32-bit lane adds at most 2 * 32768 per block of 16 samples, 470 blocks: far from overflowing.
__attribute__((target("avx2"))) CorrelationSums Avx2SignSums(const std::int8_t* s, int q,
                                                             const std::int16_t* left,
                                                             const std::int16_t* right) {
    __m256i inLeft = _mm256_setzero_si256(), inRight = _mm256_setzero_si256();
    __m256i quadLeft = _mm256_setzero_si256(), quadRight = _mm256_setzero_si256();
    // Whole blocks of 16 are read, so the sign table's length has to be a multiple of 16 or the
    // last load would run past its end. The start is a multiple of 32 and keeps the blocks in
    // step.
    for (int i = FirstBlock(q); i < kSignTableLength; i += 16) {
        // The signs are widened to 16 bits because the multiply-add works on 16-bit pairs: it
        // forms 16 products and adds neighbours into eight 32-bit lanes.
        const __m256i sign = _mm256_cvtepi8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
        inLeft = _mm256_add_epi32(inLeft, _mm256_madd_epi16(sign, VORN_LOAD_16(left + i)));
        inRight = _mm256_add_epi32(inRight, _mm256_madd_epi16(sign, VORN_LOAD_16(right + i)));
        // Subtracting q can give any address, which is why the load has to be an unaligned one.
        quadLeft = _mm256_add_epi32(quadLeft, _mm256_madd_epi16(sign, VORN_LOAD_16(left + i - q)));
        quadRight = _mm256_add_epi32(quadRight, _mm256_madd_epi16(sign, VORN_LOAD_16(right + i - q)));
    }
    return {LaneTotal(inLeft), LaneTotal(inRight), LaneTotal(quadLeft), LaneTotal(quadRight)};
}

// Two frequencies with the same q: the samples are loaded once for both.
__attribute__((target("avx2"))) void Avx2SignSumsPair(const std::int8_t* s, const std::int8_t* t, int q,
                                                      const std::int16_t* left, const std::int16_t* right,
                                                      CorrelationSums& first, CorrelationSums& second) {
    __m256i inLeft = _mm256_setzero_si256(), inRight = _mm256_setzero_si256();
    __m256i quadLeft = _mm256_setzero_si256(), quadRight = _mm256_setzero_si256();
    __m256i inLeft2 = _mm256_setzero_si256(), inRight2 = _mm256_setzero_si256();
    __m256i quadLeft2 = _mm256_setzero_si256(), quadRight2 = _mm256_setzero_si256();
    for (int i = FirstBlock(q); i < kSignTableLength; i += 16) {
        const __m256i sign = _mm256_cvtepi8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
        const __m256i sign2 = _mm256_cvtepi8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i)));
        const __m256i l = VORN_LOAD_16(left + i), r = VORN_LOAD_16(right + i);
        // One shifted load can serve both sign tables only because SumsOverSignsPair has checked
        // that their quarters are equal.
        const __m256i lq = VORN_LOAD_16(left + i - q), rq = VORN_LOAD_16(right + i - q);
        inLeft = _mm256_add_epi32(inLeft, _mm256_madd_epi16(sign, l));
        inRight = _mm256_add_epi32(inRight, _mm256_madd_epi16(sign, r));
        quadLeft = _mm256_add_epi32(quadLeft, _mm256_madd_epi16(sign, lq));
        quadRight = _mm256_add_epi32(quadRight, _mm256_madd_epi16(sign, rq));
        inLeft2 = _mm256_add_epi32(inLeft2, _mm256_madd_epi16(sign2, l));
        inRight2 = _mm256_add_epi32(inRight2, _mm256_madd_epi16(sign2, r));
        quadLeft2 = _mm256_add_epi32(quadLeft2, _mm256_madd_epi16(sign2, lq));
        quadRight2 = _mm256_add_epi32(quadRight2, _mm256_madd_epi16(sign2, rq));
    }
    first = {LaneTotal(inLeft), LaneTotal(inRight), LaneTotal(quadLeft), LaneTotal(quadRight)};
    second = {LaneTotal(inLeft2), LaneTotal(inRight2), LaneTotal(quadLeft2), LaneTotal(quadRight2)};
}
#undef VORN_LOAD_16
#endif

}  // namespace

// Both vectors need at least 8001 entries, with values that fit 16 bits, as the copies are
// narrowed without a check. Each call overwrites all samples and prefix sums but leaves the lead
// of zeros alone, so the object can be filled again for the next chunk.
void ChunkSamples::Fill(const std::vector<std::int32_t>& left, const std::vector<std::int32_t>& right) {
    const std::int32_t* l = left.data();
    const std::int32_t* r = right.data();
    std::int16_t* left16 = left_.data() + kLead;
    std::int16_t* right16 = right_.data() + kLead;
    for (int j = 0; j <= kChunkFrames; ++j) {
        left16[j] = static_cast<std::int16_t>(l[j]);
        right16[j] = static_cast<std::int16_t>(r[j]);
    }
    std::uint64_t* prefix = prefix_.data();
    std::uint64_t running = 0;
    prefix[0] = 0;
    for (int j = 0; j <= kChunkFrames; ++j) {
        running += Packed(l[j], r[j]);
        // Entry j + 1 includes x[j], so x[a] to x[b - 1] add up to P[b] - P[a]. Samples 0, 5, 7
        // give P = 0, 0, 5, 12, and x[1] + x[2] = P[3] - P[1] = 12.
        prefix[j + 1] = running;
    }
}

bool SignSumsUseAvx2() {
    return ProcessorHasAvx2();
}

CorrelationSums SumsOverRuns(const FrequencyPattern& pattern, const ChunkSamples& samples) {
    const std::uint64_t* prefix = samples.PackedPrefix();
    const int q = pattern.quarter;
    std::uint64_t inPhase = 0, quadrature = 0;
    // A run of equal signs contributes its sign times the difference of two prefix sums, so only
    // the run ends matter. Boundaries that share a weight are added up first, which leaves one
    // multiplication per group and sum.
    for (size_t g = 0; g < kBoundaryWeights.size(); ++g) {
        std::uint64_t at = 0, shifted = 0;
        for (const std::int32_t pos : pattern.boundaries[g]) {
            at += prefix[pos];
            // Shifting the samples by q is the same as reading the prefix sums q places earlier,
            // so no boundary may lie below q.
            shifted += prefix[pos - q];
        }
        // A negative weight becomes its 64-bit two's complement, and the wrapping product still
        // scales both packed channels correctly.
        const auto weight = static_cast<std::uint64_t>(static_cast<std::int64_t>(kBoundaryWeights[g]));
        inPhase += weight * at;
        quadrature += weight * shifted;
    }
    CorrelationSums sums;
    // Partial totals may wrap, so the channels are separated only here, where both final sums fit
    // 32 bits again.
    Unpack(inPhase, sums.inLeft, sums.inRight);
    Unpack(quadrature, sums.quadLeft, sums.quadRight);
    return sums;
}

CorrelationSums SumsOverSigns(const FrequencyPattern& pattern, const ChunkSamples& samples, bool allowAvx2) {
#ifdef VORN_HAS_AVX2_KERNEL
    // AVX2 code has to be both compiled in and supported by the processor; otherwise the portable
    // loop gives the same sums.
    if (allowAvx2 && SignSumsUseAvx2())
        return Avx2SignSums(pattern.signs.data(), pattern.quarter, samples.Left(), samples.Right());
#endif
    (void)allowAvx2;
    return PortableSignSums(pattern.signs.data(), pattern.quarter, samples.Left(), samples.Right());
}

void SumsOverSignsPair(const FrequencyPattern& first, const FrequencyPattern& second,
                       const ChunkSamples& samples, CorrelationSums& firstSums, CorrelationSums& secondSums,
                       bool allowAvx2) {
#ifdef VORN_HAS_AVX2_KERNEL
    // Patterns with different quarters need different shifted samples, so they take two single
    // passes below, with equal results.
    if (allowAvx2 && SignSumsUseAvx2() && first.quarter == second.quarter) {
        Avx2SignSumsPair(first.signs.data(), second.signs.data(), first.quarter, samples.Left(),
                         samples.Right(), firstSums, secondSums);
        return;
    }
#endif
    firstSums = SumsOverSigns(first, samples, allowAvx2);
    secondSums = SumsOverSigns(second, samples, allowAvx2);
}

CorrelationSums MeasureCorrelation(const FrequencyPattern& pattern, const ChunkSamples& samples) {
    // The sign table is read only when useSigns is set; otherwise the boundary lists are what must
    // be filled.
    return pattern.useSigns ? SumsOverSigns(pattern, samples) : SumsOverRuns(pattern, samples);
}

}  // namespace vorn
