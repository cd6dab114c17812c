#pragma once
// A four-band split of interleaved float frames (1 or 2 channels) by linear-phase FIR low-passes at three
// crossover frequencies, all of one length and centred on one tap: band 0 is the lowest low-pass, bands 1
// and 2 the differences of neighbouring low-passes, band 3 the delayed input minus the highest low-pass.
// The four bands therefore add up to the input delayed by Latency() frames, whatever the filters are
// (to the rounding of single-precision sums). Memory: a few arrays of the filter's length per channel.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "dynamics/band_dynamics.h"

namespace vorn {

class BlockSpectra;
class FftConvolver;

class BandSplitter {
  public:
    // `crossoversHz` rising, each below rate / 2. The filters span about 0.19 s at any rate (8191 taps at
    // 44.1 kHz): the lowest crossover's transition is about 30 Hz wide.
    BandSplitter(int channels, double rate, const std::array<double, 3>& crossoversHz);
    ~BandSplitter();
    BandSplitter(const BandSplitter&) = delete;
    BandSplitter& operator=(const BandSplitter&) = delete;

    std::int64_t BlockFrames() const { return block_; }
    int Channels() const { return channels_; }
    int Latency() const { return latency_; }

    // Splits BlockFrames() frames of `in` into the four bands (each BlockFrames() interleaved frames,
    // delayed by Latency() frames; resized as needed).
    void Process(const float* in, std::array<std::vector<float>, kDynamicsBands>& bands);
    // The spectra of the input windows the last Process transformed (framed as block_spectra.h says).
    const BlockSpectra& InputSpectra() const;
    // From now on a stereo split filters Right on a thread of its own while the caller's filters Left.
    void UseTwoThreads();

  private:
    int channels_;
    int latency_;
    std::int64_t block_;
    std::unique_ptr<FftConvolver> lowPasses_;  // the three low-passes as one bank
    std::array<std::vector<float>, 3> low_;    // the low-passes' output of the block
    std::vector<float> delay_;                 // the last Latency() input frames, then the block
};

// The windowed-sinc low-pass (Blackman window) of `taps` taps (odd) at `cutoffHz`, unity gain at 0 Hz.
std::vector<double> LowPassTaps(double cutoffHz, double rate, int taps);

// The filters' length for a sample rate (odd).
int BandSplitTaps(double rate);

}  // namespace vorn
