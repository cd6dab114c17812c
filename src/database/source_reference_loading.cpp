/*
 * Turns an analyzer file into the current source or reference and recomputes what depends on it.
 * The dialog loads ask for a path, the grid loads build it from the listed folder, and all four
 * stop when the read returns false, before any column is copied. After a good read they set the
 * caption, copy Buffer into the Source or Ref columns and run the recompute chain. Because both
 * sides pass through the same Buffer, a read has to be followed by its own copy before the next
 * one starts.
 */
#include "database/source_reference_loading.h"

#include <filesystem>

#include "charts/pipeline_steps.h"
#include "charts/refresh_charts.h"
#include "core/command_map.h"
#include "core/host.h"
#include "core/number_text.h"
#include "core/program_log.h"
#include "core/workspace.h"
#include "database/analyzer_file.h"
#include "database/file_choice.h"
#include "eq/eq_final.h"
#include "eq/eq_suggestion.h"

namespace vorn {
namespace {

// Indexed by kind - 1 in CreateBuffer, so the seven boxes have to stay in the order of the info
// kinds from kInfoFileName to kInfoText, which count from 1.
constexpr const char* kMetadataBoxes[] = {"NewFileName1",  "NewArtistName1", "NewAlbumName1", "NewSongName1",
                                          "NewStyleName1", "NewDateName1",   "VRNtext1"};

// Shared by both sides: the column arguments choose the target. The names come from the metadata
// boxes as they read at this moment, so a box that needs another text has to be set before the
// call.
void CreateBuffer(Workspace& ws, Host& host, int spectrumColumn, int signalColumn, const char* status) {
    for (int kind = kInfoFileName; kind <= kInfoText; ++kind)
        ws.bufferInfo.At(spectrumColumn, kind) = ws.ui.Text(kMetadataBoxes[kind - 1]);
    SetStatus(ws, host, status);
    ws.spectrum.CopyColumn(kBuffer, spectrumColumn, 0, 1000);
    ws.run.progress = 99.9;
    for (int row = 0; row <= 1000; ++row) {
        for (int signal = 0; signal < SignalsTable::kSignals; ++signal) {
            TableCell& buffer = ws.signals.Cell(row, signal, kSignalBuffer);
            if (buffer.Value() < -100) buffer.SetNumber(-100);
            ws.signals.Cell(row, signal, signalColumn) = buffer;
        }
    }
    host.Yield();
}

// The recompute chain after a source or reference changed.
void RecomputeAfterLoad(Workspace& ws, Host& host) {
    RecalcEqSuggestion(ws, host);
    CalcEqFinal(ws, host);
    RefreshCharts(ws, host);
}

// The status text is the source's for both loads; the dialog's title says which is loaded.
std::optional<std::string> ChooseAnalyzerFile(Workspace& ws, Host& host, const std::string& folder,
                                              const std::string& title) {
    SetStatus(ws, host, "Select Source File");
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::kOpen;
    request.title = title;
    request.startFolder = folder;
    request.filter = "All Files (*.vrn)|*.vrn|";
    request.mustExist = true;
    return ChooseFile(host, request);
}

// The error_code overload reports a failed lookup as false instead of throwing, so an unreachable
// folder is treated like a missing file.
bool FileInFolder(const std::string& folder, const std::string& fileName) {
    if (fileName.empty()) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(folder) / fileName, ec);
}

}  // namespace

void CreateSourceBuffer(Workspace& ws, Host& host) {
    CreateBuffer(ws, host, kSource, kSignalSource, "Creating Source Buffer");
    ws.loudness.source = ws.loudness.buffer;
    ws.profile.source = ws.profile.buffer;
    // A mix chosen for the last source's preview is not this one's.
    if (!ws.dynamics.calibration.chosenKept) ws.dynamics.calibration.chosenMix.clear();
}

