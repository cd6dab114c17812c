/*
 * Measures a long-term band spectrum without keeping the audio. AddFrames collects Mid and Side
 * until a hop is full; the spectra then go through AddSpectra to AnalyseWindow, which adds the
 * window's band powers to a class chosen by its level. The gate depends on the mean level of all
 * windows, so the sums stay apart by class until Gated can decide which classes count. Append
 * merges the classes of two meters. Result first pads and analyses a partial hop, so it belongs
 * after the last AddFrames.
 */
#include "analysis/tonal_profile_meter.h"

#include <algorithm>
#include <array>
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

// The middle of a class stands for all its windows: class 0 starts at -90 dB and counts as -89.75.
double ClassLevel(int index) {
    return kLowestClassDb + (index + 0.5) * kClassDb;
}

// The periodic Hann window w[n] = 0.5 - 0.5 cos(2 pi n / N) applied to the spectrum X of a window: W[k] =
// 0.5 X[k] - 0.25 (X[k - 1] + X[k + 1]), the bins beyond either end mirrored (X[-k] = conj X[k]). The real
// and imaginary parts go to arrays of their own, so the loops over bins run on plain floats.
void HannOfSpectrum(const std::complex<float>* spectrum, size_t bins, float* re, float* im) {
    const float* x = reinterpret_cast<const float*>(spectrum);  // re, im, re, im, ...
    for (size_t k = 1; k + 1 < bins; ++k) {
        re[k] = 0.5f * x[2 * k] - 0.25f * (x[2 * k - 2] + x[2 * k + 2]);
        im[k] = 0.5f * x[2 * k + 1] - 0.25f * (x[2 * k - 1] + x[2 * k + 3]);
    }
    // At either end the neighbour outside is the conjugate of the one inside: their imaginary parts cancel.
    const size_t last = bins - 1;
    // The two real neighbours are equal and add up, which turns 0.25 into 0.5. There must be at
    // least two bins.
    re[0] = 0.5f * x[0] - 0.5f * x[2];
    im[0] = 0.5f * x[1];
    re[last] = 0.5f * x[2 * last] - 0.5f * x[2 * last - 2];
    im[last] = 0.5f * x[2 * last + 1];
}

// The sum of values[from .. to), in eight lanes.
double SumOf(const float* values, size_t from, size_t to) {
    constexpr size_t kLanes = 8;
    // Independent lanes suit vector instructions; a single running float sum would fix the order
    // of the additions. Values left over after the last full group of eight are added one by one.
    std::array<float, kLanes> lanes{};
    size_t i = from;
    for (; i + kLanes <= to; i += kLanes)
        for (size_t lane = 0; lane < kLanes; ++lane) lanes[lane] += values[i + lane];
    double sum = 0;
    for (float lane : lanes) sum += lane;
    for (; i < to; ++i) sum += values[i];
    return sum;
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
        // A band holds the bins from firstBin up to but not including endBin, and can hold none.
        // With bins 3 Hz apart, the 20 Hz band reaches from 6.57 to 6.76 bins, and both ends round
        // up to 7.
        band.firstBin = std::min(bins, static_cast<size_t>(std::ceil(centre / halfBand / binHz)));
        band.endBin = std::min(bins, static_cast<size_t>(std::ceil(centre * halfBand / binHz)));
        bands_.push_back(band);
    }
    classCount_.assign(kClasses, 0);
    // A class gets its band sums only when its first window arrives, so unused levels cost almost
    // nothing.
    classSums_.resize(kClasses);
}

TonalProfileMeter::~TonalProfileMeter() = default;

void TonalProfileMeter::AddFrames(const float* interleaved, std::int64_t frames) {
    // leaveOut_ counts the frames still to be skipped at the start, and may be used up over
    // several calls.
    const std::int64_t left = std::min(leaveOut_, frames);
    leaveOut_ -= left;
    interleaved += left * channels_;
    frames -= left;
    if (!spectra_) {
        spectra_ = std::make_unique<BlockSpectra>(2, size_, hop_);
        pending_.reserve(static_cast<size_t>(2 * hop_));
    }
    const auto hopSamples = static_cast<size_t>(2 * hop_);
    for (std::int64_t i = 0; i < frames;) {
        i += AppendStereoRun(pending_, hopSamples, interleaved + i * channels_, channels_, frames - i,
                             MidSidePair);
        // A partial hop stays in pending_ for the next call, so the way the audio is cut into
        // calls does not matter.
        if (pending_.size() == hopSamples) {
            spectra_->Add(pending_.data());
            AddSpectra(spectra_->Spectrum(0), spectra_->Spectrum(1), hop_);
            pending_.clear();
        }
    }
}

void TonalProfileMeter::AddSpectra(const std::complex<float>* mid, const std::complex<float>* side,
                                   std::int64_t newFrames) {
    // The count only tells whether the window holds new audio; it is no weight, so a padded last
    // window counts like a full one.
    if (newFrames > 0) AnalyseWindow(mid, side);
}

