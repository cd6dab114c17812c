#pragma once
// The spectra of a sliding window over interleaved float frames, framed as overlap-save convolution frames
// them: each block of Block() new frames of a channel joins the last Size() - Block() frames before it, and
// those Size() samples are transformed (FFTW single precision, real to complex, unnormalised, no window).
// The frames before the first block count as silence. The FFT convolver filters from these spectra, and the
// tonal profile reads the same spectra, so a pass that does both transforms each block once.

#include <complex>
#include <cstdint>
#include <memory>
#include <vector>

namespace vorn {

class BlockSpectra {
  public:
    // `channels` 1 or more; `size` even, 2 or more; `block` 1 .. size.
    BlockSpectra(int channels, int size, std::int64_t block);
    ~BlockSpectra();
    BlockSpectra(const BlockSpectra&) = delete;
    BlockSpectra& operator=(const BlockSpectra&) = delete;

    int Size() const { return size_; }
    int Bins() const { return size_ / 2 + 1; }
    std::int64_t Block() const { return block_; }
    int Channels() const { return static_cast<int>(channels_.size()); }

    // Takes Block() interleaved frames of Channels() channels and transforms each channel's window.
    void Add(const float* interleaved);
    // The same for channel `channel` alone; the channels may be added on threads of their own at once.
    void AddChannel(const float* interleaved, int channel);
    // The spectrum (Bins() values) of channel `channel`'s window after the last Add.
    const std::complex<float>* Spectrum(int channel) const;
    // Transforms Size() samples of `samples` into Bins() values of `bins` by the same transform. Both must
    // come from fftwf_malloc (the transform is planned for its alignment); `samples` is left as it was.
    void Transform(float* samples, std::complex<float>* bins) const;

  private:
    struct Channel;
    int size_;
    std::int64_t block_;
    std::vector<std::unique_ptr<Channel>> channels_;
    void* plan_ = nullptr;  // fftwf_plan
};

// The FFT length the convolver takes for impulse responses of `taps` taps: a power of two, 256 or more and
// at least 4 x taps, so that a block brings at least three quarters of it new.
int ConvolverFftSize(size_t taps);

}  // namespace vorn
