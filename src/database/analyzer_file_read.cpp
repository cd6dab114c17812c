#include <filesystem>
#include <string>
#include <system_error>

#include "core/host.h"
#include "core/program_log.h"
#include "core/text_file.h"
#include "core/workspace.h"
#include "database/analyzer_file.h"
#include "database/analyzer_file_format.h"
#include "database/audio_path_block.h"
#include "database/end_blocks.h"
#include "database/loudness_block.h"
#include "database/profile_block.h"
#include "database/spread_block.h"

namespace vorn {
namespace {

// Analyzer files are about 50 KB; anything far larger is not one and is not taken into memory.
constexpr std::uintmax_t kLargestReadableFile = std::uintmax_t{64} << 20;

bool HasAnalyzerExtension(const std::string& path) {
    return path.size() >= 3 && path.compare(path.size() - 3, 3, "vrn") == 0;
}

// The file's bytes, or false after raising the matching error (and the message box of an empty file).
bool LoadContent(Workspace& ws, Host& host, const std::string& path, std::string& content) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        RaiseError(ws, path + "  File not found.");
        return false;
    }
    std::string error;
    if (!ReadWholeFile(path, content, &error, kLargestReadableFile)) {
        RaiseError(ws, path + "  cannot be read (" + error + ").");
        return false;
    }
    if (content.empty()) {
        RefuseEmptyFile(ws, host, path);
        return false;
    }
    return true;
}

// Reads one field into `target` unless the file has ended; returns false at the end of the file.
bool ReadInto(FieldReader& in, std::string& target) {
    std::string field = in.ReadField();
    if (in.PastEnd()) return false;
    target = std::move(field);
    return true;
}

// ReadInto for a number held as text: the field is held to the number limit.
bool ReadNumberInto(FieldReader& in, std::string& target) {
    std::string field = in.ReadNumberField();
    if (in.PastEnd()) return false;
    target = std::move(field);
    return true;
}

// Raises path + `complaint`, or path + the line complaint when the read stopped at a line too long.
void RaiseReadError(Workspace& ws, const FieldReader& in, const std::string& path,
                    const std::string& complaint) {
    RaiseError(ws, path + (in.TooLong() ? in.TooLongComplaint() : complaint));
}

// Lines 2..9: the six metadata texts and the optional info text. Returns the field read ahead (the
// section marker expected next), or "" with `cut` set when the file ended inside the header; texts
// the file no longer holds keep their old values.
std::string ReadHeaderTexts(Workspace& ws, FieldReader& in, bool& cut) {
    cut = false;
    for (const char* box : analyzer_file::kHeaderBoxes)
        if (!ReadInto(in, ws.ui.Text(box))) cut = true;
    std::string ahead = in.ReadField();
    if (ahead == analyzer_file::kTextMarker) {
        if (!ReadInto(in, ws.ui.Text(analyzer_file::kInfoBox))) cut = true;
        ahead = in.ReadField();
    }
    if (in.PastEnd()) cut = true;
    return ahead;
}

void CopyTextsToBufferInfo(Workspace& ws) {
    int kind = kInfoFileName;
    for (const char* box : analyzer_file::kHeaderBoxes) ws.bufferInfo.At(kBuffer, kind++) = ws.ui.Text(box);
    ws.bufferInfo.At(kBuffer, kInfoText) = ws.ui.Text(analyzer_file::kInfoBox);
}

// Rows 0..1001 of the spectrum; false when the file ends first (the rows not reached keep their texts).
bool ReadSpectrumRows(Workspace& ws, Host& host, FieldReader& in) {
    in.ReadNumber();  // spectrum row count
    in.ReadNumber();  // channel records per row
    for (int row = 0; row <= analyzer_file::kLastSpectrumRow; ++row) {
        for (int channel : {kFrequency, kLeft, kRight}) {
            std::string text;
            if (!ReadNumberInto(in, text)) return false;
            ws.spectrum.SetText(row, channel, kBuffer, text);
        }
        SetProgress(ws, host, row, 1001);
    }
    return true;
}

// Rows 0..1000 of the signals; false when the file ends first.
bool ReadSignalRows(Workspace& ws, Host& host, FieldReader& in) {
    for (int row = 0; row <= analyzer_file::kLastSignalRow; ++row) {
        for (int signal : {kRmsLeft, kRmsRight, kBbLeft, kBbRight}) {
            std::string text;
            if (!ReadNumberInto(in, text)) return false;
            ws.signals.SetText(row, signal, kSignalBuffer, text);
        }
        SetProgress(ws, host, row, 1000);
    }
    return true;
}

