/*
 * Turns the EQ Final columns of the spectrum table into plain vectors and reads gains between
 * their points. EqFinalAtAmount does the checks and scales the gains in dB; GainAt then relies on
 * the rising, positive frequencies it guarantees.
 */
#include "eq/eq_final_curve.h"

#include <algorithm>
#include <cmath>

#include "core/workspace.h"
#include "eq/eq_amount.h"

namespace vorn {

std::vector<double> EqCurve::Mono() const {
    std::vector<double> mono(left.size());
    for (size_t i = 0; i < mono.size(); ++i) mono[i] = (left[i] + right[i]) / 2;
    return mono;
}

std::optional<EqCurve> EqFinalAtAmount(Workspace& ws) {
    if (!IsLoaded(ws, "Chart7label", "EQ Final not Loaded")) return std::nullopt;
    const double factor = AmountFactor(ws);
    const SpectrumTable& t = ws.spectrum;
    EqCurve curve;
    for (int row = 1; row <= 1000; ++row) {
        const double f = t.Value(row, kFrequency, kEQF);
        // Rows must rise: a damaged or empty table gives no curve rather than a wrong one.
        if (!std::isfinite(f) || f <= 0 || (!curve.freqHz.empty() && f <= curve.freqHz.back()))
            return std::nullopt;
        curve.freqHz.push_back(f);
        curve.left.push_back(t.Value(row, kLeft, kEQF) * factor);
        curve.right.push_back(t.Value(row, kRight, kEQF) * factor);
    }
    return curve;
}

double GainAt(const std::vector<double>& freqs, const std::vector<double>& gainsDb, double freqHz) {
    if (freqHz <= freqs.front()) return gainsDb.front();
    if (freqHz >= freqs.back()) return gainsDb.back();
    // The two returns above leave only frequencies strictly inside the curve, so upper is neither
    // the first element nor the end, and both lo and hi are valid.
    const auto upper = std::upper_bound(freqs.begin(), freqs.end(), freqHz);
    const size_t hi = static_cast<size_t>(upper - freqs.begin());
    const size_t lo = hi - 1;
    // The fraction is a ratio of octaves: 200 Hz between rows at 100 and 400 Hz gives ln 2 / ln 4
    // = 0.5, so gains of 0 and 6 dB yield 3 dB.
    const double t = std::log(freqHz / freqs[lo]) / std::log(freqs[hi] / freqs[lo]);
    return gainsDb[lo] + t * (gainsDb[hi] - gainsDb[lo]);
}

}  // namespace vorn
