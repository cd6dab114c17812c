/*
 * Reads and writes user EQ files and keeps the default file in step with them. A read goes through
 * ParseUserEq into a separate result, and ReadUserEqFile copies it to `ws` only after all checks
 * have passed, so a refused file changes nothing. Writing builds the whole content in memory
 * through LayoutFileContent and hands it to an atomic write. The line order in LayoutFileContent
 * and ParseUserEq must stay the same.
 */
#include "eq/user_eq_file.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "core/host.h"
#include "core/number_text.h"
#include "core/program_log.h"
#include "core/text_file.h"
#include "core/workspace.h"
#include "database/file_choice.h"
#include "eq/eq_layouts.h"

namespace vorn {
namespace {

constexpr const char* kMagic = "VORN USER EQ PRESET V1.0";
constexpr const char* kNotUserEq = "Not a VORN user EQ preset file.";

// `freq` is read from index 1 to bandCount, matching `bandFreq`; element 0 is skipped but has to
// exist.
std::string LayoutFileContent(int bandCount, const double* freq, const std::string& title) {
    TextFileWriter writer;
    writer.WriteText(kMagic);
    writer.WriteText(ShortNumberText(bandCount));
    for (int k = 1; k <= bandCount; ++k) writer.WriteText(ShortNumberText(freq[k]));
    writer.WriteText(title);
    writer.WriteText("END!");
    return writer.Content();
}

// The layout of a file, read whole before anything changes.
struct UserEqRead {
    bool ok = false;
    EqLayout layout;
    std::string tooLong;  // the line complaint when the read stopped at a line too long
};

UserEqRead ParseUserEq(std::string content) {
    UserEqRead result;
    FieldReader reader(std::move(content), kFileFieldLimits);
    if (reader.ReadField() != kMagic) return result;
    const std::optional<double> count = StrictNumber(reader.ReadNumberField());
    // Noted before the count is judged, so that a line too long is reported as such and not as a
    // foreign file.
    if (reader.TooLong()) result.tooLong = reader.TooLongComplaint();
    if (!count) return result;
    const long long bands = RoundHalfEven(*count);
    // Checked before the loop because ReadUserEqFile later writes to index k + 1 of the band
    // arrays. A count of 0 is accepted and gives an empty layout.
    if (bands < 0 || bands > EqState::kMaxBands) return result;
    for (long long k = 1; k <= bands; ++k) {
        std::string field = reader.ReadNumberField();
        // The number has to be taken before the next line moves the text away.
        result.layout.freq.push_back(Val(field));
        result.layout.labels.push_back(std::move(field));
    }
    result.layout.title = reader.ReadField();
    // Completeness is judged after the title: running past the end on the way there means the file
    // was cut short. The closing line is not read.
    result.ok = !reader.PastEnd();
    if (reader.TooLong()) result.tooLong = reader.TooLongComplaint();
    return result;
}

}  // namespace

std::string UserEqFileContent(Workspace& ws) {
    const int bands = std::clamp(ws.eq.bandCount, 0, EqState::kMaxBands);
    return LayoutFileContent(bands, ws.eq.bandFreq.data(), ws.ui.Text("PluginBandsLabel"));
}

std::string ShippedUserEqContent() {
    const EqLayout layout = MakeFixedLayout(FixedLayout::kStandard31);
    // The leading 0 shifts the frequencies to start at index 1, as LayoutFileContent expects.
    std::vector<double> freq(1, 0.0);
    freq.insert(freq.end(), layout.freq.begin(), layout.freq.end());
    return LayoutFileContent(static_cast<int>(layout.freq.size()), freq.data(), layout.title);
}

std::string DefaultUserEqPath(const Workspace& ws) {
    return ws.folders.program + "UserEQpreset.vue";
}

bool ReadUserEqFile(Workspace& ws, Host& host, const std::string& path) {
    std::string content;
    std::string error;
    if (!ReadWholeFile(path, content, &error)) {
        RaiseError(ws, path + "  File not found or unreadable. (" + error + ")");
        return false;
    }
    if (content.empty()) {
        RefuseEmptyFile(ws, host, path);
        return false;
    }
    UserEqRead read = ParseUserEq(std::move(content));
    // Tested before `ok`, since a read stopped by a long line can fail that test too and would get
    // the less exact message.
    if (!read.tooLong.empty()) {
        RaiseError(ws, path + read.tooLong);
        return false;
    }
    if (!read.ok) {
        RaiseError(ws, kNotUserEq);
        return false;
    }
    // Labels are the frequency texts as read (the reading drops their leading blank).
    ws.ui.Text("PluginBandsLabel") = read.layout.title;
    ws.eq.bandCount = static_cast<int>(read.layout.freq.size());
    // The layout counts from 0 and the band arrays from 1. Entries above the new band count keep
    // their old values.
    for (size_t k = 0; k < read.layout.freq.size(); ++k) {
        ws.eq.bandFreq[k + 1] = read.layout.freq[k];
        ws.eq.bandLabel[k + 1] = read.layout.labels[k];
    }
    return true;
}

bool WriteUserEqFile(Workspace& ws, const std::string& path) {
    std::string error;
    if (WriteFileAtomically(path, UserEqFileContent(ws), &error)) return true;
    RaiseError(ws, path + "  File could not be written. " + error);
    return false;
}

// The result can be dropped because WriteUserEqFile raises the error itself.
void SaveCurrentEqLayout(Workspace& ws, Host& host) {
    WriteUserEqFile(ws, DefaultUserEqPath(ws));
    host.Yield();
}

void SaveUserEq(Workspace& ws, Host& host) {
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::kSave;
    request.title = "Save User EQ";
    request.startFolder = ws.folders.program;
    request.fileName = "UserEQ1";
    request.filter = "VORN User EQ Preset (*.vue)|*.vue|";
    const std::optional<std::string> path = ChooseSaveFile(ws, host, request, "User EQ");
    if (!path) return;
    // The default file is replaced only after the chosen file was written, so a failed save leaves
    // it as it was.
    if (!WriteUserEqFile(ws, *path)) return;
    WriteUserEqFile(ws, DefaultUserEqPath(ws));
    SetStatus(ws, host, "Saved User EQ  " + DefaultUserEqPath(ws));
}

// The loading message is replaced only on success; after a failure the error raised by the read
// stands.
void LoadDefaultEq(Workspace& ws, Host& host) {
    const std::string path = DefaultUserEqPath(ws);
    ws.ui.Text("Progress1") = path + "   Default user EQ Preset loading.";
    host.Yield();
    if (ReadUserEqFile(ws, host, path)) SetStatus(ws, host, path + "   Default user EQ Preset loaded.");
}

bool InstallDefaultUserEq(Workspace& ws) {
    const std::string path = DefaultUserEqPath(ws);
    std::error_code ec;
    // A file that is found is kept whatever it holds, so the user's last layout survives a start.
    // With `ec` the check does not throw; if it fails it counts as missing and the install is
    // tried.
    if (std::filesystem::exists(path, ec)) return true;
    std::string error;
    if (WriteFileAtomically(path, ShippedUserEqContent(), &error)) return true;
    RaiseError(ws, path + "  Default user EQ Preset is missing and could not be installed. " + error);
    return false;
}

}  // namespace vorn
