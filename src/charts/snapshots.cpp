/*
 * Writes a chart's canvas to a picture file, in one of two ways. SaveChartSnapshot runs a command
 * from the table: it checks that data is loaded, asks for a path and reports through the status or
 * an error message. SaveChartPicture takes the chart and path directly and reports through its
 * return value. Both let PictureFormatOf choose the format from the path and leave the writing to
 * the host.
 */
#include "charts/snapshots.h"

#include <cctype>
#include <string_view>
#include <utility>

#include "charts/chart_names.h"
#include "core/host.h"
#include "core/number_text.h"
#include "core/program_log.h"
#include "core/workspace.h"
#include "database/file_choice.h"

namespace vorn {
namespace {

constexpr const char* kNoFinalEq = "No Final EQ Loaded, can't calculate preset";

// Loaded state is judged from the chart labels' captions. Without needsEqFinal, either a source or
// a reference is enough.
bool PreconditionHolds(Workspace& ws, const SnapshotCommand& command) {
    if (command.needsEqFinal) return IsLoaded(ws, "Chart7label", chart::kEqFinalNotLoaded);
    return IsLoaded(ws, "Chart1Label", chart::kSourceNotLoaded) ||
           IsLoaded(ws, "Chart2Label", chart::kReferenceNotLoaded);
}

// The save dialog. Returns the chosen path, or "" when the snapshot ends here (cancelled, failed, no name).
std::string AskSnapshotPath(Workspace& ws, Host& host, const SnapshotCommand& command) {
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::kSave;
    request.title = std::string(command.menuCaption) + " (BMP or PNG)";
    request.startFolder = ws.database.sourceFolder.path;
    request.fileName = command.proposedName;
    request.filter = "Bitmap Picture File (*.bmp)|*.bmp|PNG Picture File (*.png)|*.png|";
    // A save dialog that insisted on an existing file could never make a new picture.
    request.mustExist = false;
    return ChooseSaveFile(ws, host, request, "Picture").value_or("");
}

}  // namespace

// The list is built on the first call and lives until the program ends, so references to its
// entries stay valid.
const std::vector<SnapshotCommand>& SnapshotCommands() {
    // Entries are filled by position. Several neighbouring fields are plain strings, so reordering
    // SnapshotCommand would swap texts without a compile error.
    static const std::vector<SnapshotCommand> commands{
        {"Save Spectrum Analyzer as BMP Picture", chart::kSpectrum, false,
         "No Source or Reference Spectrum Loaded.", "Save Spectrum as BMP", "Spectrum1"},
        {"Save EQ Suggestion as BMP Picture", chart::kEqSuggestionDisplay, false, "No EQ Suggestion Loaded.",
         "Save EQ Suggestion as BMP", "EQsuggestion1"},
        {"Save EQ Final as BMP Picture", chart::kEqFinal, false, "No EQ Final Loaded.",
         "Save EQ Final as BMP", "EQfinal1"},
        {"Save EQ Preset as BMP Picture", chart::kGraphicEq, true, kNoFinalEq, "Save EQ Preset as BMP",
         "EQpreset1"},
        {"Save Multiband as BMP Picture", chart::kMultiband, true, kNoFinalEq, "Save Mutilband as BMP",
         "Multiband1"},
        {"Save Signals as BMP picture", chart::kSignals, true, kNoFinalEq, "Save Signals as BMP", "Signals1"},
    };
    return commands;
}

void SaveChartSnapshot(Workspace& ws, Host& host, const SnapshotCommand& command) {
    if (!PreconditionHolds(ws, command)) {
        RaiseError(ws, command.refusal);
        return;
    }
    SetStatus(ws, host, command.status);
    const std::string path = AskSnapshotPath(ws, host, command);
    if (path.empty()) return;
    // Set before the write, so the chosen path is remembered even when saving fails.
    ws.currentPath = path;
    std::string error;
    if (host.SaveCanvasPicture(ws.ui.CanvasOf(command.chart), path, PictureFormatOf(path), &error))
        SetStatus(ws, host, "Picture saved: " + path);
    else
        RaiseError(ws, path + "  " + error);
}

PictureFormat PictureFormatOf(const std::string& path) {
    static constexpr std::string_view kPng = ".png";
    // Without this test the subtraction below would wrap around for a short path and substr would
    // throw.
    if (path.size() < kPng.size()) return PictureFormat::kBmp;
    const std::string_view ending = std::string_view(path).substr(path.size() - kPng.size());
    // "mix.PNG" passes as PNG, while "mix.png.bmp" fails at the first differing letter. The cast
    // is needed because tolower is undefined for negative char values.
    for (size_t i = 0; i < kPng.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(ending[i])) != kPng[i]) return PictureFormat::kBmp;
    return PictureFormat::kPng;
}

const char* SnapshotChartNamed(const std::string& name) {
    static const std::vector<std::pair<std::string, const char*>> charts{
        {"spectrum", chart::kSpectrum},   {"eqsuggestion", chart::kEqSuggestionDisplay},
        {"eqfinal", chart::kEqFinal},     {"eqpreset", chart::kGraphicEq},
        {"multiband", chart::kMultiband}, {"signals", chart::kSignals}};
    // The match is exact, so "Spectrum" finds nothing. Callers must test for nullptr before making
    // a std::string of the result.
    for (const auto& [shortName, canvas] : charts)
        if (name == shortName) return canvas;
    return nullptr;
}

// Takes a canvas name, not the short name SnapshotChartNamed accepts. It does not check for loaded
// data and leaves ws.currentPath alone. `error` may be null and stays untouched on success.
bool SaveChartPicture(Workspace& ws, Host& host, const std::string& chart, const std::string& path,
                      std::string* error) {
    std::string why;
    if (host.SaveCanvasPicture(ws.ui.CanvasOf(chart), path, PictureFormatOf(path), &why)) return true;
    if (error) *error = path + "  " + why;
    return false;
}

}  // namespace vorn
