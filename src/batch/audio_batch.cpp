// The audio batch: each marked WAV file of the listing imported and saved as an analyzer file next to it.
#include <string>
#include <vector>

#include "analysis/import_texts.h"
#include "analysis/load_wav_file.h"
#include "analysis/spectrum.h"
#include "batch/batch_runner.h"
#include "core/free_file_name.h"
#include "core/host.h"
#include "core/program_folders.h"
#include "core/program_log.h"
#include "core/workspace.h"
#include "database/analyzer_file.h"
#include "database/folder_scan.h"
#include "database/listing.h"

namespace vorn {
namespace {

constexpr int kAudioMarkColumn = 7;

void WriteAudioMark(Workspace& ws, Host& host, int row, const char* text) {
    GridCell& cell = ws.ui.GridOf(kListingGrid).At(row, kAudioMarkColumn);
    cell.text = text;
    cell.align = CellAlign::kLeft;
    host.Yield();
}

// The analyzer file's name: the audio file's name without its extension + ".vrn".
std::string AnalyzerNameFor(const std::string& wavName) {
    return (wavName.size() > 4 ? BaseName(wavName) : std::string()) + ".vrn";
}

// Imports one WAV file of the listed folder; true when its analyzer file was saved. A file saved under a
// free name adds "<name> saved as <free name>" to `renamed`.
bool ImportListedWav(Workspace& ws, Host& host, const std::string& name, std::vector<std::string>& renamed) {
    ws.currentPath = PathInListedFolder(ws, name);
    ws.run.chunkSeconds = 0;
    LoadWavFile(ws, host);
    FinishSpectrum(ws, host);
    const LocalDateTime now = host.Now();
    ws.ui.Text("NewDateName1") = DateText(now) + "  " + TimeText(now);
    ws.ui.Text("NewFileName1") = name;
    if (ws.run.importFailed != 0) return false;
    const std::string analyzerName = AnalyzerNameFor(name);
    SetStatus(ws, host, "Saving " + name + ".vrn");
    ws.ui.Text("NewFileName1") = ImportedFileNameText(ws, name);
    // An analyzer file already there (another run, or "a.flac" beside "a.wav") is kept: the new one takes
    // a free name, and the status line and the program log say which.
    const std::string natural = PathInListedFolder(ws, analyzerName);
    ws.currentPath = FreeFilePath(natural);
    const bool saved = SaveAnalyzerFile(ws, host, ws.currentPath);
    if (saved && ws.currentPath != natural) {
        const std::string note =
            name + " saved as " + FileNamePart(ws.currentPath) + ": " + analyzerName + " already exists";
        ws.run.warningsRaised.push_back(note);
        SetStatus(ws, host, note);
        renamed.push_back(name + " saved as " + FileNamePart(ws.currentPath));
    }
    return saved;
}

std::string CountText(int count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The batch's outcome in one status line: "Audio Batch: 2 passes, 1 error; a.wav saved as a (2).vrn".
std::string BatchSummary(int passes, int errors, const std::vector<std::string>& renamed) {
    std::string summary = "Audio Batch: " + CountText(passes, "pass", "passes");
    if (errors > 0) summary += ", " + CountText(errors, "error", "errors");
    for (size_t i = 0; i < renamed.size(); ++i) summary += (i == 0 ? "; " : ", ") + renamed[i];
    return summary;
}

}  // namespace

void RunAudioBatch(Workspace& ws, Host& host) {
    ws.run.importFailed = 0;
    SetStatus(ws, host, "Loading Audio Batch");
    Grid& grid = ws.ui.GridOf(kListingGrid);
    // The Passes figure counts the analyzer files this batch saved.
    int passes = 0, errors = 0;
    std::vector<std::string> renamed;
    ws.ui.Text("PassLabel") = "0";
    for (int row = 1; row < grid.Rows(); ++row) {
        const std::string name = grid.Text(row, 1);
        if (name.empty() || grid.Text(row, kAudioMarkColumn) != "C1") continue;
        if (!IsPlainFileName(name)) {
            RaiseError(ws, RefusedNameMessage(name));
            ++errors;
            WriteAudioMark(ws, host, row, "Error ");
            continue;
        }
        WriteAudioMark(ws, host, row, "Busy ");
        const bool saved = ImportListedWav(ws, host, name, renamed);
        ++(saved ? passes : errors);
        ws.ui.Text("PassLabel") = std::to_string(passes);
        WriteAudioMark(ws, host, row, saved ? "Pass " : "Error ");
        ws.run.importFailed = 0;
    }
    ws.run.busyFlag = 0;
    host.Yield();
    SetStatus(ws, host, "Finished Audio Batch");
    SetStatus(ws, host, BatchSummary(passes, errors, renamed));
}

}  // namespace vorn
