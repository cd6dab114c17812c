#pragma once
// The tonal profile (tonal_profile.h) of a stream of frames, shaped like the loudness meter: a state
// object, AddFrames, then Result. Frames of 2^n samples (about 0.75 s: 32768 at 44.1 and 48 kHz) overlap
// by half under a Hann window; each frame's power spectrum is summed into the band powers of its level
// class (0.5 dB classes of the frame's mean square over Left and Right). Result keeps the classes no more
// than the gate under the power mean of all frames louder than -90 dBFS, so silence, fades and tails do not
// count. Memory: a few frames of samples plus one row of band sums per level class met, whatever the
// length of the audio.

#include <complex>
#include <cstdint>
#include <memory>
#include <vector>

#include "analysis/tonal_profile.h"

namespace vorn {

class RealFft;

// Frames more than this many dB under the power mean of the file's frames are left out.
inline constexpr double kProfileGateDb = 20;

class TonalProfileMeter {
  public:
    // `channels`: 1 (Left = Right = the one channel, Side silent) or 2; `rate` in Hz (1000 .. 768000);
    // `gateDb` > 0.
    TonalProfileMeter(int channels, double rate, double gateDb = kProfileGateDb);
    ~TonalProfileMeter();
    TonalProfileMeter(const TonalProfileMeter&) = delete;
    TonalProfileMeter& operator=(const TonalProfileMeter&) = delete;

    // Interleaved frames, full scale 1.0.
    void AddFrames(const float* interleaved, std::int64_t frames);

    // The profile of the frames added so far. A stream shorter than one frame is measured from that part
    // padded with silence; not measured when every frame lies under -90 dBFS or no frame was added.
    TonalProfile Result();

  private:
    struct Band {
        size_t firstBin = 0, endBin = 0;  // bins inside the band; none: interpolated at the centre
        double position = 0;              // the centre in bins
    };
    void AnalyseFrame();
    void AddBandPowers(const double* binPower, size_t bins, double* sums) const;
    TonalProfile Gated() const;

    int channels_;
    double rate_;
    double gateDb_;
    int size_;
    std::vector<double> window_;
    double windowPower_ = 0;  // sum of squared window values
    std::vector<Band> bands_;
    std::unique_ptr<RealFft> fft_;
    std::vector<float> pending_;  // interleaved frames not yet analysed (less than one frame ahead)
    // The buffers of one frame's analysis, kept between frames so that no frame allocates.
    std::vector<double> left_, right_, power_;
    std::vector<std::complex<double>> leftBins_, rightBins_;
    std::int64_t framesAdded_ = 0;
    int framesAnalysed_ = 0;
    // By level class: frames counted and the sums of band powers (4 channels x bands, channel first).
    std::vector<std::int64_t> classCount_;
    std::vector<std::vector<double>> classSums_;
};

}  // namespace vorn
