#include "analysis/spectrum_patterns.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <system_error>

#include "analysis/analysis_state.h"
#include "analysis/pattern_memory.h"
#include "analysis/sample_kernels.h"
#include "core/freq_table.h"
#include "core/number_text.h"

namespace vorn {
namespace {

constexpr double kInversePi = 0.3183098861837907;

// Measured costs in nanoseconds of one run boundary of the prefix-sum form (two scattered reads, two
// additions) and of one 16-sample block of the sign form (four vector multiply-adds, rows taken in
// pairs); a row takes the cheaper form, which puts the border near 1.4 kHz.
constexpr double kBoundaryCost = 0.8;
constexpr double kBlockCost = 0.8;

bool SignFormIsCheaper(size_t boundaries, int q) {
    const int blocks = (kSignTableLength - (q & ~31)) / 16;
    return static_cast<double>(boundaries) * kBoundaryCost > blocks * kBlockCost;
}

// angle / pi for sample i, with the angle exactly as the reference's sine gets it. angle / pi is known
// here to far better than 1e-9 (the angle stays below 3e4), so away from whole numbers the half period
// it falls in gives the sine's sign; near one the sine itself decides.
double HalfPeriods(double f, int i) {
    return (((f * 6.283185307179586) / 44100) * i) * kInversePi;
}

// halfPeriods is never negative (f > 0, i >= 0), so truncation is the floor.
bool NearMultipleOfPi(double halfPeriods) {
    const double fraction = halfPeriods - static_cast<double>(static_cast<std::int64_t>(halfPeriods));
    return !(fraction > 1e-9 && fraction < 1 - 1e-9);
}

int HalfPeriodSign(double halfPeriods) {
    return (static_cast<std::int64_t>(halfPeriods) & 1) == 0 ? 1 : -1;
}

// Calls change(p) for every p in first..last where sign[p - 1] != sign[p], in order, passing over eight
// equal signs at a time (runs are long below a few kHz).
template <typename Change>
void ForEachSignChange(const std::int8_t* sign, int first, int last, Change change) {
    int p = first;
    while (p <= last) {
        if (p + 7 <= last) {
            std::uint64_t before, here;
            std::memcpy(&before, sign + p - 1, 8);
            std::memcpy(&here, sign + p, 8);
            if (before == here) {
                p += 8;
                continue;
            }
        }
        if (sign[p - 1] != sign[p]) change(p);
        ++p;
    }
}

int PlainCountSignChanges(const std::int8_t* sign, int first, int last) {
    int count = 0;
    for (int p = first; p <= last; ++p) count += sign[p - 1] != sign[p] ? 1 : 0;
    return count;
}

#ifdef VORN_HAS_AVX2_KERNEL
__attribute__((target("avx2"))) int Avx2CountSignChanges(const std::int8_t* sign, int first, int last) {
    int count = 0;
    int p = first;
    for (; p + 31 <= last; p += 32) {
        const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sign + p - 1));
        const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sign + p));
        const auto same = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(before, here)));
        count += 32 - __builtin_popcount(same);
    }
    return count + PlainCountSignChanges(sign, p, last);
}
#endif

// The number of p in first..last (first >= 1) where sign[p - 1] != sign[p].
int CountSignChanges(const std::int8_t* sign, int first, int last) {
#ifdef VORN_HAS_AVX2_KERNEL
    if (ProcessorHasAvx2()) return Avx2CountSignChanges(sign, first, last);
#endif
    return PlainCountSignChanges(sign, first, last);
}

}  // namespace

int ReferenceSign(double f, int i) {
    const double halfPeriods = HalfPeriods(f, i);
    if (!NearMultipleOfPi(halfPeriods)) return HalfPeriodSign(halfPeriods);
    const double t = 32768 * std::sin(((f * 6.283185307179586) / 44100) * i);
    return (t > 0) - (t < 0);
}

