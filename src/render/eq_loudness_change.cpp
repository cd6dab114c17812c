#include "render/eq_loudness_change.h"

#include <cmath>

namespace vorn {
namespace {

// The K-weighting's power gain at `hz`: its high shelf (+4 dB above about 1.7 kHz) and its high-pass
// (second order near 38 Hz), as analog prototypes.
double KWeightPower(double hz) {
    const double shelf = 1 + (std::pow(10.0, 0.4) - 1) * (hz * hz) / (hz * hz + 1681.97 * 1681.97);
    const double f0 = 38.135, q = 0.5003;
    const double x = hz * hz;
    const double highPass = x * x / ((f0 * f0 - x) * (f0 * f0 - x) + x * f0 * f0 / (q * q));
    return shelf * highPass;
}

}  // namespace

double EqLoudnessChangeDb(const TonalProfile& mix, const MatchEq& eq) {
    const std::vector<double>& f = mix.freqHz;
    if (!mix.Measured() || eq.freqHz.size() != f.size() || eq.midDb.size() != f.size() ||
        eq.sideDb.size() != f.size())
        return 0;
    double before = 0, after = 0;
    for (size_t k = 0; k < f.size(); ++k) {
        const double weight = f[k] * KWeightPower(f[k]);  // the bands are equally wide in octaves
        const double mid = ProfilePower(mix.powerDb[kProfileMid][k]),
                     side = ProfilePower(mix.powerDb[kProfileSide][k]);
        before += weight * (mid + side);
        after += weight * (mid * ProfilePower(eq.midDb[k]) + side * ProfilePower(eq.sideDb[k]));
    }
    return before > 0 && after > 0 ? 10 * std::log10(after / before) : 0;
}

}  // namespace vorn
