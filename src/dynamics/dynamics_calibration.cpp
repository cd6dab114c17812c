/*
 * Finds the audio file of the loaded mix and decides whether the stored correction pass still
 * applies to it. The file is looked up on disk at each query, so a moved or rewritten file makes
 * the stored advice drop out without anything having to reset it.
 */
#include "dynamics/dynamics_calibration.h"

#include <filesystem>
#include <system_error>

#include "core/workspace.h"

namespace vorn {
namespace {

std::optional<MixAudioFile> StandingFile(const std::string& path) {
    // Any failure below, even between two queries of the same file, counts as no file rather than
    // as an error.
    if (path.empty()) return std::nullopt;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    MixAudioFile file;
    file.path = path;
    file.size = std::filesystem::file_size(path, ec);
    if (ec) return std::nullopt;
    const auto written = std::filesystem::last_write_time(path, ec);
    if (ec) return std::nullopt;
    file.written = static_cast<std::int64_t>(written.time_since_epoch().count());
    return file;
}

}  // namespace

std::optional<MixAudioFile> FindMixAudio(const Workspace& ws) {
    const std::string& chosen = ws.dynamics.calibration.chosenMix;
    return StandingFile(chosen.empty() ? ws.profile.source.audioPath : chosen);
}

void ChooseMixAudio(Workspace& ws, const std::string& path, bool kept) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    ws.dynamics.calibration.chosenMix = ec ? path : full.lexically_normal().string();
    ws.dynamics.calibration.chosenKept = kept;
}

bool CalibrationFits(const Workspace& ws, const MixAudioFile& file) {
    const DynamicsCalibration& c = ws.dynamics.calibration;
    // Comparing the dynamics by value makes a newly loaded source or reference with other figures
    // invalidate the pass.
    return c.ran && c.ranOn == file && c.mix == ws.profile.source.dynamics &&
           c.reference == ws.profile.reference.dynamics;
}

std::optional<DynamicsAdvice> CalibratedFullAdvice(const Workspace& ws) {
    const std::optional<MixAudioFile> file = FindMixAudio(ws);
    // A pass that ran and failed still fits, but its `full` is empty, so the caller gets none here
    // too.
    if (!file || !CalibrationFits(ws, *file)) return std::nullopt;
    return ws.dynamics.calibration.full;
}

}  // namespace vorn
