#include "analysis/spectrum_patterns.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "analysis/analysis_state.h"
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

}  // namespace

int ReferenceSign(double f, int i) {
    const double halfPeriods = HalfPeriods(f, i);
    if (!NearMultipleOfPi(halfPeriods)) return HalfPeriodSign(halfPeriods);
    const double t = 32768 * std::sin(((f * 6.283185307179586) / 44100) * i);
    return (t > 0) - (t < 0);
}

std::vector<std::int8_t> ReferenceSigns(double f, int q) {
    std::vector<std::int8_t> signs(kSignTableLength, 0);
    const double perSample = HalfPeriods(f, 1);
    const int first = std::max(q, 0);
    if (perSample > 0.25) {
        // Short runs: one look per sample.
        for (int i = first; i <= kCorrelationEnd; ++i) {
            const double here = HalfPeriods(f, i);
            signs[static_cast<size_t>(i)] =
                static_cast<std::int8_t>(NearMultipleOfPi(here) ? ReferenceSign(f, i) : HalfPeriodSign(here));
        }
        return signs;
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
        std::fill(signs.begin() + i, signs.begin() + last + 1, sign);
        i = last + 1;
    }
    return signs;
}

FrequencyPattern MakeFrequencyPattern(double f, bool bothForms) {
    FrequencyPattern pattern;
    pattern.quarter = static_cast<int>(RoundHalfEven(11025 / f));
    const int q = pattern.quarter;
    std::vector<std::int8_t> signs = ReferenceSigns(f, q);
    // A run start..end of sign s adds s * (P[end + 1] - P[start]): P[p] gets s[p - 1] - s[p], with the
    // table's zeros below q and past 7500 standing for the ends.
    const std::int8_t* sign = signs.data();
    const int first = std::max(q, 1);
    std::size_t boundaries = q == 0 && sign[0] != 0;
    ForEachSignChange(sign, first, kCorrelationEnd + 1, [&](int) { ++boundaries; });
    pattern.useSigns = SignFormIsCheaper(boundaries, q);
    if (!pattern.useSigns || bothForms) {
        if (q == 0 && sign[0] != 0) pattern.boundaries[sign[0] > 0 ? 3 : 2].push_back(0);
        ForEachSignChange(sign, first, kCorrelationEnd + 1, [&](int p) {
            const int weight = sign[p - 1] - sign[p];
            const size_t group = weight == 2    ? 0
                                 : weight == -2 ? 1
                                 : weight == 1  ? 2
                                                : 3;  // kBoundaryWeights
            pattern.boundaries[group].push_back(p);
        });
    }
    if (pattern.useSigns || bothForms) pattern.signs = std::move(signs);
    return pattern;
}

SpectrumPatternsAhead::SpectrumPatternsAhead() {
    try {
        thread_ = std::thread([] { SpectrumPatterns(); });
    } catch (const std::system_error&) {
        // Made on first use instead.
    }
}

SpectrumPatternsAhead::~SpectrumPatternsAhead() {
    if (thread_.joinable()) thread_.join();
}

const std::vector<FrequencyPattern>& SpectrumPatterns() {
    static const std::vector<FrequencyPattern> patterns = [] {
        std::vector<FrequencyPattern> table(1001);
        const auto makeRows = [&table](int first) {
            for (int r = first; r <= 1000; r += 2)
                table[static_cast<size_t>(r)] = MakeFrequencyPattern(FreqTable::Frequency(r));
        };
        // Two threads, each taking every other row.
        std::thread helper;
        try {
            helper = std::thread(makeRows, 2);
        } catch (const std::system_error&) {
            makeRows(2);
        }
        makeRows(1);
        if (helper.joinable()) helper.join();
        return table;
    }();
    return patterns;
}

}  // namespace vorn
