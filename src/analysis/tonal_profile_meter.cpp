#include "analysis/tonal_profile_meter.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "audio/real_fft.h"
#include "audio/stereo_runs.h"

namespace vorn {
namespace {

constexpr double kFrameSeconds = 0.75;
constexpr double kClassDb = 0.5;
constexpr double kLowestClassDb = -90;  // also the absolute gate: quieter frames fall in no class
constexpr int kClasses = 200;           // -90 .. +10 dBFS

int FrameSizeFor(double rate) {
    int size = 1024;
    while (size * 1.5 < rate * kFrameSeconds) size *= 2;
    return size;
}

double ClassLevel(int index) {
    return kLowestClassDb + (index + 0.5) * kClassDb;
}

}  // namespace

TonalProfileMeter::TonalProfileMeter(int channels, double rate, double gateDb)
    : channels_(std::clamp(channels, 1, 2)), rate_(rate), gateDb_(gateDb), size_(FrameSizeFor(rate)) {
    window_.resize(static_cast<size_t>(size_));
    for (size_t n = 0; n < window_.size(); ++n) {
        window_[n] = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(n) / size_);
        windowPower_ += window_[n] * window_[n];
    }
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
    fft_ = std::make_unique<RealFft>(size_);
    pending_.reserve(static_cast<size_t>(size_) * 2);
    classCount_.assign(kClasses, 0);
    classSums_.resize(kClasses);
}

TonalProfileMeter::~TonalProfileMeter() = default;

void TonalProfileMeter::AddFrames(const float* interleaved, std::int64_t frames) {
    const auto frameSamples = static_cast<size_t>(size_) * 2;
    for (std::int64_t i = 0; i < frames;) {
        i += AppendStereoRun(pending_, frameSamples, interleaved + i * channels_, channels_, frames - i,
                             [](float left, float right, float* out) {
                                 out[0] = left;
                                 out[1] = right;
                             });
        if (pending_.size() == frameSamples) {
            AnalyseFrame();
            pending_.erase(pending_.begin(),
                           pending_.begin() + static_cast<std::ptrdiff_t>(frameSamples / 2));
        }
    }
    framesAdded_ += frames;
}

void TonalProfileMeter::AddBandPowers(const double* binPower, size_t bins, double* sums) const {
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
        sums[k] += power;
    }
}

void TonalProfileMeter::AnalyseFrame() {
    const auto n = static_cast<size_t>(size_);
    std::vector<double>& left = left_;
    std::vector<double>& right = right_;
    left.resize(n);
    right.resize(n);
    double squares = 0;
    for (size_t i = 0; i < n; ++i) {
        left[i] = pending_[2 * i] * window_[i];
        right[i] = pending_[2 * i + 1] * window_[i];
        squares += left[i] * left[i] + right[i] * right[i];
    }
    ++framesAnalysed_;
    const double levelDb = 10 * std::log10(std::max(squares / (2 * windowPower_), 1e-30));
    if (levelDb < kLowestClassDb) return;
    const int index = std::min(kClasses - 1, static_cast<int>((levelDb - kLowestClassDb) / kClassDb));
    std::vector<std::complex<double>>& l = leftBins_;
    std::vector<std::complex<double>>& r = rightBins_;
    fft_->Forward(left, l);
    fft_->Forward(right, r);
    const double scale = 2 / (windowPower_ * rate_);  // one-sided power density per Hz
    std::vector<double>& sums = classSums_[static_cast<size_t>(index)];
    if (sums.empty()) sums.assign(4 * bands_.size(), 0);
    const size_t bins = l.size();
    std::vector<double>& power = power_;  // Left, Right, Mid, Side, one after the other
    power.resize(4 * bins);
    double* leftPower = power.data() + kProfileLeft * bins;
    double* rightPower = power.data() + kProfileRight * bins;
    double* midPower = power.data() + kProfileMid * bins;
    double* sidePower = power.data() + kProfileSide * bins;
    for (size_t b = 0; b < bins; ++b) {
        leftPower[b] = std::norm(l[b]) * scale;
        rightPower[b] = std::norm(r[b]) * scale;
        midPower[b] = std::norm((l[b] + r[b]) * 0.5) * scale;
        sidePower[b] = std::norm((l[b] - r[b]) * 0.5) * scale;
    }
    for (size_t c = 0; c < 4; ++c)
        AddBandPowers(power.data() + c * bins, bins, sums.data() + c * bands_.size());
    ++classCount_[static_cast<size_t>(index)];
}

TonalProfile TonalProfileMeter::Result() {
    if (framesAnalysed_ == 0 && framesAdded_ > 0) {
        pending_.resize(static_cast<size_t>(size_) * 2, 0.0f);
        AnalyseFrame();
    }
    return Gated();
}

TonalProfile TonalProfileMeter::Gated() const {
    TonalProfile profile;
    double power = 0;
    std::int64_t frames = 0;
    for (int i = 0; i < kClasses; ++i) {
        power +=
            static_cast<double>(classCount_[static_cast<size_t>(i)]) * std::pow(10.0, ClassLevel(i) / 10);
        frames += classCount_[static_cast<size_t>(i)];
    }
    if (frames == 0) return profile;
    const double gate = 10 * std::log10(power / static_cast<double>(frames)) - gateDb_;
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
    profile.seconds = static_cast<double>(kept) * (size_ / 2) / rate_;
    return profile;
}

}  // namespace vorn
