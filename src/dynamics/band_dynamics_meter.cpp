/*
 * Measures the levels of four bands of Mid and Side over time and condenses them into percentiles.
 * AddFrames collects Mid/Side blocks for the splitter, while AddBands takes bands that are already
 * split; both lead to Take, which cuts the output at hop borders, and EndHop forms sliding windows
 * from the hop sums. Finish flushes the splitter, gates the windows by their full-band level and
 * reads the percentiles. Frame counters carried across calls keep the splitter's latency and the
 * final padding out of the figures.
 */
#include "dynamics/band_dynamics_meter.h"

#include <algorithm>
#include <cmath>

#include "audio/stereo_runs.h"

namespace vorn {
namespace {

double Decibels(double meanSquare) {
    return meanSquare > 0 ? std::max(kDynamicsFloorDb, 10 * std::log10(meanSquare)) : kDynamicsFloorDb;
}

// The nearest-rank percentile of sorted levels.
double Percentile(const std::vector<double>& sorted, double part) {
    // `sorted` must not be empty, or size() - 1 wraps around. With 21 levels the 10th percentile
    // is index 2 and the 95th is index 19.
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
    // The mean is formed in power, not in dB, and then set against the peak: a peak of 0.5 is
    // -6.02 dB, so a mean of -15 gives 8.98. A band whose peak is 0 gets 0, which avoids the
    // logarithm of 0.
    for (double level : levels) power += std::pow(10.0, level / 10);
    const double meanDb = Decibels(power / static_cast<double>(levels.size()));
    figures.peakToRmsDb = peak > 0 ? 20 * std::log10(peak) - meanDb : 0;
    return figures;
}

}  // namespace

// The splitter gets 2 channels whatever `channels` is, as it is fed Mid and Side pairs. A hop is
// at least 1 frame; at 0, the loop in Take would never advance.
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
                             MidSidePair);
        if (pending_.size() == blockSamples) RunBlock();
    }
}

void BandDynamicsMeter::RunBlock() {
    // Counted before the padding below, so the receiver of the spectra learns how many frames of
    // the block are audio rather than added silence.
    const auto audio = static_cast<std::int64_t>(pending_.size() / 2);
    pending_.resize(static_cast<size_t>(2 * splitter_.BlockFrames()), 0.0f);
    splitter_.Process(pending_.data(), bands_);
    if (takeSpectra_) takeSpectra_(splitter_.InputSpectra(), audio);
    pending_.clear();
    const std::int64_t dropped = std::min(skip_, splitter_.BlockFrames());
    skip_ -= dropped;
    Take(bands_, dropped, splitter_.BlockFrames());
}

void BandDynamicsMeter::AddBands(const std::array<std::vector<float>, kDynamicsBands>& midSide,
                                 std::int64_t count) {
    // The first skipFrames_ frames of the stream are left out, and framesIn_ must still be the old
    // count here: with 100 to skip, 64 already in and 64 arriving, 36 are dropped.
    const std::int64_t dropped = std::clamp<std::int64_t>(skipFrames_ - framesIn_, 0, count);
    framesIn_ += count;
    Take(midSide, dropped, count);
}

void BandDynamicsMeter::Take(const std::array<std::vector<float>, kDynamicsBands>& bands, std::int64_t first,
                             std::int64_t end) {
    const std::int64_t last = std::min(end, first + (Measurable() - framesOut_));
    for (std::int64_t from = first; from < last;) {
        const std::int64_t to = std::min(last, from + (hopFrames_ - inHop_));
        TakeSpan(bands, from, to);
        inHop_ += to - from;
        framesOut_ += to - from;
        from = to;
        if (inHop_ == hopFrames_) EndHop();
    }
}