namespace {

void PlainSampleSigns(double f, int from, int to, std::int8_t* signs) {
    for (int i = from; i <= to; ++i) {
        const double here = HalfPeriods(f, i);
        signs[static_cast<size_t>(i)] =
            static_cast<std::int8_t>(NearMultipleOfPi(here) ? ReferenceSign(f, i) : HalfPeriodSign(here));
    }
}

#ifdef VORN_HAS_AVX2_KERNEL
// PlainSampleSigns four samples at a time, with the same two roundings of the angle per sample; a group
// with a sample near a multiple of pi is left to the plain loop.
__attribute__((target("avx2"))) void Avx2SampleSigns(double f, int from, int to, std::int8_t* signs) {
    const __m256d perSample = _mm256_set1_pd((f * 6.283185307179586) / 44100);
    const __m256d inversePi = _mm256_set1_pd(kInversePi);
    const __m256d low = _mm256_set1_pd(1e-9);
    const __m256d high = _mm256_set1_pd(1 - 1e-9);
    const __m256d four = _mm256_set1_pd(4);
    const __m128i one = _mm_set1_epi32(1);
    __m256d index = _mm256_setr_pd(from, from + 1, from + 2, from + 3);
    int i = from;
    for (; i + 3 <= to; i += 4, index = _mm256_add_pd(index, four)) {
        const __m256d halfPeriods = _mm256_mul_pd(_mm256_mul_pd(perSample, index), inversePi);
        const __m256d whole = _mm256_round_pd(halfPeriods, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
        const __m256d fraction = _mm256_sub_pd(halfPeriods, whole);
        const __m256d inside = _mm256_and_pd(_mm256_cmp_pd(fraction, low, _CMP_GT_OQ),
                                             _mm256_cmp_pd(fraction, high, _CMP_LT_OQ));
        if (_mm256_movemask_pd(inside) != 0xF) {
            PlainSampleSigns(f, i, i + 3, signs);
            continue;
        }
        // 1 for an even half period, -1 for an odd one (halfPeriods stays far below 2^31).
        const __m128i parity = _mm_and_si128(_mm256_cvttpd_epi32(whole), one);
        const __m128i sign = _mm_sub_epi32(one, _mm_add_epi32(parity, parity));
        const __m128i bytes = _mm_packs_epi16(_mm_packs_epi32(sign, sign), _mm_setzero_si128());
        const std::int32_t four8 = _mm_cvtsi128_si32(bytes);
        std::memcpy(signs + i, &four8, 4);
    }
    PlainSampleSigns(f, i, to, signs);
}
#endif

// Every sample's sign from first to last (for short runs, where one look per sample is cheapest).
void SampleSigns(double f, int from, int to, std::int8_t* signs, bool avx2) {
#ifdef VORN_HAS_AVX2_KERNEL
    if (avx2) {
        Avx2SampleSigns(f, from, to, signs);
        return;
    }
#endif
    (void)avx2;
    PlainSampleSigns(f, from, to, signs);
}

}  // namespace

void FillReferenceSigns(double f, int q, std::int8_t* signs, bool allowAvx2) {
    std::fill(signs, signs + kSignTableLength, 0);
    const double perSample = HalfPeriods(f, 1);
    const int first = std::max(q, 0);
    // Runs shorter than this many samples are cheaper to fill one sample at a time.
    const bool avx2 = allowAvx2 && ProcessorHasAvx2();
    const double shortRun = avx2 ? 32 : 4;
    if (perSample * shortRun > 1) {
        SampleSigns(f, first, kCorrelationEnd, signs, avx2);
        return;
    }
    for (int i = first; i <= kCorrelationEnd;) {
        const double here = HalfPeriods(f, i);
        if (NearMultipleOfPi(here) || perSample <= 0) {
            signs[static_cast<size_t>(i)] = static_cast<std::int8_t>(ReferenceSign(f, i));
            ++i;
            continue;
        }
        // The angle rises with i, so every sample up to the last one seen well inside this half period
        // has the same sign.
        const double whole = std::floor(here);
        int last = std::clamp(static_cast<int>((whole + 1) / perSample), i, kCorrelationEnd);
        while (last > i &&
               (std::floor(HalfPeriods(f, last)) != whole || NearMultipleOfPi(HalfPeriods(f, last))))
            --last;
        const auto sign = static_cast<std::int8_t>(HalfPeriodSign(here));
        std::fill(signs + i, signs + last + 1, sign);
        i = last + 1;
    }
}

std::vector<std::int8_t> ReferenceSigns(double f, int q, bool allowAvx2) {
    std::vector<std::int8_t> signs(kSignTableLength);
    FillReferenceSigns(f, q, signs.data(), allowAvx2);
    return signs;
}

namespace {

// The pattern of frequency f with its sign table worked out in `scratch` (kSignTableLength entries). A
// kept sign table goes to `block` when it has room, otherwise to memory the pattern owns.
FrequencyPattern MakePattern(double f, bool bothForms, std::int8_t* scratch, PatternMemory* block) {
    FrequencyPattern pattern;
    pattern.quarter = static_cast<int>(RoundHalfEven(11025 / f));
    const int q = pattern.quarter;
    FillReferenceSigns(f, q, scratch);
    // A run start..end of sign s adds s * (P[end + 1] - P[start]): P[p] gets s[p - 1] - s[p], with the
    // table's zeros below q and past 7500 standing for the ends.
    const std::int8_t* sign = scratch;
    const int first = std::max(q, 1);
    const bool startsAtZero = q == 0 && sign[0] != 0;
    const int changes = CountSignChanges(sign, first, kCorrelationEnd + 1) + (startsAtZero ? 1 : 0);
    pattern.useSigns = SignFormIsCheaper(static_cast<size_t>(changes), q);
    if (!pattern.useSigns || bothForms) {
        const auto group = [](int weight) -> size_t {
            return weight == 2 ? 0 : weight == -2 ? 1 : weight == 1 ? 2 : 3;  // kBoundaryWeights
        };
        std::array<std::size_t, 4> counts{};
        if (startsAtZero) ++counts[group(-sign[0])];
        ForEachSignChange(sign, first, kCorrelationEnd + 1,
                          [&](int p) { ++counts[group(sign[p - 1] - sign[p])]; });
        for (size_t g = 0; g < counts.size(); ++g) pattern.boundaries[g].reserve(counts[g]);
        if (startsAtZero) pattern.boundaries[group(-sign[0])].push_back(0);
        ForEachSignChange(sign, first, kCorrelationEnd + 1,
                          [&](int p) { pattern.boundaries[group(sign[p - 1] - sign[p])].push_back(p); });
    }
    if (pattern.useSigns || bothForms) {
        auto* kept = static_cast<std::int8_t*>(block ? block->Take(kSignTableLength) : nullptr);
        if (!kept) {
            std::shared_ptr<std::int8_t[]> own = std::make_shared<std::int8_t[]>(kSignTableLength);
            kept = own.get();
            pattern.ownSigns = std::move(own);
        }
        std::copy(sign, sign + kSignTableLength, kept);
        pattern.signs = std::span<const std::int8_t>(kept, kSignTableLength);
    }
    return pattern;
}

}  // namespace

FrequencyPattern MakeFrequencyPattern(double f, bool bothForms) {
    std::vector<std::int8_t> scratch(kSignTableLength);
    return MakePattern(f, bothForms, scratch.data(), nullptr);
}

namespace {

// The table being made: any thread that needs it (or is asked to make it ahead) takes the next row not yet
// taken, so the rows left when someone has to wait are shared out instead of waited for.
class PatternTable {
  public:
    static PatternTable& Instance() {
        static PatternTable table;  // the same for every import of a program run
        return table;
    }

