/*
 * Saves the four multiband box texts as a small text file and loads them back. A save builds the
 * content once and writes it to the chosen path and then to the default preset; a load parses all
 * values into a local array and touches the boxes after the last check. Leaving a dialog without a
 * choice ends either command at once.
 */
#include "dynamics/multiband_preset_file.h"

#include "charts/refresh_charts.h"
#include "core/host.h"
#include "core/number_text.h"
#include "core/program_log.h"
#include "core/text_file.h"
#include "core/workspace.h"
#include "database/file_choice.h"

namespace vorn {
namespace {

// This is the line order in the file, walked by both save and load, so reordering it would put the
// numbers of existing files into the wrong boxes. The array of values in the load must have as
// many places.
constexpr const char* kPresetBoxes[] = {"Multiband1", "Multiband2", "Multiband3", "Qmulti"};

FileDialogRequest PresetDialog(const Workspace& ws, FileDialogRequest::Mode mode) {
    FileDialogRequest request;
    request.mode = mode;
    request.title =
        mode == FileDialogRequest::Mode::kSave ? "Save Multiband Preset" : "Load Multiband Preset";
    request.startFolder = ws.folders.program;
    request.fileName = mode == FileDialogRequest::Mode::kSave ? "MultiBand1" : "";
    request.filter = "VORN Multiband Preset (*.vmp)|*.vmp|";
    // A save dialog must accept a new name; only the open dialog asks for an existing file.
    request.mustExist = mode == FileDialogRequest::Mode::kOpen;
    return request;
}

// Also moves ws.currentPath to the path written, which after a full save is the default preset's.
// On false the error has been raised already and the caller just ends.
bool WritePreset(Workspace& ws, Host& host, const std::string& path, const std::string& content) {
    ws.currentPath = path;
    host.Yield();
    host.Yield();
    std::string error;
    if (WriteFileAtomically(path, content, &error)) return true;
    RaiseError(ws, path + "  File could not be written. " + error);
    return false;
}

// Needs ws.currentPath to name the file being loaded, which the load sets before reading.
void RefuseCorruptFile(Workspace& ws, Host& host) {
    RefuseEmptyFile(ws, host, ws.currentPath);
}

}  // namespace

std::string MultibandPresetText(Workspace& ws) {
    TextFileWriter writer;
    writer.WriteText(kMultibandPresetMagic);
    for (const char* box : kPresetBoxes) {
        const std::string& text = ws.ui.Text(box);
        const double value = StrictNumber(text).value_or(Val(text));
        writer.WriteText(ShortNumberText(value));
    }
    writer.WriteText("END!");
    return writer.Content();
}

void ComSaveMultiband_Click(Workspace& ws, Host& host) {
    const auto path =
        ChooseSaveFile(ws, host, PresetDialog(ws, FileDialogRequest::Mode::kSave), "Multiband Preset");
    if (!path) return;
    const std::string content = MultibandPresetText(ws);
    if (!WritePreset(ws, host, *path, content)) return;
    // Reached after the first write succeeded; if this one fails, the chosen file stays saved.
    if (!WritePreset(ws, host, ws.folders.program + kDefaultMultibandPresetName, content)) return;
    SetStatus(ws, host, "Multiband preset saved: " + *path);
}

void ComLoadMulti1_Click(Workspace& ws, Host& host) {
    const auto path = ChooseFile(host, PresetDialog(ws, FileDialogRequest::Mode::kOpen));
    if (!path) return;
    ws.currentPath = *path;
    host.Yield();
    host.Yield();
    std::string content, error;
    if (!ReadWholeFile(*path, content, &error)) {
        RaiseError(ws, *path + "  File could not be read. " + error);
        return;
    }
    if (content.empty()) return RefuseCorruptFile(ws, host);
    FieldReader reader(std::move(content), kFileFieldLimits);
    if (reader.ReadField() != kMultibandPresetMagic) {
        RaiseError(ws, "Not an VORN Multiband Preset.");
        return;
    }
    std::array<double, 4> values{};
    for (double& value : values) value = reader.ReadNumber();
    // Testing once after all four reads is enough because no box has been changed yet. The END!
    // line is not read here.
    if (reader.TooLong()) return RaiseError(ws, *path + reader.TooLongComplaint());
    if (reader.PastEnd()) return RefuseCorruptFile(ws, host);
    for (size_t i = 0; i < values.size(); ++i) ws.ui.Text(kPresetBoxes[i]) = PlainText(values[i]);
    RefreshCharts(ws, host);
    host.Yield();
}

}  // namespace vorn
