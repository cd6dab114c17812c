#pragma once
// The correction pass for the loaded source and reference, run on the mix's audio (dynamics_calibration.h)
// wherever that audio can be found, so that the compression the user reads is the one the preview applies.

#include "render/compressed_profile.h"

namespace vorn {

struct Workspace;
class Host;

// Corrects the full advice of the loaded files on the mix's audio unless the last pass fits it (then this
// costs a look at the file). Needs both files' band dynamics. Shows "Measuring NAME through the band
// compressors" in the status line, and the pass in the progress bar unless `progress` takes its progress
// (0 .. 1; then the caller shows it). True when the advice is now the corrected one; false when the audio was
// not found or could not be measured (the advice stays the estimate).
bool CalibrateLoadedDynamics(Workspace& ws, Host& host, const MeasureProgress& progress = {});

}  // namespace vorn
