/*
 * Settles which samples an import reads: the chosen file itself or a temporary 16-bit 44100 Hz
 * copy. PrepareImportAudio sends ".wav" names through the chunk walk in RouteWav and probes other
 * names with the decoder; files that need it end in Convert, which fills the caller's
 * TemporaryAudioCopy. ws.analysis.convertedFrom is cleared first and set only after a successful
 * conversion, so later steps can tell from it that a copy is being read. The second half keeps the
 * toggle, the conversion mode and the stored setting in step.
 */
#include "analysis/import_conversion.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "analysis/wav_chunks.h"
#include "analysis/wav_reader.h"
#include "audio/wav16_converter.h"
#include "core/extra_settings_file.h"
#include "core/host.h"
#include "core/number_text.h"
#include "core/program_folders.h"
#include "core/program_log.h"
#include "core/workspace.h"

namespace vorn {
namespace {

// Looks at the file name only, so a dot in a folder name does not count: "/a.b/song" gives "",
// "Song.WAV" gives ".wav".
std::string LowerExtension(const std::string& path) {
    const std::string name = FileNamePart(path);
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return "";
    std::string extension = name.substr(dot);
    // The cast to unsigned char matters because tolower is undefined for the negative values a
    // plain char can hold in non-ASCII names.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

// Whether the file has bytes and does not begin as a RIFF or RF64 file.
bool HeadlessNonEmptyFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    char start[4] = {};
    file.read(start, sizeof start);
    // A file shorter than four bytes ends the read early, so only the bytes received are compared;
    // a file holding just "RI" counts as headless.
    const auto got = static_cast<size_t>(file.gcount());
    if (got == 0) return false;
    const std::string_view magic(start, got);
    return magic != "RIFF" && magic != "RF64";
}

// The one way out for a refusal: it raises the error, sets importFailed and returns kRefused, so
// callers can return its result directly. An empty reason leaves out the second line.
ImportRoute Refuse(Workspace& ws, const std::string& path, const std::string& reason) {
    RaiseError(ws, path + "   cannot import file." + (reason.empty() ? "" : "\n" + reason));
    ws.run.importFailed = 1;
    return ImportRoute::kRefused;
}

ImportRoute Convert(Workspace& ws, Host& host, TemporaryAudioCopy& copy, const AudioFileInfo& info) {
    // Held by value, so the messages and convertedFrom name the same file even if ws.currentPath
    // changes while the progress callback yields.
    const std::string path = ws.currentPath;
    const std::string name = FileNamePart(path);
    SetStatus(ws, host, "Converting " + name + " (" + DescribeAudioFormat(info) + ") to 16-bit 44100 Hz");
    std::string error;
    if (!copy.Make(error)) return Refuse(ws, path, error);
    ConversionOptions options;
    // Runs during the conversion and keeps the window alive through Yield. A part of 0.5 shows as
    // 49.95 on the bar.
    options.progress = [&ws, &host](double part) {
        ws.run.progress = part * 99.9;
        host.Yield();
        return true;
    };
    const ConversionResult result = ConvertToWav16(path, copy.Path(), options);
    // Reset before the result is checked, so a failed conversion does not leave the bar partway.
    ws.run.progress = 0;
    if (!result.ok) return Refuse(ws, path, result.error);
    // Clipping is only a warning; the import goes on with the clipped copy.
    if (result.clippedSamples > 0) {
        const std::string note = name + ": " + std::to_string(result.clippedSamples) +
                                 " samples were beyond full scale and were clipped in the conversion";
        ws.run.warningsRaised.push_back(note);
        SetStatus(ws, host, note);
    }
    // Set only now that the copy exists: import_texts.cpp takes a non-empty value as the sign to
    // name the import after this file and not after the copy.
    ws.analysis.convertedFrom = path;
    return ImportRoute::kConverted;
}

// A WAV file: read directly when it is 16-bit PCM at 44100 Hz (or the reader is to refuse it anyway),
// otherwise converted without a question (a 24- or 32-bit file is refused by the reader's own message
// only when conversion is off).
ImportRoute RouteWav(Workspace& ws, Host& host, TemporaryAudioCopy& copy) {
    const std::string& path = ws.currentPath;
    const WavLayout header = WalkWavChunks(path);
    // All three conditions must hold. A 16-bit PCM file at 48000 Hz fails the last one and goes on
    // to the conversion or, with conversion off, to the rate warning.
    if (header.IsPcm() && header.bits == 16 && header.sampleRate == kAnalysisRate)
        return ImportRoute::kDirect;
    if (!header.Found()) {
        // No WAV header: with conversion on, a file some decoder reads (another format named .wav) is
        // converted, and one that none reads is refused as not audio, with the decoder's reason. An empty
        // file or a damaged RIFF file keeps the reader's own refusal, which says what is wrong with it.
        AudioFileInfo info;
        std::string error;
        if (ws.analysis.conversion == AudioConversion::kNever || !HeadlessNonEmptyFile(path))
            return ImportRoute::kDirect;
        // Without a header a failed probe is a refusal; further down, with a header found, it
        // falls back to the direct route and leaves the verdict to the reader.
        if (!ProbeAudioFile(path, info, error))
            return Refuse(ws, path, "The file is not audio that can be read: " + error);
        return Convert(ws, host, copy, info);
    }
    if (ws.analysis.conversion == AudioConversion::kNever) {
        // A 16-bit PCM file that gets here has a rate other than 44100 Hz, since that case
        // returned above. It is still analysed, with the warning.
        if (header.IsPcm() && header.bits == 16)
            ws.run.warningsRaised.push_back(FileNamePart(path) +
                                            ": the spectrum assumes 44100 Hz; this file has " +
                                            std::to_string(header.sampleRate) + " Hz");
        return ImportRoute::kDirect;
    }
    AudioFileInfo info;
    std::string error;
    if (!ProbeAudioFile(path, info, error)) return ImportRoute::kDirect;
    return Convert(ws, host, copy, info);
}

}  // namespace

// An empty folder_ means Make did not succeed and there is nothing to remove. The error_code form
// of remove_all reports a failed removal through ec, which is ignored here, instead of throwing
// filesystem errors out of the destructor.
TemporaryAudioCopy::~TemporaryAudioCopy() {
    if (folder_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

bool TemporaryAudioCopy::Make(std::string& error) {
    std::error_code ec;
    std::string base = std::filesystem::temp_directory_path(ec).string();
    if (ec || base.empty()) base = "/tmp";
    if (base.back() != '/') base += '/';
    std::string pattern = base + "vorn-import-XXXXXX";
    // mkdtemp writes the unique name over the six X characters in place, so it needs a writable,
    // null-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) {
        error = "cannot make a temporary folder in " + base + ": " + std::strerror(errno);
        return false;
    }
    // Assigned only after the folder was made, so the destructor removes nothing that this object
    // did not create.
    folder_ = name.data();
    path_ = folder_ + "/converted.wav";
    return true;
}

bool HasAudioExtension(const std::string& path) {
    static const std::array<const char*, 7> kExtensions = {".wav",  ".flac", ".mp3", ".ogg",
                                                           ".opus", ".aif",  ".aiff"};
    const std::string extension = LowerExtension(path);
    return std::any_of(kExtensions.begin(), kExtensions.end(),
                       [&](const char* known) { return extension == known; });
}

ImportRoute PrepareImportAudio(Workspace& ws, Host& host, TemporaryAudioCopy& copy) {
    // A name left from an earlier converted import would otherwise be given to this file when it
    // is read directly.
    ws.analysis.convertedFrom.clear();
    const std::string& path = ws.currentPath;
    if (LowerExtension(path) == ".wav") return RouteWav(ws, host, copy);
    // With conversion off even a non-WAV name goes to the WAV reader, whose own checks then
    // decide.
    if (ws.analysis.conversion == AudioConversion::kNever) return ImportRoute::kDirect;
    AudioFileInfo info;
    std::string error;
    if (!ProbeAudioFile(path, info, error)) return Refuse(ws, path, error);
    return Convert(ws, host, copy, info);
}

}  // namespace vorn

namespace vorn {
namespace {

// One name serves both as the control's name and as the key in the extra settings.
constexpr const char* kToggle = "ConvertAudio";

void ApplyConversionToggle(Workspace& ws) {
    ws.analysis.conversion = ws.ui.Checked(kToggle) ? AudioConversion::kAlways : AudioConversion::kNever;
}

}  // namespace

void LoadConversionToggle(Workspace& ws) {
    const ExtraSettings settings = ReadExtraSettings(ws.folders.program);
    const auto it = settings.find(kToggle);
    ws.ui.Text(kToggle) = "Convert Other Audio to 16-bit 44100 Hz";
    // Only a stored "0" switches the toggle off; a missing entry or any other text leaves it on.
    ws.ui.Value(kToggle) = it != settings.end() && it->second == "0" ? 0 : 1;
    // Comes after the value is set, because the mode is derived from the toggle's state.
    ApplyConversionToggle(ws);
}

void ConvertAudioClicked(Workspace& ws, Host& host) {
    // The mode changes before the write, so when saving fails the error is raised but the choice
    // still holds for this session.
    ApplyConversionToggle(ws);
    std::string error;
    if (!WriteExtraSetting(ws.folders.program, kToggle, ws.ui.Checked(kToggle) ? "1" : "0", &error))
        RaiseError(ws, error);
    host.Yield();
}

}  // namespace vorn
