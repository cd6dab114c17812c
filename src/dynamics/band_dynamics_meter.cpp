#include "dynamics/band_dynamics_meter.h"

#include <algorithm>
#include <cmath>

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
    for (std::int64_t f = 0; f < count; ++f) {
        const float* frame = frames + f * channels_;
        const float left = frame[0];
        const float right = channels_ == 2 ? frame[1] : frame[0];
        pending_.push_back(0.5f * (left + right));
        pending_.push_back(0.5f * (left - right));
        if (static_cast<std::int64_t>(pending_.size()) == 2 * splitter_.BlockFrames()) RunBlock();
    }
}

void BandDynamicsMeter::RunBlock() {
    pending_.resize(static_cast<size_t>(2 * splitter_.BlockFrames()), 0.0f);
    splitter_.Process(pending_.data(), bands_);
    pending_.clear();
    const std::int64_t dropped = std::min(skip_, splitter_.BlockFrames());
    skip_ -= dropped;
    Take(bands_, dropped);
}

void BandDynamicsMeter::Take(const std::array<std::vector<float>, kDynamicsBands>& bands,
                             std::int64_t first) {
    for (std::int64_t f = first; f < splitter_.BlockFrames() && framesOut_ < framesIn_; ++f, ++framesOut_) {
        double full = 0;
        for (size_t b = 0; b < kDynamicsBands; ++b) {
            const double mid = bands[b][static_cast<size_t>(2 * f)];
            const double side = bands[b][static_cast<size_t>(2 * f + 1)];
            hopSums_[0][b] += mid * mid;
            hopSums_[1][b] += side * side;
            peaks_[0][b] = std::max(peaks_[0][b], std::abs(mid));
            peaks_[1][b] = std::max(peaks_[1][b], std::abs(side));
            full += mid;
        }
        hopFull_ += full * full;
        if (++inHop_ == hopFrames_) EndHop();
    }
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