void CreateReferenceBuffer(Workspace& ws, Host& host) {
    CreateBuffer(ws, host, kRef, kSignalRef, "Creating Reference Buffer");
    ws.loudness.reference = ws.loudness.buffer;
    ws.profile.reference = ws.profile.buffer;
    // The range is built around the Ref column of the spectrum, so this has to follow
    // CreateBuffer, which fills that column.
    ws.range.reference = RangeAroundCurve(ws.range.buffer, ws.spectrum, kRef);
}

void LoadSourceFromDialog(Workspace& ws, Host& host) {
    const std::optional<std::string> path =
        ChooseAnalyzerFile(ws, host, ws.folders.sources, "Load Source: Select the Analyzer File of Your Mix");
    if (!path) return;
    ws.currentPath = *path;
    if (!ReadAnalyzerFile(ws, host, *path, AnalyzerReadMode::kFull)) return;
    ws.ui.Text("Chart1Label") = "Source : " + *path;
    CreateSourceBuffer(ws, host);
    RecomputeAfterLoad(ws, host);
}

void LoadReferenceFromDialog(Workspace& ws, Host& host) {
    const std::optional<std::string> path = ChooseAnalyzerFile(
        ws, host, ws.folders.references, "Load Reference: Select the Analyzer File of a Master");
    if (!path) return;
    ws.currentPath = *path;
    if (!ReadAnalyzerFile(ws, host, *path, AnalyzerReadMode::kFull)) return;
    ws.ui.Text("Chart2Label") = "Reference : " + *path;
    CreateReferenceBuffer(ws, host);
    RecomputeAfterLoad(ws, host);
}

void LoadSourceFromGrid(Workspace& ws, Host& host, const std::string& fileName) {
    SetStatus(ws, host, "Source Loading  " + fileName);
    const std::string folder = ws.ui.Text("Dir2");
    // A plain join: Dir2 has to end with its separator for this to name the file that FileInFolder
    // checks, which adds one where needed.
    ws.currentPath = folder + fileName;
    if (!FileInFolder(folder, fileName)) {
        RaiseError(ws, "Error loading Source : " + ws.currentPath);
        return;
    }
    if (!ReadAnalyzerFile(ws, host, ws.currentPath, AnalyzerReadMode::kFull)) return;
    ws.ui.Text("Chart1Label") = "Source : " + fileName;
    CreateSourceBuffer(ws, host);
    RecomputeAfterLoad(ws, host);
}

void LoadReferenceFromGrid(Workspace& ws, Host& host, const std::string& fileName, bool referenceListing) {
    SetStatus(ws, host,
              (referenceListing ? "Reference loading  " : "Source (from ref) Loading  ") + fileName);
    const std::string folder = ws.ui.Text("Dir2");
    ws.currentPath = folder + fileName;
    if (!FileInFolder(folder, fileName)) {
        RaiseError(ws, "Error loading Reference : " + ws.currentPath);
        return;
    }
    if (!ReadAnalyzerFile(ws, host, ws.currentPath, AnalyzerReadMode::kFull)) return;
    ws.ui.Text("Chart2Label") = "Reference : " + fileName;
    // The box is set before CreateReferenceBuffer, which copies it into the Ref names; set
    // afterwards, the reference would be named by whatever text the box held before.
    if (referenceListing) {
        ws.currentPath = fileName;
        ws.ui.Text("NewFileName1") = fileName;
    }
    CreateReferenceBuffer(ws, host);
    RecomputeAfterLoad(ws, host);
}

void RegisterLoadCommands(CommandMap& map) {
    // The click commands refresh the listing even after a cancelled or failed load, since the load
    // returns nothing to test; the two menu entries below do not ask for that refresh.
    map.Add("Command1aaa1234556_Click", [](Workspace& ws, Host& host) {
        LoadSourceFromDialog(ws, host);
        RefreshListingForActiveMode(ws, host);
    });
    map.Add("Command1eefrde_Click", [](Workspace& ws, Host& host) {
        LoadReferenceFromDialog(ws, host);
        RefreshListingForActiveMode(ws, host);
    });
    map.Add("File|Load Source", LoadSourceFromDialog);
    map.Add("File|Load Reference", LoadReferenceFromDialog);
}

}  // namespace vorn
