#pragma once
// The preview's closed loop on tone: the Match EQ corrected by what the chain after it (the limiter above
// all, which turns the music down when its loudest parts play) does to the tone. The output is measured
// after the limiter (its tonal profile, the import's measure) and compared with the tone the open-loop EQ
// gives before the gain and the limiter: the profile of the mix through it, Mid and Side, both smoothed
// as the Match EQ smooths, so that only what the chain after the EQ did is corrected. The residual, its
// Mid's mean over 100 Hz .. 8 kHz removed, held flat where the output lacks the energy to be raised and
// outside 20 Hz .. 20 kHz, is added to the EQ's curves (a quarter more in the first correction), limited
// as the Match EQ is.

#include <optional>

#include "analysis/tonal_profile.h"
#include "eq/match_eq.h"

namespace vorn {

struct ToneLoopSettings {
    double smoothingOctaves = kDefaultMatchSmoothing;
    double limitDb = kDefaultMatchLimitDb;
    int mostCorrections = 3;
    double closeEnoughDb = 0.05;  // no correction under this mean absolute 1/3-octave residual
    // The first correction adds this share of the residual, the later ones the residual itself: the
    // limiter takes back part of what the EQ raises (a band raised reaches the ceiling sooner), so a little
    // more than the residual lands nearer, and one correction is usually enough.
    double firstStepShare = 1.25;
};

class ToneLoop {
  public:
    // `openLoop`: the Match EQ of the first render.
    ToneLoop(const MatchEq& openLoop, const ToneLoopSettings& settings);

    // Takes the profile of an output rendered with Eq() and that of the mix through the open-loop EQ
    // before the gain and the limiter (the same every time): true when Eq() was corrected by the residual
    // and is to be rendered; false when the residual is under closeEnoughDb, the corrections are used up,
    // the last correction took less than a quarter off the residual (what is left is not the EQ's to
    // correct), or a profile is not measured on the EQ's bands.
    bool Correct(const TonalProfile& output, const TonalProfile& equalized);

    const MatchEq& Eq() const { return eq_; }
    int Corrections() const { return corrections_; }
    // The mean absolute 1/3-octave residual of the last output taken, the larger of Mid and Side (dB).
    std::optional<double> ResidualDb() const { return residual_; }
    // The corrected curves' largest change from the open loop's, 20 Hz .. 20 kHz, Mid and Side (dB).
    double LargestChangeDb() const;

  private:
    MatchEq open_, eq_;
    ToneLoopSettings settings_;
    std::vector<double> targetMid_, targetSide_;  // smoothed dB
    bool stereo_ = false;
    int corrections_ = 0;
    std::optional<double> residual_;
};

}  // namespace vorn
