#include "analysis/import_commands.h"

#include <filesystem>
#include <system_error>

#include "analysis/import_texts.h"
#include "analysis/load_wav_file.h"
#include "analysis/spectrum.h"
#include "core/host.h"
#include "core/number_text.h"
#include "core/program_folders.h"
#include "core/program_log.h"
#include "core/workspace.h"
#include "database/analyzer_file.h"
#include "database/listing.h"

namespace vorn {
namespace {

bool SameFolder(const std::string& a, const std::string& b) {
    std::error_code ec;
    return a == b || std::filesystem::equivalent(a, b, ec);
}

// The file dialog: the chosen path, or "" when cancelled, failed (message shown) or empty.
std::string AskForFile(Workspace& ws, Host& host, FileDialogRequest::Mode mode, const std::string& fileName,
                       const std::string& filter, const std::string& title) {
    FileDialogRequest request;
    request.mode = mode;
    request.title = title;
    request.startFolder = ImportFolder(ws);
    request.fileName = fileName;
    request.filter = filter;
    // An open dialog for audio needs an existing file; a save dialog must accept a new name.
    request.mustExist = mode == FileDialogRequest::Mode::kOpen;
    const FileDialogResult result = host.ShowFileDialog(request);
    if (result.status == FileDialogResult::Status::kFailed) {
        host.ShowMessage("Error" + SignedPlainText(result.errorNumber) + " selecting file.\r\n" +
                         result.errorDescription);
        return {};
    }
    if (result.status == FileDialogResult::Status::kCancelled) return {};
    return result.path;
}

void AnalyseAndDate(Workspace& ws, Host& host, const std::string& wavPath) {
    ws.currentPath = wavPath;
    ws.run.chunkSeconds = 0;
    LoadWavFile(ws, host);
    FinishSpectrum(ws, host);
    ws.ui.Text("NewDateName1") = ImportDateText(host);
}

// "Saving " + NewFileName1 + ".vrn", then NewFileName1 becomes the file name text the analyzer file
// stores. Returns the analyzer file's name without ".vrn".
std::string StartSaving(Workspace& ws, Host& host) {
    const std::string audioPath = ws.ui.Text("NewFileName1");
    SetStatus(ws, host, "Saving " + audioPath + ".vrn");
    ws.ui.Text("NewFileName1") = ImportedFileNameText(ws, audioPath);
    return BaseName(audioPath);
}

// The WAV filter; with conversion on, every format the decoder reads first.
std::string AudioOpenFilter(const Workspace& ws) {
    const std::string wav = "All Files (*.wav)|*.wav|";
    if (ws.analysis.conversion == AudioConversion::kNever) return wav;
    return "Audio Files (*.wav *.flac *.mp3 *.ogg *.opus *.aif *.aiff)|"
           "*.wav;*.flac;*.mp3;*.ogg;*.opus;*.aif;*.aiff;*.WAV;*.FLAC;*.MP3;*.OGG;*.OPUS;*.AIF;*.AIFF|" +
           wav;
}

}  // namespace

void ImportFromDialog(Workspace& ws, Host& host) {
    SetStatus(ws, host, "Select File to Analyze");
    const std::string path = AskForFile(ws, host, FileDialogRequest::Mode::kOpen, "", AudioOpenFilter(ws),
                                        "Select the Audio File to Analyze");
    if (path.empty()) return;
    AnalyseAndDate(ws, host, path);
    if (ws.run.importFailed == 0) SaveImportWithDialog(ws, host);
    ws.run.busyFlag = 0.0f;
    ws.run.importFailed = 0;
}

void AnalyzeSelectedAudio(Workspace& ws, Host& host, const std::string& wavPath) {
    SetStatus(ws, host, "Analyzing File");
    ws.currentPath = wavPath;
    ws.run.chunkSeconds = 0;
    LoadWavFile(ws, host);
    ws.run.busyFlag = 1.0f;
    FinishSpectrum(ws, host);
    ws.ui.Text("NewDateName1") = ImportDateText(host);
    ws.run.busyFlag = 0.0f;
    if (ws.run.importFailed == 0) SaveImportWithDialog(ws, host);
    ws.run.importFailed = 0;
}

void SaveImportWithDialog(Workspace& ws, Host& host) {
    const std::string stem = StartSaving(ws, host);
    // While the dialog is open the status line names the file it proposes, not the audio file's path.
    ShowStatus(ws, host, "Saving " + ImportFolder(ws) + stem + ".vrn");
    const std::string path =
        AskForFile(ws, host, FileDialogRequest::Mode::kSave, stem + ".vrn",
                   "VORN Analyzer File (*.vrn)|*.vrn|", "Save the Analysis as an Analyzer File");
    if (path.empty()) {
        SetStatus(ws, host,
                  "Saving cancelled: the analysis stays in the Buffer until the next import or load");
        return;
    }
    ws.currentPath = path;
    // The Database listing shows the folder as it is: when the new file went into the listed folder,
    // the listing takes it at once.
    if (SaveAnalyzerFile(ws, host, path) && SameFolder(FolderPart(path), ListedFolder(ws)))
        RefreshDatabaseListing(ws, host);
}

void SaveImportWithoutDialog(Workspace& ws, Host& host) {
    const std::string stem = StartSaving(ws, host);
    ws.currentPath = ImportFolder(ws) + stem + ".vrn";
    SaveAnalyzerFile(ws, host, ws.currentPath);
}

bool ImportWavFile(Workspace& ws, Host& host, const std::string& wavPath, const std::string& vrnPath) {
    AnalyseAndDate(ws, host, wavPath);
    bool saved = false;
    if (ws.run.importFailed == 0) {
        const std::string stem = StartSaving(ws, host);
        ws.currentPath = vrnPath.empty() ? FolderPart(wavPath) + stem + ".vrn" : vrnPath;
        saved = SaveAnalyzerFile(ws, host, ws.currentPath);
    }
    ws.run.busyFlag = 0.0f;
    ws.run.importFailed = 0;
    return saved;
}

}  // namespace vorn