void TonalProfileMeter::AddBandPowers(const float* binPower, double scale, double* sums) const {
    const size_t bins = static_cast<size_t>(size_ / 2 + 1);
    for (size_t k = 0; k < bands_.size(); ++k) {
        const Band& band = bands_[k];
        double power = 0;
        if (band.endBin > band.firstBin) {
            power = SumOf(binPower, band.firstBin, band.endBin) /
                    static_cast<double>(band.endBin - band.firstBin);
        } else {
            // A band without bins is interpolated between its two neighbours: position 6.67 takes
            // a third of bin 6 and two thirds of bin 7. Above half the sample rate the clamps lead
            // to the last bin.
            const size_t lo = std::min(static_cast<size_t>(band.position), bins - 2);
            const double t = std::clamp(band.position - static_cast<double>(lo), 0.0, 1.0);
            power = (1 - t) * binPower[lo] + t * binPower[lo + 1];
        }
        sums[k] += power * scale;
    }
}

// Each window's bin powers of Mid and Side and their cross term Re(M conj S) give all four channels:
// |L|^2 = |M|^2 + |S|^2 + 2 Re(M conj S) and |R|^2 = |M|^2 + |S|^2 - 2 Re(M conj S), summed by band.
void TonalProfileMeter::AnalyseWindow(const std::complex<float>* mid, const std::complex<float>* side) {
    const auto bins = static_cast<size_t>(size_ / 2 + 1);
    scratch_.resize(7 * bins);
    float* midRe = scratch_.data();
    float* midIm = midRe + bins;
    float* sideRe = midIm + bins;
    float* sideIm = sideRe + bins;
    float* midPower = sideIm + bins;
    float* sidePower = midPower + bins;
    float* cross = sidePower + bins;
    HannOfSpectrum(mid, bins, midRe, midIm);
    HannOfSpectrum(side, bins, sideRe, sideIm);
    for (size_t b = 0; b < bins; ++b) {
        midPower[b] = midRe[b] * midRe[b] + midIm[b] * midIm[b];
        sidePower[b] = sideRe[b] * sideRe[b] + sideIm[b] * sideIm[b];
        cross[b] = midRe[b] * sideRe[b] + midIm[b] * sideIm[b];
    }
    // The window's mean square over Left and Right, Mid and Side's by Parseval: every bin but the two ends
    // stands for itself and its mirror.
    const double ends =
        static_cast<double>(midPower[0]) + sidePower[0] + midPower[bins - 1] + sidePower[bins - 1];
    // (L^2 + R^2) / 2 equals M^2 + S^2, so adding the Mid and Side powers already gives the mean
    // over Left and Right. Doubling counts the two end bins twice, hence the subtraction.
    const double twoSided = 2 * (SumOf(midPower, 0, bins) + SumOf(sidePower, 0, bins)) - ends;
    const double windowPower = 3.0 * size_ / 8;  // the sum of the squared window
    const double meanSquare = twoSided / size_ / windowPower;
    const double levelDb = 10 * std::log10(std::max(meanSquare, 1e-30));
    // This must come before the index, which would be negative for a quieter window. Such a window
    // enters neither the sums nor the count.
    if (levelDb < kLowestClassDb) return;
    // A level of -20.3 dB gives 69.7 / 0.5 = 139.4, so class 139 with its middle at -20.25.
    // Anything louder than the top class is put into it.
    const int index = std::min(kClasses - 1, static_cast<int>((levelDb - kLowestClassDb) / kClassDb));
    std::vector<double>& sums = classSums_[static_cast<size_t>(index)];
    if (sums.empty()) sums.assign(4 * bands_.size(), 0);
    const double scale = 2 / (windowPower * rate_);  // one-sided power density per Hz
    const size_t count = bands_.size();
    bandMid_.assign(count, 0.0);
    bandSide_.assign(count, 0.0);
    bandCross_.assign(count, 0.0);
    AddBandPowers(midPower, scale, bandMid_.data());
    AddBandPowers(sidePower, scale, bandSide_.data());
    AddBandPowers(cross, scale, bandCross_.data());
    for (size_t k = 0; k < count; ++k) {
        sums[kProfileMid * count + k] += bandMid_[k];
        sums[kProfileSide * count + k] += bandSide_[k];
        // With one channel silent the terms cancel, and rounding can leave a tiny negative power;
        // the limit keeps it out of the sums.
        sums[kProfileLeft * count + k] += std::max(0.0, bandMid_[k] + bandSide_[k] + 2 * bandCross_[k]);
        sums[kProfileRight * count + k] += std::max(0.0, bandMid_[k] + bandSide_[k] - 2 * bandCross_[k]);
    }
    ++classCount_[static_cast<size_t>(index)];
}

// Adding counts and sums gives what one meter would hold for both sets of windows, apart from
// rounding. Both meters need the same rate, so that their bands match. Frames still waiting in the
// other meter's pending_ are not carried over.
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
        // The number of real frames has to be read before the zeros are added.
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
    // With three windows at -20.25 dB, one at -60.25 and gateDb_ = 20, the mean is about -21.5 and
    // the gate -41.5, so the quiet window drops out.
    const double gate = 10 * std::log10(power / static_cast<double>(windows)) - gateDb_;
    std::vector<double> sums(4 * bands_.size(), 0);
    std::int64_t kept = 0;
    for (int i = 0; i < kClasses; ++i) {
        const auto c = static_cast<size_t>(i);
        // A class is kept or dropped as a whole by its middle. The loudest class in use is never
        // below the mean, so a positive gateDb_ leaves kept above zero for the division below. A
        // class with a count also has its sums, as both are filled together.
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
    // Each window stands for one hop of new audio, so overlapping frames are not counted twice.
    profile.seconds = static_cast<double>(kept * hop_) / rate_;
    return profile;
}

}  // namespace vorn