// Frames [from, to) of the block, all inside one hop: each band's sums of squares and peaks, band by band,
// and the full signal's square sum from the bands added in band order. The sums run in four lanes over the
// interleaved samples (Mid, Side, Mid, Side), added together at the end of the span, so that the lanes
// run side by side.
void BandDynamicsMeter::TakeSpan(const std::array<std::vector<float>, kDynamicsBands>& bands,
                                 std::int64_t from, std::int64_t to) {
    constexpr size_t kLanes = 4;
    const auto count = static_cast<size_t>(to - from);
    full_.assign(count, 0.0);
    for (size_t b = 0; b < kDynamicsBands; ++b) {
        const float* x = bands[b].data() + 2 * from;
        std::array<double, kLanes> sums{};
        std::array<float, kLanes> peaks{};
        const size_t samples = 2 * count;
        size_t k = 0;
        for (; k + kLanes <= samples; k += kLanes)
            for (size_t lane = 0; lane < kLanes; ++lane) {
                sums[lane] += static_cast<double>(x[k + lane]) * x[k + lane];
                peaks[lane] = std::max(peaks[lane], std::abs(x[k + lane]));
            }
        // With an odd count one frame is left over; k is even at its Mid sample, so k % 2 keeps
        // Mid and Side apart.
        for (; k < samples; ++k) {
            sums[k % 2] += static_cast<double>(x[k]) * x[k];
            peaks[k % 2] = std::max(peaks[k % 2], std::abs(x[k]));
        }
        // Only the Mid samples are added. The sum has to be rebuilt before squaring, since the
        // bands' separate powers leave out their cross terms.
        for (size_t i = 0; i < count; ++i) full_[i] += x[2 * i];
        hopSums_[0][b] += sums[0] + sums[2];
        hopSums_[1][b] += sums[1] + sums[3];
        peaks_[0][b] = std::max<double>(peaks_[0][b], std::max(peaks[0], peaks[2]));
        peaks_[1][b] = std::max<double>(peaks_[1][b], std::max(peaks[1], peaks[3]));
    }
    std::array<double, kLanes> fullSums{};
    size_t i = 0;
    for (; i + kLanes <= count; i += kLanes)
        for (size_t lane = 0; lane < kLanes; ++lane) fullSums[lane] += full_[i + lane] * full_[i + lane];
    for (; i < count; ++i) fullSums[0] += full_[i] * full_[i];
    hopFull_ += (fullSums[0] + fullSums[1]) + (fullSums[2] + fullSums[3]);
}

void BandDynamicsMeter::EndHop() {
    lastHops_.push_back(hopSums_);
    lastFull_.push_back(hopFull_);
    hopSums_ = {};
    hopFull_ = 0;
    inHop_ = 0;
    // Only the newest kHopsPerWindow hops stay, so once that many are in, each further hop gives
    // one overlapping window. A hop left unfinished at the end gives none.
    if (static_cast<std::int64_t>(lastHops_.size()) > kHopsPerWindow) {
        lastHops_.erase(lastHops_.begin());
        lastFull_.erase(lastFull_.begin());
    }
    if (static_cast<std::int64_t>(lastHops_.size()) < kHopsPerWindow) return;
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

// Joins finished windows and peaks only; hop sums still open in either meter are not merged. The
// order of the windows does not matter to Finish, as the levels are sorted there.
void BandDynamicsMeter::Append(const BandDynamicsMeter& later) {
    windows_.insert(windows_.end(), later.windows_.begin(), later.windows_.end());
    for (size_t c = 0; c < 2; ++c)
        for (size_t b = 0; b < kDynamicsBands; ++b) peaks_[c][b] = std::max(peaks_[c][b], later.peaks_[c][b]);
}

void BandDynamicsMeter::EndInput() {
    // The last frames are still in the split's filters: silence pushes them out.
    while (framesOut_ < Measurable()) RunBlock();
}

BandDynamics BandDynamicsMeter::Finish() {
    EndInput();
    BandDynamics figures;
    double power = 0;
    size_t loud = 0;
    for (const Window& w : windows_)
        if (w.fullDb > kDynamicsAbsoluteGateDb) {
            power += std::pow(10.0, w.fullDb / 10);
            ++loud;
        }
    if (loud == 0) return figures;
    // The relative gate follows the mean: a mean of -18 dB puts it at -38, so a window at -45 is
    // left out. At a mean of -60 the absolute gate of -70 wins over -80.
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
    // LevelsOf needs at least one level for its percentiles and its mean.
    if (mid[0].empty()) return figures;
    for (size_t b = 0; b < kDynamicsBands; ++b) {
        figures.mid[b] = LevelsOf(mid[b], peaks_[0][b]);
        figures.side[b] = LevelsOf(side[b], peaks_[1][b]);
    }
    figures.measured = true;
    return figures;
}

}  // namespace vorn
