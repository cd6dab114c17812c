#pragma once
// FIR filters run by FFT convolution (overlap-save, FFTW single precision) over interleaved float frames.
// Blocks of exactly BlockFrames() frames go in and as many come out: y[n] = sum over k of h[k] * x[n - k],
// the input before the first block taken as silence. A linear-phase filter centred on tap c delays the
// signal by c frames; the caller removes that delay.
//
// Two shapes: one impulse response per channel and one output, or a bank of impulse responses that every
// channel runs, one output per response. A bank transforms each block of a channel forward once, whatever
// the number of responses, so three low-passes of one input cost four transforms instead of six; each
// output is exactly what a convolver of that response alone gives. The input's spectra (block_spectra.h) stay
// readable after each block. Memory: a few arrays of 4 x taps floats per channel and response, whatever the
// length of the audio.

#include <cstdint>
#include <memory>
#include <vector>

namespace vorn {

class BlockSpectra;
class BlockWorker;

class FftConvolver {
  public:
    // `filters`: one impulse response per channel (1 or 2), all of the same length (1 or more taps).
    explicit FftConvolver(const std::vector<std::vector<double>>& filters);
    // `channels` (1 or 2) each run every response of `bank` (all of the same length).
    FftConvolver(int channels, const std::vector<std::vector<double>>& bank);
    ~FftConvolver();
    FftConvolver(const FftConvolver&) = delete;
    FftConvolver& operator=(const FftConvolver&) = delete;

    std::int64_t BlockFrames() const { return block_; }
    int Channels() const { return static_cast<int>(channels_.size()); }
    int Outputs() const { return outputs_; }
    // The spectra of the input windows the last Process transformed (before any response was applied); a
    // convolver of one channel or more.
    const BlockSpectra& InputSpectra() const { return *spectra_; }

    // Filters BlockFrames() frames of `in` into `out` (both interleaved; they may not overlap). One output.
    void Process(const float* in, float* out);
    // Filters BlockFrames() frames of `in` into outs[0 .. Outputs() - 1], each BlockFrames() interleaved
    // frames (none may overlap `in`).
    void Process(const float* in, float* const* outs);

    // From now on a convolver of two channels filters the second on a thread of its own while the calling
    // thread filters the first: the same numbers, for a caller with a core to spare.
    void UseTwoThreads();

  private:
    struct Channel;
    struct Plans;
    void Build(const std::vector<std::vector<std::vector<double>>>& perChannel);
    // Channel `c` of `in` through every response: into its place in `outs`, or into spare_ when none.
    void FilterChannel(const float* in, int c, float* const* outs);

    int size_ = 0;            // the FFT length
    std::int64_t block_ = 0;  // new frames per transform
    int outputs_ = 1;
    std::unique_ptr<BlockSpectra> spectra_;
    std::vector<std::unique_ptr<Channel>> channels_;
    std::unique_ptr<Plans> plans_;
    std::unique_ptr<BlockWorker> second_;    // the second channel's thread (UseTwoThreads)
    std::vector<std::vector<float>> spare_;  // its outputs, one block each, before they are interleaved
};

}  // namespace vorn
