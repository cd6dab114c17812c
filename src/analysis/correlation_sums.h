#pragma once
// The correlation sums of one chunk at one frequency: I = sum(s[i] * x[i]) and Q = sum(s[i] * x[i - q])
// over i = q..7500 for both channels, as exact integers, in either form of FrequencyPattern.

#include <array>
#include <cstdint>
#include <vector>

#include "analysis/analysis_state.h"
#include "analysis/spectrum_patterns.h"

namespace vorn {

// One chunk's samples x[0..8000] (whole numbers -32768..32767, x[0] = 0) in the layouts the two forms
// read: 16-bit copies with zeros before them, and the prefix sums of both channels packed in one 64-bit
// word (left + 2^32 * right, wrapping), so that one addition sums both channels: every sum of the run
// form lies far inside the 32-bit range, so it unpacks exactly however the parts wrapped on the way.
// About 96 KB: keep it on the heap, not on a thread's stack.
class ChunkSamples {
  public:
    // Zeros placed before x[0], so that x[i - q] can be read in whole blocks from i = q rounded down.
    static constexpr int kLead = 32;

    void Fill(const std::vector<std::int32_t>& left, const std::vector<std::int32_t>& right);

    // Pointers to x[0]; x[-kLead..-1] read as 0.
    const std::int16_t* Left() const { return left_.data() + kLead; }
    const std::int16_t* Right() const { return right_.data() + kLead; }
    // P[j] = x[0] + ... + x[j - 1] for j = 0..8001, packed.
    const std::uint64_t* PackedPrefix() const { return prefix_.data(); }

  private:
    alignas(64) std::array<std::int16_t, kLead + kChunkFrames + 1> left_{};
    alignas(64) std::array<std::int16_t, kLead + kChunkFrames + 1> right_{};
    alignas(64) std::array<std::uint64_t, kChunkFrames + 2> prefix_{};
};

struct CorrelationSums {
    std::int64_t inLeft = 0;
    std::int64_t inRight = 0;
    std::int64_t quadLeft = 0;
    std::int64_t quadRight = 0;
    bool operator==(const CorrelationSums&) const = default;
};

// The sums in the form the pattern chose (useSigns).
CorrelationSums MeasureCorrelation(const FrequencyPattern& pattern, const ChunkSamples& samples);

// The single forms. SumsOverSigns needs the pattern's sign table; it uses AVX2 when the processor has it
// (or when `allowAvx2` is false, the portable loop).
CorrelationSums SumsOverRuns(const FrequencyPattern& pattern, const ChunkSamples& samples);
CorrelationSums SumsOverSigns(const FrequencyPattern& pattern, const ChunkSamples& samples,
                              bool allowAvx2 = true);

// SumsOverSigns of two frequencies at once (faster when they share q: the samples are read once).
void SumsOverSignsPair(const FrequencyPattern& first, const FrequencyPattern& second,
                       const ChunkSamples& samples, CorrelationSums& firstSums, CorrelationSums& secondSums,
                       bool allowAvx2 = true);

// True when SumsOverSigns takes the AVX2 path on this processor.
bool SignSumsUseAvx2();

}  // namespace vorn