    void Help() {
        if (next_.load() > kRows) return;
        std::vector<std::int8_t> scratch(kSignTableLength);
        for (int row = next_.fetch_add(1); row <= kRows; row = next_.fetch_add(1)) {
            rows_[static_cast<size_t>(row)] =
                MakePattern(FreqTable::Frequency(row), false, scratch.data(), &memory_);
            if (finished_.fetch_add(1) + 1 == kRows) {
                const std::lock_guard<std::mutex> lock(mutex_);
                complete_.notify_all();
            }
        }
    }

    const std::vector<FrequencyPattern>& Rows() {
        if (finished_.load() == kRows) return rows_;
        Help();
        std::unique_lock<std::mutex> lock(mutex_);
        complete_.wait(lock, [this] { return finished_.load() == kRows; });
        return rows_;
    }

  private:
    static constexpr int kRows = 1000;
    // Room for every row's sign table; only the pages the sign rows fill are ever touched.
    PatternMemory memory_{static_cast<std::size_t>(kRows) * kSignTableLength};
    std::vector<FrequencyPattern> rows_ = std::vector<FrequencyPattern>(kRows + 1);
    std::atomic<int> next_{1};      // the next row to make
    std::atomic<int> finished_{0};  // rows made
    std::mutex mutex_;
    std::condition_variable complete_;
};

}  // namespace

SpectrumPatternsAhead::SpectrumPatternsAhead() {
    try {
        thread_ = std::thread([] { PatternTable::Instance().Help(); });
    } catch (const std::system_error&) {
        // Made on first use instead.
    }
}

// The rows still waiting are made by this thread and the helper together.
SpectrumPatternsAhead::~SpectrumPatternsAhead() {
    PatternTable::Instance().Help();
    if (thread_.joinable()) thread_.join();
}

const std::vector<FrequencyPattern>& SpectrumPatterns() {
    return PatternTable::Instance().Rows();
}

}  // namespace vorn
