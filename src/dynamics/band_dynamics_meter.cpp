#include "dynamics/band_dynamics_meter.h"

#include <algorithm>
#include <cmath>

#include "audio/stereo_runs.h"

namespace vorn {
namespace {

constexpr int kHopsPerWindow = 4;

double Decibels(double meanSquare) {
    return meanSquare > 0 ? std::max(kDynamicsFloorDb, 10 * std::log10(meanSquare)) : kDynamicsFloorDb;
}

// The nearest-rank percentile of sorted levels.
double Percentile(const std::vector<double>& sorted, double part) {
    const auto last = static_cast<double>(sorted.size() - 1);
    return sorted[static_cast<size_t>(std::lround(part * last))];
}

BandLevels LevelsOf(std::vector<double> levels, double peak) {
    BandLevels figures;
    std::sort(levels.begin(), levels.end());
    figures.p10 = Percentile(levels, 0.10);
    figures.p50 = Percentile(levels, 0.50);
    figures.p90 = Percentile(levels, 0.90);
    figures.p95 = Percentile(levels, 0.95);
    double power = 0;
    for (double level : levels) power += std::pow(10.0, level / 10);
    const double meanDb = Decibels(power / static_cast<double>(levels.size()));
    figures.peakToRmsDb = peak > 0 ? 20 * std::log10(peak) - meanDb : 0;
    return figures;
}

}  // namespace

BandDynamicsMeter::BandDynamicsMeter(int channels, double rate)
    : channels_(channels),
      splitter_(2, rate, kDynamicsCrossoversHz),
      skip_(splitter_.Latency()),
      hopFrames_(std::max<std::int64_t>(1, std::lround(kDynamicsHopSeconds * rate))) {
    pending_.reserve(static_cast<size_t>(2 * splitter_.BlockFrames()));
}

BandDynamicsMeter::~BandDynamicsMeter() = default;

void BandDynamicsMeter::AddFrames(const float* frames, std::int64_t count) {
    // Counted first: a block completed inside this call is made of these frames, and Take measures output
    // frames only up to the count of frames in.
    framesIn_ += count;
    const auto blockSamples = static_cast<size_t>(2 * splitter_.BlockFrames());
    for (std::int64_t f = 0; f < count;) {
        f += AppendStereoRun(pending_, blockSamples, frames + f * channels_, channels_, count - f,
                             [](float left, float right, float* out) {
                                 out[0] = 0.5f * (left + right);
                                 out[1] = 0.5f * (left - right);
                             });
        if (pending_.size() == blockSamples) RunBlock();
    }
}

void BandDynamicsMeter::RunBlock() {
    pending_.resize(static_cast<size_t>(2 * splitter_.BlockFrames()), 0.0f);
    splitter_.Process(pending_.data(), bands_);
    pending_.clear();
    const std::int64_t dropped = std::min(skip_, splitter_.BlockFrames());
    skip_ -= dropped;
    Take(bands_, dropped, splitter_.BlockFrames());
}

void BandDynamicsMeter::AddBands(const std::array<std::vector<float>, kDynamicsBands>& midSide,
                                 std::int64_t count) {
    const std::int64_t dropped = std::min(skipBands_, count);
    skipBands_ -= dropped;
    const std::int64_t taken = std::min(keepBands_, count - dropped);
    keepBands_ -= taken;
    framesIn_ += taken;
    Take(midSide, dropped, dropped + taken);
}

void BandDynamicsMeter::Take(const std::array<std::vector<float>, kDynamicsBands>& bands, std::int64_t first,
                             std::int64_t end) {
    const std::int64_t last = std::min(end, first + (framesIn_ - framesOut_));
    for (std::int64_t from = first; from < last;) {
        const std::int64_t to = std::min(last, from + (hopFrames_ - inHop_));
        TakeSpan(bands, from, to);
        inHop_ += to - from;
        framesOut_ += to - from;
        from = to;
        if (inHop_ == hopFrames_) EndHop();
    }
}

// Frames [from, to) of the block, all inside one hop: each band's sums of squares and peaks, band by band
// (the sums in frame order), and the full signal's square sum from the bands added in band order.
void BandDynamicsMeter::TakeSpan(const std::array<std::vector<float>, kDynamicsBands>& bands,
                                 std::int64_t from, std::int64_t to) {
    const auto count = static_cast<size_t>(to - from);
    full_.assign(count, 0.0);
    for (size_t b = 0; b < kDynamicsBands; ++b) {
        const float* x = bands[b].data() + 2 * from;
        double midSum = hopSums_[0][b], sideSum = hopSums_[1][b];
        float midPeak = static_cast<float>(peaks_[0][b]), sidePeak = static_cast<float>(peaks_[1][b]);
        for (size_t i = 0; i < count; ++i) {
            const double mid = x[2 * i];
            const double side = x[2 * i + 1];
            midSum += mid * mid;
            sideSum += side * side;
            midPeak = std::max(midPeak, std::abs(x[2 * i]));
            sidePeak = std::max(sidePeak, std::abs(x[2 * i + 1]));
            full_[i] += mid;
        }
        hopSums_[0][b] = midSum;
        hopSums_[1][b] = sideSum;
        peaks_[0][b] = midPeak;
        peaks_[1][b] = sidePeak;
    }
    for (double full : full_) hopFull_ += full * full;
}

void BandDynamicsMeter::EndHop() {
    lastHops_.push_back(hopSums_);
    lastFull_.push_back(hopFull_);
    hopSums_ = {};
    hopFull_ = 0;
    inHop_ = 0;
    if (lastHops_.size() > kHopsPerWindow) {
        lastHops_.erase(lastHops_.begin());
        lastFull_.erase(lastFull_.begin());
    }
    if (lastHops_.size() < kHopsPerWindow) return;
    const double frames = static_cast<double>(kHopsPerWindow * hopFrames_);
    Window window{};
    double full = 0;
    for (double sum : lastFull_) full += sum;
    window.fullDb = Decibels(full / frames);
    for (size_t b = 0; b < kDynamicsBands; ++b) {
        double mid = 0, side = 0;
        for (const auto& hop : lastHops_) {
            mid += hop[0][b];
            side += hop[1][b];
        }
        window.midDb[b] = Decibels(mid / frames);
        window.sideDb[b] = Decibels(side / frames);
    }
    windows_.push_back(window);
}

void BandDynamicsMeter::Append(const BandDynamicsMeter& later) {
    windows_.insert(windows_.end(), later.windows_.begin(), later.windows_.end());
    for (size_t c = 0; c < 2; ++c)
        for (size_t b = 0; b < kDynamicsBands; ++b) peaks_[c][b] = std::max(peaks_[c][b], later.peaks_[c][b]);
}

BandDynamics BandDynamicsMeter::Finish() {
    // The last frames are still in the split's filters: silence pushes them out.
    while (framesOut_ < framesIn_) {
        pending_.resize(static_cast<size_t>(2 * splitter_.BlockFrames()), 0.0f);
        RunBlock();
    }
    BandDynamics figures;
    double power = 0;
    size_t loud = 0;
    for (const Window& w : windows_)
        if (w.fullDb > kDynamicsAbsoluteGateDb) {
            power += std::pow(10.0, w.fullDb / 10);
            ++loud;
        }
    if (loud == 0) return figures;
    const double gate = std::max(kDynamicsAbsoluteGateDb,
                                 Decibels(power / static_cast<double>(loud)) + kDynamicsRelativeGateDb);
    std::array<std::vector<double>, kDynamicsBands> mid, side;
    for (const Window& w : windows_) {
        if (w.fullDb <= gate) continue;
        for (size_t b = 0; b < kDynamicsBands; ++b) {
            mid[b].push_back(w.midDb[b]);
            side[b].push_back(w.sideDb[b]);
        }
    }
    if (mid[0].empty()) return figures;
    for (size_t b = 0; b < kDynamicsBands; ++b) {
        figures.mid[b] = LevelsOf(mid[b], peaks_[0][b]);
        figures.side[b] = LevelsOf(side[b], peaks_[1][b]);
    }
    figures.measured = true;
    return figures;
}

}  // namespace vorn
