#pragma once
// Measures the band dynamics (band_dynamics.h) of a stream of frames, shaped like the loudness meter: a
// state object, AddFrames, then Finish. Memory: the split's filters and one record of levels per 100 ms.

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "dynamics/band_dynamics.h"
#include "dynamics/band_split.h"

namespace vorn {

class BandDynamicsMeter {
  public:
    // A window is made of this many hops, and one ends at every hop.
    static constexpr std::int64_t kHopsPerWindow = 4;

    // `channels` 1 (Mid only) or 2 (Left, Right).
    BandDynamicsMeter(int channels, double rate);
    ~BandDynamicsMeter();
    BandDynamicsMeter(const BandDynamicsMeter&) = delete;
    BandDynamicsMeter& operator=(const BandDynamicsMeter&) = delete;

    // Adds `frames` interleaved frames (samples in -1 .. 1).
    void AddFrames(const float* frames, std::int64_t count);
    // After each block AddFrames or Finish splits, `take` gets the split's input spectra (Mid, then Side)
    // and how many of the block's new frames are audio (the rest is the silence that flushes the filters).
    // The tonal profile of an import is measured so, without transforms of its own.
    using SpectraTaker = std::function<void(const BlockSpectra& spectra, std::int64_t audioFrames)>;
    void TakeSpectra(SpectraTaker take) { takeSpectra_ = std::move(take); }
    // Adds `count` frames already split into the four bands (Mid and Side interleaved in each), as a
    // compressor stage hands them on; not to be mixed with AddFrames.
    void AddBands(const std::array<std::vector<float>, kDynamicsBands>& midSide, std::int64_t count);
    // Leaves out the first `skip` frames (of AddBands, or of the split's output for AddFrames) and then
    // measures at most `keep`, so that meters of the parts of a stream measure the windows one meter of
    // the whole stream would. Frames beyond those only feed the split's filters. Set before any frame.
    void Limit(std::int64_t skip, std::int64_t keep) {
        skip_ += skip;
        skipFrames_ = skip;
        keepFrames_ = keep;
    }
    std::int64_t HopFrames() const { return hopFrames_; }
    // The first frame at or after `frame` where a hop of a measure from the stream's first frame begins.
    std::int64_t HopAtOrAfter(std::int64_t frame) const {
        return (frame + hopFrames_ - 1) / hopFrames_ * hopFrames_;
    }
    // Pushes the frames still in the split's filters out with silence (Finish does it too).
    void EndInput();
    // Takes the windows and peaks `later` measured (of audio that follows this meter's) as if they had been
    // added here; a whole window of each side stays whole (none is made across the seam).
    void Append(const BandDynamicsMeter& later);
    // The figures of everything added; measured is false when no window passed the gates.
    BandDynamics Finish();

  private:
    struct Window {
        double fullDb;
        std::array<double, kDynamicsBands> midDb, sideDb;
    };
    void RunBlock();
    void Take(const std::array<std::vector<float>, kDynamicsBands>& bands, std::int64_t first,
              std::int64_t end);
    void TakeSpan(const std::array<std::vector<float>, kDynamicsBands>& bands, std::int64_t from,
                  std::int64_t to);
    void EndHop();

    int channels_;
    BandSplitter splitter_;
    std::vector<float> pending_;  // Mid, Side frames waiting for a whole block
    std::array<std::vector<float>, kDynamicsBands>
        bands_;  // the split of the last block, kept between blocks
    std::int64_t framesIn_ = 0;
    std::int64_t framesOut_ = 0;  // band frames taken (after the split's latency)
    std::int64_t skip_;           // band frames still to drop: the split's latency
    std::int64_t hopFrames_;
    std::int64_t inHop_ = 0;
    std::array<std::array<double, kDynamicsBands>, 2> hopSums_{};
    double hopFull_ = 0;
    std::vector<std::array<std::array<double, kDynamicsBands>, 2>> lastHops_;
    std::vector<double> lastFull_;
    std::array<std::array<double, kDynamicsBands>, 2> peaks_{};
    std::vector<Window> windows_;
    std::int64_t skipFrames_ = 0;
    std::int64_t keepFrames_ = std::numeric_limits<std::int64_t>::max();
    // The frames added that are to be measured: past the ones left out, up to the ones kept.
    std::int64_t Measurable() const {
        return std::clamp<std::int64_t>(framesIn_ - skipFrames_, 0, keepFrames_);
    }
    std::vector<double> full_;  // the bands' sum of each frame of a span, kept between spans
    SpectraTaker takeSpectra_;
};

}  // namespace vorn
