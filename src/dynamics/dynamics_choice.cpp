/*
 * Connects the compression advice to the user interface: the amount box and toggle, the advice
 * grid, the text export and the saved settings. Grid and export both take their advice from
 * LoadedDynamicsAdvice, so they agree on the figures at a given amount. That function prefers the
 * advice corrected on the mix's audio and otherwise computes an estimate from the two measured
 * dynamics. LoadDynamicsSettings fills the boxes from the saved settings, and DynamicsBoxesChanged
 * writes them back and refills the grid.
 */
#include "dynamics/dynamics_choice.h"

#include <algorithm>

#include "charts/refresh_charts.h"
#include "core/extra_settings_file.h"
#include "core/host.h"
#include "core/number_text.h"
#include "core/program_folders.h"
#include "core/program_log.h"
#include "core/range_box.h"
#include "core/text_file.h"
#include "core/workspace.h"
#include "dynamics/dynamics_calibration.h"
#include "dynamics/dynamics_texts.h"

namespace vorn {
namespace {

constexpr double kDefaultAmount = 100;

bool BothMeasured(const Workspace& ws) {
    return ws.profile.source.dynamics.measured && ws.profile.reference.dynamics.measured;
}

// Sizes the grid to the widest row, so rows may differ in length; the first row becomes the fixed
// heading.
void ShowRows(Grid& grid, const std::vector<std::vector<std::string>>& rows) {
    size_t cols = 0;
    for (const auto& row : rows) cols = std::max(cols, row.size());
    grid.Resize(static_cast<int>(rows.size()), static_cast<int>(cols));
    grid.fixedRows = 1;
    grid.fixedCols = 0;
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            grid.SetText(static_cast<int>(r), static_cast<int>(c), rows[r][c]);
}

}  // namespace

double ReadDynamicsAmount(Workspace& ws) {
    return ReadRangeBox(ws, kDynamicsAmountRange);
}

// None exactly when the source or the reference has no measured dynamics, the same condition under
// which DynamicsFallbackNote has a text to show.
std::optional<DynamicsAdvice> LoadedDynamicsAdvice(Workspace& ws) {
    if (!BothMeasured(ws)) return std::nullopt;
    const double amount = ReadDynamicsAmount(ws);
    // The corrected advice is stored at 100 %, so it is scaled here; AdviseDynamics below does its
    // own scaling. Changing the amount therefore needs no new correction pass.
    if (const std::optional<DynamicsAdvice> full = CalibratedFullAdvice(ws))
        return AdviceAtAmount(*full, ws.profile.source.dynamics, amount);
    return AdviseDynamics(ws.profile.source.dynamics, ws.profile.reference.dynamics, amount);
}

bool DynamicsAdviceIsEstimate(const Workspace& ws) {
    // Without both measurements there is no advice at all, so nothing is called an estimate.
    return BothMeasured(ws) && !CalibratedFullAdvice(ws);
}

std::string DynamicsFallbackNote(const Workspace& ws) {
    const bool source = ws.profile.source.dynamics.measured;
    const bool reference = ws.profile.reference.dynamics.measured;
    if (source && reference) return "";
    const std::string which = !source && !reference ? "neither the source nor the reference carries"
                              : !source             ? "the source carries"
                                                    : "the reference carries";
    return "No compression advice: " + which + " no band dynamics (re-import for the measured dynamics).";
}

void FillDynamicsGrid(Workspace& ws) {
    Grid& grid = ws.ui.GridOf(kDynamicsGrid);
    if (const std::optional<DynamicsAdvice> advice = LoadedDynamicsAdvice(ws)) {
        std::vector<std::vector<std::string>> rows = DynamicsAdviceRows(*advice, ReadDynamicsAmount(ws));
        // The note is a row of a single cell below the figures.
        if (DynamicsAdviceIsEstimate(ws)) rows.push_back({kDynamicsEstimateNote});
        ShowRows(grid, rows);
        return;
    }
    // The heading row is needed because ShowRows fixes the first row; the note then lands in the
    // body.
    ShowRows(grid, {{"Dynamics"}, {DynamicsFallbackNote(ws)}});
}

bool ExportDynamicsAdvice(Workspace& ws, const std::string& path) {
    const std::optional<DynamicsAdvice> advice = LoadedDynamicsAdvice(ws);
    if (!advice) {
        RaiseError(ws, DynamicsFallbackNote(ws));
        return false;
    }
    const std::optional<MixAudioFile> audio = FindMixAudio(ws);
    // The audio path is passed on only when the figures were corrected on that file; an estimate
    // passes an empty path instead.
    const std::string text = DynamicsAdviceText(
        *advice, FileNamePart(ws.ui.Text("Chart1Label")), FileNamePart(ws.ui.Text("Chart2Label")),
        ReadDynamicsAmount(ws), DynamicsAdviceIsEstimate(ws) || !audio ? "" : audio->path);
    std::string error;
    if (WriteFileAtomically(path, text, &error)) return true;
    RaiseError(ws, path + "  File could not be written. " + error);
    return false;
}

// A saved amount is taken only if it lies in the range, otherwise the text falls back to "100".
// The toggle is off only for a saved "0"; a missing or different value turns it on.
void LoadDynamicsSettings(Workspace& ws) {
    const ExtraSettings settings = ReadExtraSettings(ws.folders.program);
    const auto amount = settings.find(kDynamicsAmountBox);
    ws.ui.Value(kDynamicsAmountBox) = kDefaultAmount;
    ws.ui.Text(kDynamicsAmountBox) =
        amount != settings.end() && InRange(kDynamicsAmountRange, amount->second) ? amount->second : "100";
    ReadDynamicsAmount(ws);
    const auto toggle = settings.find(kDynamicsToggle);
    // On unless turned off: the preview compresses as advised whenever both files carry band dynamics.
    ws.ui.Value(kDynamicsToggle) = toggle != settings.end() && toggle->second == "0" ? 0 : 1;
    // A toggle found in the settings counts as a choice already made, whichever way it was set;
    // DynamicsBoxesChanged sets the same flag.
    ws.ui.Value(kDynamicsChosen) = toggle != settings.end() ? 1 : 0;
    ws.ui.Text(kDynamicsToggle) = "Dynamics in the preview";
}

void DynamicsBoxesChanged(Workspace& ws, Host& host) {
    ws.ui.Value(kDynamicsChosen) = 1;
    const double amount = ReadDynamicsAmount(ws);
    std::string error;
    // The second setting is written only if the first succeeded, so at most one error is raised.
    // The grid is refilled in either case, since the boxes hold the new values even when saving
    // failed.
    if (!WriteExtraSetting(ws.folders.program, kDynamicsAmountBox, PlainText(amount), &error) ||
        !WriteExtraSetting(ws.folders.program, kDynamicsToggle, ws.ui.Checked(kDynamicsToggle) ? "1" : "0",
                           &error))
        RaiseError(ws, error);
    FillDynamicsGrid(ws);
    host.Yield();
}

}  // namespace vorn
