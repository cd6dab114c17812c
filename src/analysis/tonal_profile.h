#pragma once
// The tonal profile of a file: its long-term average power spectrum in bands 1/24 octave apart from 20 Hz
// to 20 kHz, for Left, Right, Mid ((L + R) / 2) and Side ((L - R) / 2), power-averaged over every frame of
// the file that is not far under its level (tonal_profile_meter.h measures it). A profile with no bands is
// "not measured": files imported before the profile was measured carry none.

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "dynamics/band_dynamics.h"

namespace vorn {

enum ProfileChannel { kProfileLeft = 0, kProfileRight = 1, kProfileMid = 2, kProfileSide = 3 };

struct TonalProfile {
    std::vector<double> freqHz;                  // band centres, ascending
    std::array<std::vector<double>, 4> powerDb;  // by ProfileChannel: mean power density, dB (floor -200)
    double seconds = 0;                          // the length of audio the average is made of
    BandDynamics dynamics;                       // measured with the profile; may be "not measured"
    // The full path of the audio file the profile was measured on, as the import was given it; "" when not
    // known (files imported before it was recorded, averages of several files).
    std::string audioPath;
    // An average's members' audio files, in the order they were added, as their analyzer files recorded
    // them (members that recorded none left out); empty for a file of one import.
    std::vector<std::string> memberAudioPaths;

    bool Measured() const { return !freqHz.empty(); }
};

inline constexpr double kProfileFloorDb = -200;

// A profile level (dB) as linear power; the floor is no power at all.
inline double ProfilePower(double db) {
    return db <= kProfileFloorDb ? 0 : std::pow(10.0, db / 10);
}
inline constexpr double kProfileLowestHz = 20;
inline constexpr int kProfileBandsPerOctave = 24;

// The band centres every profile is measured on: 20 Hz * 2^(k / 24) up to 20 kHz.
const std::vector<double>& ProfileBandCentres();

// Power means of profiles: Add each member with its weight, then Mean. A member that is not measured, or
// measured on other bands, makes the mean "not measured" (a mean of some members would be no mean of all).
class ProfilePowerMean {
  public:
    void Add(const TonalProfile& profile, double weight);
    // Not measured when nothing was added or a member lacked a profile; the members' audio files either way.
    TonalProfile Mean() const;

  private:
    std::vector<double> freqHz_;
    std::array<std::vector<double>, 4> power_;  // weighted sums of linear power
    double weights_ = 0;
    double seconds_ = 0;
    std::vector<BandDynamics> dynamics_;
    std::vector<double> dynamicsWeights_;
    bool complete_ = true;
    bool any_ = false;
    std::vector<std::string> memberAudioPaths_;
};

// The file's profiles, as the loudness figures are kept: the last import or read, the source's and the
// reference's.
struct ProfileState {
    TonalProfile buffer;
    TonalProfile source;
    TonalProfile reference;
};

}  // namespace vorn
