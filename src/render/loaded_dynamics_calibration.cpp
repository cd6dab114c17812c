/*
 * Takes the full-strength compression advice for the loaded mix, has it corrected on the mix's
 * audio, and keeps the outcome in the workspace beside the inputs it came from. A later call
 * returns the kept outcome while CalibrationFits accepts those inputs. Leaving early, for want of
 * measurements or audio or on a cancel, changes nothing kept.
 */
#include "render/loaded_dynamics_calibration.h"

#include <algorithm>

#include "core/host.h"
#include "core/program_folders.h"
#include "core/program_log.h"
#include "core/workspace.h"
#include "dynamics/dynamics_calibration.h"

namespace vorn {

bool CalibrateLoadedDynamics(Workspace& ws, Host& host, const MeasureProgress& progress) {
    const BandDynamics& mix = ws.profile.source.dynamics;
    const BandDynamics& reference = ws.profile.reference.dynamics;
    if (!mix.measured || !reference.measured) return false;
    const std::optional<MixAudioFile> file = FindMixAudio(ws);
    if (!file) return false;
    DynamicsCalibration& calibration = ws.dynamics.calibration;
    // A fit does not mean there is advice: a pass that yielded none is recorded too, so the value
    // itself is tested.
    if (CalibrationFits(ws, *file)) return calibration.full.has_value();
    const DynamicsAdvice full = AdviseDynamics(mix, reference, 100);
    const bool compresses =
        std::any_of(full.begin(), full.end(), [](const BandAdvice& b) { return b.compress; });
    if (!compresses) {
        calibration.full = full;  // nothing to correct
    } else {
        SetStatus(ws, host, "Measuring " + FileNamePart(file->path) + " through the band compressors");
        const MeasureProgress shown = [&ws, &host](double part) {
            // Half a pass stores 49.95, and a whole one stays just under 100.
            ws.run.progress = part * 99.9;
            host.Yield();
            return !ws.run.cancelRequested;
        };
        std::optional<DynamicsAdvice> corrected =
            CorrectAdviceOnMix(file->path, full, mix, progress ? progress : shown);
        if (!progress) ws.run.progress = 0;
        // A stopped pass is not kept: the next load or render runs it again.
        if (ws.run.cancelRequested) return false;
        calibration.full = std::move(corrected);
    }
    calibration.ranOn = *file;
    calibration.mix = mix;
    calibration.reference = reference;
    calibration.ran = true;
    return calibration.full.has_value();
}

}  // namespace vorn
