#include "eq/match_eq_refinement.h"

#include <algorithm>
#include <cmath>

namespace vorn {
namespace {

// The mix through a curve, as the refinement sees it: the power of each band and of each window, the
// windows' misses against the target (dB, 0 where a band is not usable), and the cost minimised.
struct Through {
    std::vector<double> power, windowPower, miss;
    double cost = 0;
};

double Curvature(const std::vector<double>& gains, size_t k) {
    return k == 0 || k + 1 >= gains.size() ? 0.0 : gains[k - 1] - 2 * gains[k] + gains[k + 1];
}

Through MixThrough(const std::vector<BandWindow>& windows, const std::vector<double>& mixDb,
                   const std::vector<double>& target, const std::vector<bool>& usable,
                   const std::vector<double>& gains) {
    const size_t n = windows.size();
    Through t{std::vector<double>(n), std::vector<double>(n, 0.0), std::vector<double>(n, 0.0), 0};
    for (size_t k = 0; k < n; ++k)
        t.power[k] = mixDb[k] <= kProfileFloorDb ? 0 : std::pow(10.0, (mixDb[k] + gains[k]) / 10);
    for (size_t k = 0; k < n; ++k) {
        for (size_t j = windows[k].first; j < windows[k].end; ++j) t.windowPower[k] += t.power[j];
        const auto count = static_cast<double>(windows[k].end - windows[k].first);
        if (usable[k] && t.windowPower[k] > 0)
            t.miss[k] = target[k] - 10 * std::log10(t.windowPower[k] / count);
        const double c = Curvature(gains, k);
        t.cost += t.miss[k] * t.miss[k] + kRefineCurvatureWeight * c * c;
    }
    return t;
}

// Solves `m` x = `r` in place (`r` becomes x) for a symmetric positive definite `m` whose entries lie
// within `band` of the diagonal, by Cholesky's factoring restricted to the band.
void SolveBanded(std::vector<std::vector<double>>& m, std::vector<double>& r, size_t band) {
    const size_t n = r.size();
    for (size_t i = 0; i < n; ++i) {
        const size_t from = i > band ? i - band : 0;
        for (size_t j = from; j <= i; ++j) {
            double sum = m[i][j];
            for (size_t k = std::max(from, j > band ? j - band : 0); k < j; ++k) sum -= m[i][k] * m[j][k];
            m[i][j] = i == j ? std::sqrt(std::max(sum, 1e-12)) : sum / m[j][j];
        }
    }
    for (size_t i = 0; i < n; ++i) {
        for (size_t k = i > band ? i - band : 0; k < i; ++k) r[i] -= m[i][k] * r[k];
        r[i] /= m[i][i];
    }
    for (size_t i = n; i-- > 0;) {
        for (size_t k = i + 1; k < std::min(n, i + band + 1); ++k) r[i] -= m[k][i] * r[k];
        r[i] /= m[i][i];
    }
}

// The change of the curve that minimises the cost of the model linear in dB at `gains`: the windows'
// misses through the bands' shares of their power, plus the curvature; bands not usable stay.
std::vector<double> GaussNewtonStep(const std::vector<BandWindow>& windows, const std::vector<bool>& usable,
                                    const std::vector<double>& gains, const Through& t) {
    const size_t n = windows.size();
    size_t band = 2;
    for (const BandWindow& w : windows) band = std::max(band, w.end - w.first - 1);
    std::vector<std::vector<double>> m(n, std::vector<double>(n, 0.0));
    std::vector<double> r(n, 0.0);
    for (size_t k = 0; k < n; ++k) {
        if (!usable[k] || t.windowPower[k] <= 0) continue;
        for (size_t j = windows[k].first; j < windows[k].end; ++j) {
            const double share = t.power[j] / t.windowPower[k];
            r[j] += share * t.miss[k];
            for (size_t l = windows[k].first; l < windows[k].end; ++l)
                m[j][l] += share * t.power[l] / t.windowPower[k];
        }
    }
    constexpr double kSecondDifference[3] = {1, -2, 1};
    for (size_t j = 1; j + 1 < n; ++j) {
        const double c = Curvature(gains, j);
        for (size_t p = 0; p < 3; ++p) {
            r[j - 1 + p] -= kRefineCurvatureWeight * kSecondDifference[p] * c;
            for (size_t q = 0; q < 3; ++q)
                m[j - 1 + p][j - 1 + q] +=
                    kRefineCurvatureWeight * kSecondDifference[p] * kSecondDifference[q];
        }
    }
    for (size_t j = 0; j < n; ++j) {
        if (usable[j]) {
            m[j][j] += 1e-9;
            continue;
        }
        for (size_t l = j > band ? j - band : 0; l < std::min(n, j + band + 1); ++l) m[j][l] = m[l][j] = 0;
        m[j][j] = 1, r[j] = 0;
    }
    SolveBanded(m, r, band);
    return r;
}

}  // namespace

void RefineGains(const std::vector<BandWindow>& windows, const std::vector<double>& mixDb,
                 const std::vector<double>& target, const std::vector<bool>& usable, double limit,
                 std::vector<double>& gains) {
    Through now = MixThrough(windows, mixDb, target, usable, gains);
    std::vector<double> highest(gains.size()), trial(gains.size());
    for (size_t j = 0; j < gains.size(); ++j) highest[j] = std::min(limit, gains[j] + kRefineMostRaiseDb);
    for (int round = 0; round < kRefineRounds; ++round) {
        const std::vector<double> step = GaussNewtonStep(windows, usable, gains, now);
        // The model is linear in dB only near the curve it was made at: the step is halved until it
        // lowers the cost, and the rounds end when none does.
        bool lowered = false;
        for (double share = 1; share > 0.1 && !lowered; share /= 2) {
            for (size_t j = 0; j < gains.size(); ++j)
                trial[j] = usable[j] ? std::clamp(gains[j] + share * step[j], -limit, highest[j]) : gains[j];
            HoldFlat(trial, usable);
            Through next = MixThrough(windows, mixDb, target, usable, trial);
            lowered = next.cost < now.cost;
            if (lowered) now = std::move(next);
        }
        if (!lowered) return;
        gains.swap(trial);
    }
}

}  // namespace vorn
