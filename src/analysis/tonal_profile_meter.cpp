#include "analysis/tonal_profile_meter.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "audio/block_spectra.h"
#include "audio/stereo_runs.h"
#include "dynamics/band_split.h"

namespace vorn {
namespace {

constexpr double kClassDb = 0.5;
constexpr double kLowestClassDb = -90;  // also the absolute gate: quieter windows fall in no class
constexpr int kClasses = 200;           // -90 .. +10 dBFS

double ClassLevel(int index) {
    return kLowestClassDb + (index + 0.5) * kClassDb;
}

// The periodic Hann window w[n] = 0.5 - 0.5 cos(2 pi n / N) applied to the spectrum X of a window: W[k] =
// 0.5 X[k] - 0.25 (X[k - 1] + X[k + 1]), the bins beyond either end mirrored (X[-k] = conj X[k]).
void HannOfSpectrum(const std::complex<float>* x, size_t bins, std::complex<float>* out) {
    const auto at = [&](std::ptrdiff_t k) {
        if (k < 0) return std::conj(x[-k]);
        if (k >= static_cast<std::ptrdiff_t>(bins))
            return std::conj(x[2 * (bins - 1) - static_cast<size_t>(k)]);
        return x[k];
    };
    out[0] = 0.5f * x[0] - 0.25f * (at(-1) + at(1));
    for (size_t k = 1; k + 1 < bins; ++k) out[k] = 0.5f * x[k] - 0.25f * (x[k - 1] + x[k + 1]);
    const auto last = static_cast<std::ptrdiff_t>(bins - 1);
    out[bins - 1] = 0.5f * x[bins - 1] - 0.25f * (at(last - 1) + at(last + 1));
}

}  // namespace

TonalProfileMeter::TonalProfileMeter(int channels, double rate, double gateDb)
    : channels_(std::clamp(channels, 1, 2)), rate_(rate), gateDb_(gateDb) {
    const auto taps = static_cast<size_t>(BandSplitTaps(rate));
    size_ = ConvolverFftSize(taps);
    hop_ = size_ - static_cast<std::int64_t>(taps) + 1;
    const double binHz = rate / size_;
    const size_t bins = static_cast<size_t>(size_ / 2 + 1);
    const double halfBand = std::pow(2.0, 0.5 / kProfileBandsPerOctave);
    for (double centre : ProfileBandCentres()) {
        Band band;
        band.position = centre / binHz;
        band.firstBin = std::min(bins, static_cast<size_t>(std::ceil(centre / halfBand / binHz)));
        band.endBin = std::min(bins, static_cast<size_t>(std::ceil(centre * halfBand / binHz)));
        bands_.push_back(band);
    }
    classCount_.assign(kClasses, 0);
    classSums_.resize(kClasses);
}

TonalProfileMeter::~TonalProfileMeter() = default;

void TonalProfileMeter::AddFrames(const float* interleaved, std::int64_t frames) {
    if (!spectra_) {
        spectra_ = std::make_unique<BlockSpectra>(2, size_, hop_);
        pending_.reserve(static_cast<size_t>(2 * hop_));
    }
    const auto hopSamples = static_cast<size_t>(2 * hop_);
    for (std::int64_t i = 0; i < frames;) {
        i += AppendStereoRun(pending_, hopSamples, interleaved + i * channels_, channels_, frames - i,
                             [](float left, float right, float* out) {
                                 out[0] = 0.5f * (left + right);
                                 out[1] = 0.5f * (left - right);
                             });
        if (pending_.size() == hopSamples) {
            spectra_->Add(pending_.data());
            AddSpectra(spectra_->Spectrum(0), spectra_->Spectrum(1), hop_);
            pending_.clear();
        }
    }
}

void TonalProfileMeter::AddSpectra(const std::complex<float>* mid, const std::complex<float>* side,
                                   std::int64_t newFrames) {
    if (newFrames > 0) AnalyseWindow(mid, side);
}

void TonalProfileMeter::AddBandPowers(const float* binPower, double scale, double* sums) const {
    const size_t bins = static_cast<size_t>(size_ / 2 + 1);
    for (size_t k = 0; k < bands_.size(); ++k) {
        const Band& band = bands_[k];
        double power = 0;
        if (band.endBin > band.firstBin) {
            for (size_t b = band.firstBin; b < band.endBin; ++b) power += binPower[b];
            power /= static_cast<double>(band.endBin - band.firstBin);
        } else {
            const size_t lo = std::min(static_cast<size_t>(band.position), bins - 2);
            const double t = std::clamp(band.position - static_cast<double>(lo), 0.0, 1.0);
            power = (1 - t) * binPower[lo] + t * binPower[lo + 1];
        }
        sums[k] += power * scale;
    }
}

void TonalProfileMeter::AnalyseWindow(const std::complex<float>* mid, const std::complex<float>* side) {
    const auto bins = static_cast<size_t>(size_ / 2 + 1);
    midWindowed_.resize(bins);
    sideWindowed_.resize(bins);
    HannOfSpectrum(mid, bins, midWindowed_.data());
    HannOfSpectrum(side, bins, sideWindowed_.data());
    power_.resize(4 * bins);
    float* leftPower = power_.data() + kProfileLeft * bins;
    float* rightPower = power_.data() + kProfileRight * bins;
    float* midPower = power_.data() + kProfileMid * bins;
    float* sidePower = power_.data() + kProfileSide * bins;
    const std::complex<float>* m = midWindowed_.data();
    const std::complex<float>* s = sideWindowed_.data();
    for (size_t b = 0; b < bins; ++b) {
        midPower[b] = std::norm(m[b]);
        sidePower[b] = std::norm(s[b]);
        leftPower[b] = std::norm(m[b] + s[b]);
        rightPower[b] = std::norm(m[b] - s[b]);
    }
    // The window's mean square over Left and Right, Mid and Side's by Parseval: every bin but the two ends
    // stands for itself and its mirror.
    double twoSided = 0;
    for (size_t b = 1; b + 1 < bins; ++b) twoSided += static_cast<double>(midPower[b]) + sidePower[b];
    twoSided = 2 * twoSided + midPower[0] + sidePower[0] + midPower[bins - 1] + sidePower[bins - 1];
    const double windowPower = 3.0 * size_ / 8;  // the sum of the squared window
    const double meanSquare = twoSided / size_ / windowPower;
    const double levelDb = 10 * std::log10(std::max(meanSquare, 1e-30));
    if (levelDb < kLowestClassDb) return;
    const int index = std::min(kClasses - 1, static_cast<int>((levelDb - kLowestClassDb) / kClassDb));
    std::vector<double>& sums = classSums_[static_cast<size_t>(index)];
    if (sums.empty()) sums.assign(4 * bands_.size(), 0);
    const double scale = 2 / (windowPower * rate_);  // one-sided power density per Hz
    for (size_t c = 0; c < 4; ++c)
        AddBandPowers(power_.data() + c * bins, scale, sums.data() + c * bands_.size());
    ++classCount_[static_cast<size_t>(index)];
}

void TonalProfileMeter::Append(const TonalProfileMeter& later) {
    for (size_t c = 0; c < classCount_.size(); ++c) {
        classCount_[c] += later.classCount_[c];
        const std::vector<double>& theirs = later.classSums_[c];
        if (theirs.empty()) continue;
        std::vector<double>& sums = classSums_[c];
        if (sums.empty()) sums.assign(theirs.size(), 0);
        for (size_t k = 0; k < sums.size(); ++k) sums[k] += theirs[k];
    }
}

TonalProfile TonalProfileMeter::Result() {
    if (spectra_ && !pending_.empty()) {
        const auto audio = static_cast<std::int64_t>(pending_.size() / 2);
        pending_.resize(static_cast<size_t>(2 * hop_), 0.0f);
        spectra_->Add(pending_.data());
        AddSpectra(spectra_->Spectrum(0), spectra_->Spectrum(1), audio);
        pending_.clear();
    }
    return Gated();
}

TonalProfile TonalProfileMeter::Gated() const {
    TonalProfile profile;
    double power = 0;
    std::int64_t windows = 0;
    for (int i = 0; i < kClasses; ++i) {
        power +=
            static_cast<double>(classCount_[static_cast<size_t>(i)]) * std::pow(10.0, ClassLevel(i) / 10);
        windows += classCount_[static_cast<size_t>(i)];
    }
    if (windows == 0) return profile;
    const double gate = 10 * std::log10(power / static_cast<double>(windows)) - gateDb_;
    std::vector<double> sums(4 * bands_.size(), 0);
    std::int64_t kept = 0;
    for (int i = 0; i < kClasses; ++i) {
        const auto c = static_cast<size_t>(i);
        if (classCount_[c] == 0 || ClassLevel(i) < gate) continue;
        for (size_t k = 0; k < sums.size(); ++k) sums[k] += classSums_[c][k];
        kept += classCount_[c];
    }
    profile.freqHz = ProfileBandCentres();
    for (size_t c = 0; c < 4; ++c) {
        profile.powerDb[c].resize(bands_.size());
        for (size_t k = 0; k < bands_.size(); ++k) {
            const double mean = sums[c * bands_.size() + k] / static_cast<double>(kept);
            profile.powerDb[c][k] =
                mean > 0 ? std::max(kProfileFloorDb, 10 * std::log10(mean)) : kProfileFloorDb;
        }
    }
    profile.seconds = static_cast<double>(kept * hop_) / rate_;
    return profile;
}

}  // namespace vorn
