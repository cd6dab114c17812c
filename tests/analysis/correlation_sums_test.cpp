// The two forms of the correlation sums (run boundaries over prefix sums, and sign tables with vector
// multiply-adds) against the plain term-by-term loop.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "analysis/analysis_state.h"
#include "analysis/correlation_sums.h"
#include "analysis/spectrum_patterns.h"
#include "core/freq_table.h"
#include "core/number_text.h"

namespace vorn {
namespace {

// The difference of the two comparisons gives -1, 0 or 1, with 0 for a sine of exactly 0, as at i
// = 0. The grouping of the product matters: near a zero crossing another order of multiplication
// rounds differently and can flip the sign.
int LiteralSign(double f, int i) {
    const double t = 32768 * std::sin(((f * 6.283185307179586) / 44100) * i);
    return (t > 0) - (t < 0);
}

// The sums written out term by term with the literal sine, i = q..7500.
CorrelationSums PlainSums(double f, const std::vector<std::int32_t>& left,
                          const std::vector<std::int32_t>& right) {
    // q is a quarter of the period in samples, since 11025 is 44100 / 4: a frequency of 1000 Hz
    // gives 11.025, so q = 11.
    const int q = static_cast<int>(RoundHalfEven(11025 / f));
    CorrelationSums sums;
    for (int i = q; i <= kCorrelationEnd; ++i) {
        const int s = LiteralSign(f, i);
        sums.inLeft += s * left[static_cast<size_t>(i)];
        sums.inRight += s * right[static_cast<size_t>(i)];
        // The quadrature sums pair the sign at i with the sample a quarter period earlier. At i =
        // q that is slot 0, in front of the first sample, which the callers keep at 0.
        sums.quadLeft += s * left[static_cast<size_t>(i - q)];
        sums.quadRight += s * right[static_cast<size_t>(i - q)];
    }
    return sums;
}

// The pattern of row `row` with both forms filled, whichever the row chose.
FrequencyPattern PatternWithSigns(int row) {
    const double f = FreqTable::Frequency(row);
    return MakeFrequencyPattern(f, true);
}

struct SampleCase {
    const char* name;
    std::function<int(int, int)> sample;  // (channel 0/1, index 1..8000) -> -32768..32767
};

std::vector<SampleCase> SampleCases() {
    std::mt19937 random(7);
    // Two channels of 8001 slots in one block: the right channel starts at 8001, so its sample 1
    // is noise[8002]. The lambda below captures the vector by value because this local is gone
    // once the function returns.
    std::vector<std::int32_t> noise(2 * 8001);
    // The remainder 0..65535 shifts to -32768..32767, the whole 16-bit range. The fixed seed gives
    // the same samples on each run.
    for (std::int32_t& v : noise) v = static_cast<std::int32_t>(random() % 65536) - 32768;
    return {
        {"random", [noise](int ch, int i) { return noise[static_cast<size_t>(ch * 8001 + i)]; }},
        {"all -32768", [](int, int) { return -32768; }},
        {"all 32767", [](int, int) { return 32767; }},
        {"alternating extremes", [](int ch, int i) { return (i + ch) % 2 ? 32767 : -32768; }},
        // The largest possible sums: every sample follows the reference's sign at full scale.
        {"following the top row's signs",
         [](int ch, int i) {
             // A sign of 0 takes the positive branch, and the right channel mirrors the left. With
             // about 7500 terms of 32768 the in-phase sums reach roughly 245 million in size.
             const int s = LiteralSign(FreqTable::Frequency(1000), i);
             return ch == 0 ? (s < 0 ? -32768 : 32767) : (s < 0 ? 32767 : -32768);
         }},
        {"silence", [](int, int) { return 0; }},
    };
}

TEST(CorrelationSums, EveryFormEqualsThePlainLoop) {
    const std::vector<int> rows = {1, 2, 137, 500, 620, 640, 660, 700, 824, 825, 900, 950, 999, 1000};
    for (const SampleCase& c : SampleCases()) {
        // Samples are numbered from 1, so the vectors have one slot more than the chunk has frames
        // and slot 0 stays 0.
        std::vector<std::int32_t> left(kChunkFrames + 1, 0), right(kChunkFrames + 1, 0);
        for (int i = 1; i <= kChunkFrames; ++i) {
            left[static_cast<size_t>(i)] = c.sample(0, i);
            right[static_cast<size_t>(i)] = c.sample(1, i);
        }
        const auto samples = std::make_unique<ChunkSamples>();
        samples->Fill(left, right);
        for (int row : rows) {
            const FrequencyPattern pattern = PatternWithSigns(row);
            const CorrelationSums expected = PlainSums(FreqTable::Frequency(row), left, right);
            const std::string where = std::string(c.name) + ", row " + std::to_string(row);
            EXPECT_EQ(SumsOverRuns(pattern, *samples), expected) << where;
            EXPECT_EQ(SumsOverSigns(pattern, *samples, false), expected) << where << " (portable)";
            // Asking for the vector form does not mean that it ran, so the failure text takes the
            // path from SignSumsUseAvx2().
            EXPECT_EQ(SumsOverSigns(pattern, *samples, true), expected)
                << where << (SignSumsUseAvx2() ? " (AVX2)" : " (portable)");
            // Built without the second argument, the pattern holds the form its row chose, and
            // MeasureCorrelation has to follow that choice.
            EXPECT_EQ(MeasureCorrelation(MakeFrequencyPattern(FreqTable::Frequency(row)), *samples), expected)
                << where << " (chosen form)";
            // Paired with the next row, whether or not the two share q.
            if (row < 1000) {
                const FrequencyPattern next = PatternWithSigns(row + 1);
                const CorrelationSums nextExpected = PlainSums(FreqTable::Frequency(row + 1), left, right);
                for (bool avx2 : {false, true}) {
                    // Fresh results on each pass, so a pair call that left one of them unwritten
                    // could not pass on the values of the pass before.
                    CorrelationSums sums, nextSums;
                    SumsOverSignsPair(pattern, next, *samples, sums, nextSums, avx2);
                    EXPECT_EQ(sums, expected) << where << " (pair)";
                    EXPECT_EQ(nextSums, nextExpected) << where << " (pair, second)";
                }
            }
        }
    }
}

TEST(CorrelationSums, ReusingTheSampleLayoutForANewChunkForgetsTheOldOne) {
    std::vector<std::int32_t> loud(kChunkFrames + 1, 32767), quiet(kChunkFrames + 1, -5);
    // The constructor fills slot 0 as well; it goes back to 0 because PlainSums reads it at i = q.
    loud[0] = quiet[0] = 0;
    const auto samples = std::make_unique<ChunkSamples>();
    samples->Fill(loud, loud);
    // The left channel changes from 32767 to -5 while the right keeps its values, so anything left
    // of the first fill shows in the left sums.
    samples->Fill(quiet, loud);
    const double f = FreqTable::Frequency(950);
    const CorrelationSums sums = MeasureCorrelation(MakeFrequencyPattern(f), *samples);
    EXPECT_EQ(sums, PlainSums(f, quiet, loud));
}

TEST(SpectrumPatterns, ReferenceSignsMatchTheSineAtEveryRowAndSample) {
    int mismatches = 0;
    for (int row = 1; row <= 1000; ++row) {
        const double f = FreqTable::Frequency(row);
        const int q = static_cast<int>(RoundHalfEven(11025 / f));
        for (bool avx2 : {false, true}) {
            const std::vector<std::int8_t> table = ReferenceSigns(f, q, avx2);
            ASSERT_EQ(table.size(), static_cast<size_t>(kSignTableLength));
            for (int i = 0; i < kSignTableLength; ++i) {
                const int literal = LiteralSign(f, i);
                // The table is 0 outside q..kCorrelationEnd, so those samples add nothing to a
                // sum, while ReferenceSign gives the plain sign at each index.
                const int expected = i >= q && i <= kCorrelationEnd ? literal : 0;
                // The short circuit raises the count just for a mismatch, and the first five are
                // reported one by one.
                if ((ReferenceSign(f, i) != literal || table[static_cast<size_t>(i)] != expected) &&
                    ++mismatches <= 5)
                    ADD_FAILURE() << "row " << row << ", sample " << i << (avx2 ? " (AVX2)" : " (portable)");
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(SpectrumPatterns, LowRowsUseRunBoundariesAndHighRowsTheSignTables) {
    // Both forms are in use, so the import's byte-for-byte checks cover both.
    const std::vector<FrequencyPattern>& patterns = SpectrumPatterns();
    // The list is indexed by the row number itself, so it needs at least 1001 entries.
    EXPECT_FALSE(patterns[1].useSigns);
    EXPECT_TRUE(patterns[1].signs.empty());
    EXPECT_GT(patterns[1].BoundaryCount(), 0u);
    EXPECT_TRUE(patterns[1000].useSigns);
    EXPECT_EQ(patterns[1000].signs.size(), static_cast<size_t>(kSignTableLength));
    EXPECT_EQ(patterns[1000].BoundaryCount(), 0u);
}

}  // namespace
}  // namespace vorn
