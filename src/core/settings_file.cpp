// The settings file "VORN.ini" in the program folder: ten lines carrying the accuracy choice and the two
// chart scale options from one run to the next.
#include <filesystem>
#include <string>
#include <system_error>

#include "core/host.h"
#include "core/options.h"
#include "core/program_log.h"
#include "core/startup_steps.h"
#include "core/text_file.h"
#include "core/workspace.h"

namespace vorn {
namespace {

constexpr const char* kSettingsMagic = "VORN INI FILE 1.1";
constexpr const char* kResetMessage =
    "Analyzing Accuracy is now changed again to default, because you where using Test modes before saving / "
    "closing VORN.";

std::string SettingsPath(const Workspace& ws) {
    return ws.folders.program + "VORN.ini";
}

bool SettingsFileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// The two test accuracies do not survive a restart: the choice goes back to "Good and Slow".
void ResetTestAccuracy(Workspace& ws, Host& host) {
    if (!ws.ui.Checked("ChunksFast1") && !ws.ui.Checked("ChunksFast2")) return;
    ws.ui.Value("ChunksFast3") = 1;
    AccuracyToggleClicked(ws, 3);
    host.ShowMessage(kResetMessage);
}

struct SavedSettings {
    double accuracy[4] = {0, 0, 0, 0};
    double eqFinalRef = 1;
    double eqDspPref = 1;
};

// Reads lines 2..10. The saved drive and folder are not used, and both lines are read whole, so a folder
// name holding a comma cannot shift the lines after it. False when the file ends early.
bool ReadSavedSettings(FieldReader& reader, SavedSettings& saved) {
    reader.ReadLine();
    reader.ReadLine();
    for (double& value : saved.accuracy) value = reader.ReadNumber();
    reader.ReadNumber();
    saved.eqFinalRef = reader.ReadNumber();
    saved.eqDspPref = reader.ReadNumber();
    return !reader.PastEnd();
}

void ApplySavedSettings(Workspace& ws, Host& host, const SavedSettings& saved) {
    const char* toggles[] = {"ChunksFast1", "ChunksFast2", "ChunksFast3", "ChunksFast4"};
    for (int i = 0; i < 4; ++i) SetToggleLikeClick(ws, toggles[i], saved.accuracy[i]);
    ResetTestAccuracy(ws, host);
    SetToggleLikeClick(ws, "EQFinalRef", saved.eqFinalRef);
    SetToggleLikeClick(ws, "EQDSPpref", saved.eqDspPref);
}

}  // namespace

void LoadSettings(Workspace& ws, Host& host) {
    const std::string path = SettingsPath(ws);
    if (!SettingsFileExists(path)) {
        ProgramDirectoryToProgramFolder(ws);
        SetStatus(ws, host, "Program Defaults Loaded.");
        return;
    }
    SetStatus(ws, host, "Loading Defaults");
    SetStatus(ws, host, "Loading  " + path);
    ws.currentPath = path;
    std::string content;
    std::string error;
    if (!ReadWholeFile(path, content, &error, 1 << 20)) {
        RaiseError(ws, path + "  " + error);
        return;
    }
    if (content.empty()) {
        RefuseEmptyFile(ws, host, path);
        return;
    }
    FieldReader reader(std::move(content), kFileFieldLimits);
    if (reader.ReadField() == kSettingsMagic) {
        ProgramDirectoryToProgramFolder(ws);
        SavedSettings saved;
        // A file cut short keeps the defaults rather than switching options off.
        if (ReadSavedSettings(reader, saved)) ApplySavedSettings(ws, host, saved);
        if (reader.TooLong()) RaiseError(ws, path + reader.TooLongComplaint());
    }
    SetStatus(ws, host, "Program Defaults Loaded.");
}

void SaveSettings(Workspace& ws, Host& host) {
    SetStatus(ws, host, "Saving VORN Defaults");
    ws.currentPath = SettingsPath(ws);
    TextFileWriter file;
    file.WriteText(kSettingsMagic);
    file.WriteText(ws.ui.Text("Drive3"));
    file.WriteText(ws.ui.Text("Dir3"));
    for (const char* toggle : {"ChunksFast1", "ChunksFast2", "ChunksFast3", "ChunksFast4"})
        file.WriteNumber(ws.ui.Value(toggle));
    file.WriteNumber(1);
    file.WriteNumber(ws.ui.Value("EQFinalRef"));
    file.WriteNumber(ws.ui.Value("EQDSPpref"));
    std::string error;
    if (!WriteFileAtomically(ws.currentPath, file.Content(), &error))
        RaiseError(ws, ws.currentPath + "  " + error);
}

}  // namespace vorn
