#pragma once
// The square-wave references of the spectrum analysis, computed once per program run.
//
// At row r (frequency f = FreqTable[r]) the reference is t[b] = 32768 * sin(((f * 6.283185307179586) /
// 44100) * b) for b = 0..7500 and the correlation sums run over i = q..7500 with q = 11025 / f rounded
// half to even. Only the sign s[i] of t matters. The sums I = sum(s[i] * x[i]) and
// Q = sum(s[i] * x[i - q]) are exact integers, so either form below gives the term-by-term result:
// - run boundaries: s is constant over long runs, so with the prefix sums P[j] = x[0] + ... + x[j - 1]
//   of a chunk, I = sum(weight * P[pos]) and Q = sum(weight * P[pos - q]) over the few boundaries;
// - the signs themselves, for high frequencies whose runs are only a few samples long, summed with
//   16-bit multiply-adds.
// Which form a row uses changes only the speed, never the sums.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <thread>
#include <vector>

namespace vorn {

// Length of a sign table: indices 0..7500 rounded up to whole 32-sample blocks (the rest is 0).
inline constexpr int kSignTableLength = 7520;

// The weights a run boundary can carry (s before it minus s after it), in the order of `boundaries`.
inline constexpr std::array<int, 4> kBoundaryWeights = {2, -2, 1, -1};

struct FrequencyPattern {
    int quarter = 0;  // q
    // The prefix-sum indices (>= q) of the run boundaries, grouped by weight: I adds
    // kBoundaryWeights[g] * P[pos] for every pos in boundaries[g]. Filled only when !useSigns.
    std::array<std::vector<std::int32_t>, 4> boundaries;
    // s[i] for i = 0..kSignTableLength - 1, 0 below q and past 7500; filled only when `useSigns`. The
    // table's patterns keep their signs in its block of memory; a pattern made on its own (or one the block
    // has no room for) owns them.
    std::span<const std::int8_t> signs;
    std::shared_ptr<const std::int8_t[]> ownSigns;
    bool useSigns = false;  // the sign form is the cheaper one for this frequency

    // The number of run boundaries held.
    std::size_t BoundaryCount() const {
        return boundaries[0].size() + boundaries[1].size() + boundaries[2].size() + boundaries[3].size();
    }
};

// Rows 1..1000 (entry 0 is empty). Thread-safe; made once per program run, by the threads that need it.
const std::vector<FrequencyPattern>& SpectrumPatterns();

// Makes the SpectrumPatterns table on a thread of its own while the caller goes on (nothing when it
// exists already or no thread can be started); the destructor makes the rows still left together with
// that thread and waits for it. Whoever needs the table while it is being made helps to make it too.
class SpectrumPatternsAhead {
  public:
    SpectrumPatternsAhead();
    ~SpectrumPatternsAhead();
    SpectrumPatternsAhead(const SpectrumPatternsAhead&) = delete;
    SpectrumPatternsAhead& operator=(const SpectrumPatternsAhead&) = delete;

  private:
    std::thread thread_;
};

// The pattern of one frequency (what SpectrumPatterns holds for FreqTable[r]): only the form it uses,
// or both when `bothForms`.
FrequencyPattern MakeFrequencyPattern(double frequency, bool bothForms = false);

// sgn(32768 * sin(((f * 6.283185307179586) / 44100) * i)): the reference's sign, exactly as the sine
// gives it, with the sine itself evaluated only where the angle lies close to a multiple of pi.
int ReferenceSign(double frequency, int i);

// The sign table of a frequency: ReferenceSign for i = q..7500, 0 elsewhere (kSignTableLength entries).
// Evaluates the angle only near the ends of each half period, or per sample where runs are short (with
// vector instructions where the processor has AVX2 and `allowAvx2`).
std::vector<std::int8_t> ReferenceSigns(double frequency, int q, bool allowAvx2 = true);
// The same into `signs` (kSignTableLength entries).
void FillReferenceSigns(double frequency, int q, std::int8_t* signs, bool allowAvx2 = true);

}  // namespace vorn
