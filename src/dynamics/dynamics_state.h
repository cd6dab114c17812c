#pragma once
// State of this subsystem that is neither a table nor a window control. Part of the Workspace.

#include "dynamics/dynamics_calibration.h"

namespace vorn {

// The eight mean levels of the signals time lines (rows 1..1000), each multiplied by 0.7205, in dB.
struct ScaledMeanLevels {
    double srcRmsLeft = 0.0;
    double srcRmsRight = 0.0;
    double srcBbLeft = 0.0;
    double srcBbRight = 0.0;
    double refRmsLeft = 0.0;
    double refRmsRight = 0.0;
    double refBbLeft = 0.0;
    double refBbRight = 0.0;
};

struct DynamicsState {
    // Highest level over mean level of the source minus the same of the reference, in %, for the mono,
    // left and right RMS time lines (TimelineDiffMono, TimelineDiffLeft, TimelineDiffRight). 0 when either
    // file is missing.
    double timelineDiffMono = 0.0;
    double timelineDiffLeft = 0.0;
    double timelineDiffRight = 0.0;
    // Written by CalcLoudnessFigures; the signals chart draws its mean-level lines from the RMS ones.
    ScaledMeanLevels scaledMeans;
    // The compression advice corrected on the mix's audio, and which audio it was.
    DynamicsCalibration calibration;
};

}  // namespace vorn
