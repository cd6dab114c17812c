#pragma once
// FIR filters run by FFT convolution (overlap-save, FFTW single precision), one impulse response per
// channel, over interleaved float frames. Blocks of exactly BlockFrames() frames go in and as many come
// out: y[n] = sum over k of h[k] * x[n - k], the input before the first block taken as silence. A
// linear-phase filter centred on tap c delays the signal by c frames; the caller removes that delay.
// Memory: a few arrays of 4 x taps floats per channel, whatever the length of the audio.

#include <cstdint>
#include <memory>
#include <vector>

namespace vorn {

class FftConvolver {
  public:
    // `filters`: one impulse response per channel (1 or 2), all of the same length (1 or more taps).
    explicit FftConvolver(const std::vector<std::vector<double>>& filters);
    ~FftConvolver();
    FftConvolver(const FftConvolver&) = delete;
    FftConvolver& operator=(const FftConvolver&) = delete;

    std::int64_t BlockFrames() const { return block_; }
    int Channels() const { return static_cast<int>(channels_.size()); }

    // Filters BlockFrames() frames of `in` into `out` (both interleaved; they may not overlap).
    void Process(const float* in, float* out);

  private:
    struct Channel;
    struct Plans;
    int size_ = 0;            // the FFT length
    std::int64_t block_ = 0;  // new frames per transform
    std::vector<std::unique_ptr<Channel>> channels_;
    std::unique_ptr<Plans> plans_;
};

}  // namespace vorn