// The two table sections after "BUFFER!"; raises the buffers-section error when a marker is missing or
// the file ends early.
bool ReadTables(Workspace& ws, Host& host, FieldReader& in, const std::string& path) {
    const std::string sectionError = "  VORN file error read in buffers section.";
    if (!ReadSpectrumRows(ws, host, in) || in.ReadField() != analyzer_file::kSignalsMarker) {
        RaiseReadError(ws, in, path, sectionError);
        return false;
    }
    if (!ReadSignalRows(ws, host, in) || in.ReadField() != analyzer_file::kEndMarker) {
        RaiseReadError(ws, in, path, sectionError);
        return false;
    }
    return true;
}

// The optional loudness, spread, profile and audio path blocks after "END!". Damaged blocks leave the
// figures "not measured" and the spread unknown, and raise an error naming the file; the rest of the read
// stands as it is. A damaged profile block leaves only the profile not measured, a damaged audio path
// block (the last one written) only the path unknown.
void ReadBlocksAfterEnd(Workspace& ws, FieldReader& in, const std::string& path) {
    const EndBlocks blocks = ReadEndBlocks(in, {kLoudnessMarker}, {kSpreadMarker}, {kProfileMarker},
                                           {kAudioPathMarker, kMemberAudioPathsMarker});
    if (!blocks.damage.empty()) {
        ++ws.loudness.damagedBlocks;
        RaiseError(ws, path + EndBlocksComplaint(blocks));
        if (!blocks.profileDamaged && !blocks.audioDamaged) return;
    }
    if (const auto found = blocks.profiles.find(kProfileMarker);
        found != blocks.profiles.end() && !blocks.profileDamaged)
        ws.profile.buffer = found->second;
    if (const auto found = blocks.loudness.find(kLoudnessMarker); found != blocks.loudness.end())
        ws.loudness.buffer = found->second;
    if (const auto found = blocks.spreads.find(kSpreadMarker); found != blocks.spreads.end())
        ws.range.buffer = found->second;
    if (const auto found = blocks.audioPaths.find(kAudioPathMarker);
        found != blocks.audioPaths.end() && !blocks.audioDamaged)
        ws.profile.buffer.audioPath = found->second;
    if (!blocks.audioDamaged) ws.profile.buffer.memberAudioPaths = blocks.memberAudioPaths;
}

}  // namespace

bool ReadAnalyzerFile(Workspace& ws, Host& host, const std::string& path, AnalyzerReadMode mode) {
    const size_t errorsBefore = ws.run.errorsRaised.size();
    SetStatus(ws, host, "Loading " + path);
    if (!HasAnalyzerExtension(path)) {
        std::error_code ec;
        const bool folder = std::filesystem::is_directory(path, ec);
        RaiseError(ws, "Loadinf " + path + "  is not Correct." + (folder ? " (Is a directory)" : ""));
        return false;
    }
    if (mode == AnalyzerReadMode::kFull) {
        ws.loudness.buffer = {};
        ws.range.buffer = {};
        ws.profile.buffer = {};
    }
    std::string content;
    if (!LoadContent(ws, host, path, content)) return false;
    FieldReader in(std::move(content), kFileFieldLimits);
    if (in.ReadField() != analyzer_file::kMagic) {
        RaiseError(ws, path + "  Not a VORN file.");
        RecalcSignals(ws, host);
        return false;
    }
    ws.ui.Text("VORNver") = analyzer_file::kMagic;
    bool cut = false;
    const std::string ahead = ReadHeaderTexts(ws, in, cut);
    CopyTextsToBufferInfo(ws);
    if (mode == AnalyzerReadMode::kHeaderOnly) {
        if (cut) RaiseReadError(ws, in, path, "  VORN file error read.");
        return ws.run.errorsRaised.size() == errorsBefore;
    }
    bool whole = false;
    if (ahead != analyzer_file::kBufferMarker) {
        RaiseReadError(ws, in, path, "  VORN file error read.");
    } else {
        whole = ReadTables(ws, host, in, path);
    }
    RecalcSignals(ws, host);
    const bool read = ws.run.errorsRaised.size() == errorsBefore;
    if (whole) ReadBlocksAfterEnd(ws, in, path);
    return read;
}

}  // namespace vorn
