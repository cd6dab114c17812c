#include "analysis/spectrum_patterns.h"

#include <cmath>
#include <cstdint>
#include <system_error>

#include "analysis/analysis_state.h"
#include "core/freq_table.h"
#include "core/number_text.h"

namespace vorn {
namespace {

constexpr double kInversePi = 0.3183098861837907;

// Measured costs in nanoseconds of one run boundary of the prefix-sum form (two scattered reads, two
// additions) and of one 16-sample block of the sign form (four vector multiply-adds); a row takes the
// cheaper form, which puts the border near 1.7 kHz.
constexpr double kBoundaryCost = 0.8;
constexpr double kBlockCost = 1.0;

bool SignFormIsCheaper(size_t boundaries, int q) {
    const int blocks = (kSignTableLength - (q & ~31)) / 16;
    return static_cast<double>(boundaries) * kBoundaryCost > blocks * kBlockCost;
}

}  // namespace

int ReferenceSign(double f, int i) {
    const double angle = ((f * 6.283185307179586) / 44100) * i;
    // angle / pi is known here to far better than 1e-9 (angle stays below 3e4), so away from whole
    // multiples of pi the half-period it falls in gives the sign; near one the sine itself decides.
    const double halfPeriods = angle * kInversePi;
    const double whole = std::floor(halfPeriods);
    const double fraction = halfPeriods - whole;
    if (fraction > 1e-9 && fraction < 1 - 1e-9) return (static_cast<std::int64_t>(whole) & 1) == 0 ? 1 : -1;
    const double t = 32768 * std::sin(angle);
    return (t > 0) - (t < 0);
}

FrequencyPattern MakeFrequencyPattern(double f) {
    FrequencyPattern pattern;
    pattern.quarter = static_cast<int>(RoundHalfEven(11025 / f));
    const int q = pattern.quarter;
    std::vector<std::int8_t> signs(kSignTableLength, 0);
    // weight[p] multiplies P[p]; a run start..end of sign s adds s * (P[end + 1] - P[start]).
    std::vector<int> weight(kCorrelationEnd + 2, 0);
    for (int i = q; i <= kCorrelationEnd; ++i) {
        const int s = ReferenceSign(f, i);
        signs[static_cast<size_t>(i)] = static_cast<std::int8_t>(s);
        weight[static_cast<size_t>(i) + 1] += s;
        weight[static_cast<size_t>(i)] -= s;
    }
    for (int p = 0; p <= kCorrelationEnd + 1; ++p) {
        for (size_t g = 0; g < kBoundaryWeights.size(); ++g)
            if (weight[static_cast<size_t>(p)] == kBoundaryWeights[g]) pattern.boundaries[g].push_back(p);
    }
    pattern.useSigns = SignFormIsCheaper(pattern.BoundaryCount(), q);
    if (pattern.useSigns) pattern.signs = std::move(signs);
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
        for (int r = 1; r <= 1000; ++r)
            table[static_cast<size_t>(r)] = MakeFrequencyPattern(FreqTable::Frequency(r));
        return table;
    }();
    return patterns;
}

}  // namespace vorn
