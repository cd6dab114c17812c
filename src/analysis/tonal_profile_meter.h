#pragma once
// The tonal profile (tonal_profile.h) of a stream of frames, shaped like the loudness meter: a state
// object, AddFrames, then Result. Frames are framed as the band split's convolver frames its blocks
// (block_spectra.h): windows of FrameSize() samples (32768 at 44.1 kHz, about 0.74 s) every HopFrames()
// frames (a quarter of the window overlaps), so the import's band dynamics, which transform those windows
// anyway, hand their spectra over (AddSpectra) and the profile costs no transform of its own. Each window's
// spectrum takes a Hann window (applied to the spectrum: a three-bin kernel), and its power spectrum is
// summed into the band powers of its level class (0.5 dB classes of the window's mean square over Left
// and Right). Result keeps the classes no more than the gate under the power mean of all windows louder
// than -90 dBFS, so silence, fades and tails do not count. Memory: a window of samples and one row of band
// sums per level class met, whatever the length of the audio.

#include <algorithm>
#include <complex>
#include <cstdint>
#include <memory>
#include <vector>

#include "analysis/tonal_profile.h"

namespace vorn {

class BlockSpectra;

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

    int FrameSize() const { return size_; }
    std::int64_t HopFrames() const { return hop_; }

    // Interleaved frames, full scale 1.0.
    void AddFrames(const float* interleaved, std::int64_t frames);
    // The next `frames` frames given to AddFrames are left out, as the import leaves out the audio before
    // its data offset: the windows then start where the import's start.
    void LeaveOut(std::int64_t frames) { leaveOut_ = std::max<std::int64_t>(0, frames); }
    // Instead of AddFrames: the spectra of one window of Mid ((L + R) / 2) and Side ((L - R) / 2), framed
    // as this meter frames them, of which the last HopFrames() frames are new and `newFrames` of those are
    // audio (the rest silence after its end). A window with no new audio is not counted.
    void AddSpectra(const std::complex<float>* mid, const std::complex<float>* side, std::int64_t newFrames);

    // Takes the windows `later` counted (of audio after this meter's, framed alike) as if they had been
    // added here.
    void Append(const TonalProfileMeter& later);

    // The profile of the frames added so far. The last window is padded with silence. Not measured when
    // every window lies under -90 dBFS or no frame was added.
    TonalProfile Result();

  private:
    struct Band {
        size_t firstBin = 0, endBin = 0;  // bins inside the band; none: interpolated at the centre
        double position = 0;              // the centre in bins
    };
    void AnalyseWindow(const std::complex<float>* mid, const std::complex<float>* side);
    void AddBandPowers(const float* binPower, double scale, double* sums) const;
    TonalProfile Gated() const;

    int channels_;
    double rate_;
    double gateDb_;
    int size_;
    std::int64_t hop_;
    std::int64_t leaveOut_ = 0;  // frames of AddFrames still to leave out
    std::vector<Band> bands_;
    std::unique_ptr<BlockSpectra> spectra_;  // AddFrames' own transforms, made on first use
    std::vector<float> pending_;             // Mid, Side frames not yet transformed (less than a hop)
    // One window's Hann-windowed spectra, bin powers and band powers, kept between windows.
    std::vector<float> scratch_;
    std::vector<double> bandMid_, bandSide_, bandCross_;
    // By level class: windows counted and the sums of band powers (4 channels x bands, channel first).
    std::vector<std::int64_t> classCount_;
    std::vector<std::vector<double>> classSums_;
};

}  // namespace vorn
