/*
 * Averages curves into 1/3-octave bands and uses those averages to compare one tonal profile with
 * another. MeasureToneDistance takes the bands of both profiles in power and subtracts the
 * target's in dB. It then drops the mean of the Mid's difference, so a plain level difference
 * counts as no tonal distance. The Side is compared only when neither profile is nearly mono.
 */
#include "render/tone_distance.h"

#include <cmath>

#include "eq/match_eq.h"

namespace vorn {
namespace {

constexpr int kLowestBand = -15;  // 31.5 Hz
constexpr int kHighestBand = 12;  // 16 kHz

double MeanOf(const std::vector<double>& values) {
    double sum = 0;
    for (double v : values) sum += v;
    return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

}  // namespace

const std::vector<double>& ThirdOctaveCentres() {
    static const std::vector<double> centres = [] {
        std::vector<double> c;
        for (int k = kLowestBand; k <= kHighestBand; ++k) c.push_back(1000 * std::pow(2.0, k / 3.0));
        return c;
    }();
    return centres;
}

std::vector<double> ThirdOctaveMeans(const std::vector<double>& freqHz, const std::vector<double>& values,
                                     bool power) {
    std::vector<double> means;
    for (double centre : ThirdOctaveCentres()) {
        // Half a band either way: 1000 Hz covers about 891 to 1122 Hz, the upper edge left out so
        // that neighbours do not share a frequency.
        const double low = centre * std::pow(2.0, -1.0 / 6), high = centre * std::pow(2.0, 1.0 / 6);
        double sum = 0;
        int n = 0;
        for (size_t k = 0; k < freqHz.size(); ++k) {
            if (freqHz[k] < low || freqHz[k] >= high) continue;
            sum += power ? ProfilePower(values[k]) : values[k];
            ++n;
        }
        // A band without values gives 0 for gains and the floor for levels; with n at 0 the sum is
        // 0 too, so neither form divides by zero.
        if (!power)
            means.push_back(n > 0 ? sum / n : 0);
        else
            means.push_back(sum > 0 ? 10 * std::log10(sum / n) : kProfileFloorDb);
    }
    return means;
}

std::optional<ToneDistance> MeasureToneDistance(const TonalProfile& profile, const TonalProfile& target) {
    if (!profile.Measured() || !target.Measured() || profile.freqHz.size() != target.freqHz.size())
        return std::nullopt;
    const auto bands = [](const TonalProfile& p, int channel) {
        return ThirdOctaveMeans(p.freqHz, p.powerDb[static_cast<size_t>(channel)], true);
    };
    const std::vector<double> mid = bands(profile, kProfileMid), targetMid = bands(target, kProfileMid);
    std::vector<double> difference(mid.size());
    for (size_t k = 0; k < mid.size(); ++k) difference[k] = mid[k] - targetMid[k];
    const double mean = MeanOf(difference);
    ToneDistance d;
    for (size_t k = 0; k < difference.size(); ++k) {
        const double off = difference[k] - mean;
        d.meanDb += std::fabs(off) / static_cast<double>(difference.size());
        // Compared by size but stored with its sign; on a tie the lower band stays.
        if (std::fabs(off) > std::fabs(d.largestDb)) d.largestDb = off, d.largestHz = ThirdOctaveCentres()[k];
    }
    if (NearlyMono(profile) || NearlyMono(target)) return d;
    const std::vector<double> side = bands(profile, kProfileSide), targetSide = bands(target, kProfileSide);
    double width = 0;
    // No mean is removed here: a gain common to Mid and Side cancels in Side minus Mid, so -10 dB
    // against -12 dB counts as 2.
    for (size_t k = 0; k < mid.size(); ++k)
        width +=
            std::fabs((side[k] - mid[k]) - (targetSide[k] - targetMid[k])) / static_cast<double>(mid.size());
    d.widthDb = width;
    return d;
}

}  // namespace vorn
