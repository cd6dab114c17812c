#include "analysis/spectrum_patterns.h"

#include <cmath>

#include "analysis/analysis_state.h"
#include "core/freq_table.h"
#include "core/number_text.h"

namespace vorn {

FrequencyPattern MakeFrequencyPattern(double f) {
    FrequencyPattern pattern;
    pattern.quarter = static_cast<int>(RoundHalfEven(11025 / f));
    const int q = pattern.quarter;
    // weight[p] multiplies P[p]; a run start..end of sign s adds s * (P[end + 1] - P[start]).
    std::vector<int> weight(kCorrelationEnd + 2, 0);
    for (int i = q; i <= kCorrelationEnd; ++i) {
        const double t = 32768 * std::sin(((f * 6.283185307179586) / 44100) * i);
        const int s = (t > 0) - (t < 0);
        weight[static_cast<size_t>(i) + 1] += s;
        weight[static_cast<size_t>(i)] -= s;
    }
    for (int p = 0; p <= kCorrelationEnd + 1; ++p) {
        if (weight[static_cast<size_t>(p)] == 0) continue;
        pattern.positions.push_back(p);
        pattern.weights.push_back(static_cast<std::int8_t>(weight[static_cast<size_t>(p)]));
    }
    return pattern;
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
