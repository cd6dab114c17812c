/*
 * Builds the whole analyzer file in one writer and replaces the file on disk only at the end.
 * Header, spectrum and signals go out in the fixed order in which ReadAnalyzerFile takes them, so
 * one missing or extra line would shift everything after it. The optional blocks follow the end
 * line.
 */
#include <string>

#include "core/program_log.h"
#include "core/text_file.h"
#include "core/workspace.h"
#include "database/analyzer_file.h"
#include "database/analyzer_file_format.h"
#include "database/audio_path_block.h"
#include "database/loudness_block.h"
#include "database/profile_block.h"
#include "database/spread_block.h"

namespace vorn {
namespace {

// A descriptive text must stay on its one line, or every later line of the file would move: line ends
// typed into a text box are written as blanks.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

void WriteHeader(Workspace& ws, TextFileWriter& out) {
    out.WriteText(analyzer_file::kMagic);
    for (const char* box : analyzer_file::kHeaderBoxes) out.WriteText(OneLine(ws.ui.Text(box)));
    // Written even when the info text is empty: the reader takes the line after this marker as the
    // info text, whatever it holds.
    out.WriteText(analyzer_file::kTextMarker);
    out.WriteText(OneLine(ws.ui.Text(analyzer_file::kInfoBox)));
    out.WriteText(analyzer_file::kBufferMarker);
    // The reader steps over this number and the next and goes by its own row constants.
    out.WriteNumber(analyzer_file::kLastSpectrumRow + 1);
    out.WriteNumber(4);
}

void WriteSpectrum(Workspace& ws, Host& host, TextFileWriter& out) {
    for (int row = 0; row <= analyzer_file::kLastSpectrumRow; ++row) {
        for (int channel : {kFrequency, kLeft, kRight})
            out.WriteText(OneLine(ws.spectrum.Text(row, channel, kBuffer)));
        SetProgress(ws, host, row, 1001);
    }
}

void WriteSignals(Workspace& ws, Host& host, TextFileWriter& out) {
    out.WriteText(analyzer_file::kSignalsMarker);
    for (int row = 0; row <= analyzer_file::kLastSignalRow; ++row) {
        for (int signal : {kRmsLeft, kRmsRight, kBbLeft, kBbRight})
            out.WriteText(OneLine(ws.signals.Text(row, signal, kSignalBuffer)));
        SetProgress(ws, host, row, 1001);
    }
    // Closes the fixed part: 12 header lines, 1002 x 3 of spectrum, the signals marker, 1001 x 4
    // of signals and this line make 7024.
    out.WriteText(analyzer_file::kEndMarker);
}

}  // namespace

bool SaveAnalyzerFile(Workspace& ws, Host& host, const std::string& path) {
    SetStatus(ws, host, "Saving VORN Analyzer File");
    if (path.empty()) {
        RaiseError(ws, "Internal Buffer not Loaded or Selected File is not an Audio File.");
        return false;
    }
    TextFileWriter out;
    WriteHeader(ws, out);
    WriteSpectrum(ws, host, out);
    WriteSignals(ws, host, out);
    // ReadEndBlocks stops at the first damaged block, so the order decides what damage costs: with
    // the paths last, a bad path leaves the figures before it readable.
    WriteLoudnessBlock(out, ws.loudness.buffer);
    WriteSpreadBlock(out, ws.range.buffer);
    WriteProfileBlock(out, ws.profile.buffer);
    WriteAudioPathBlock(out, ws.profile.buffer.audioPath);
    WriteMemberAudioPathsBlock(out, ws.profile.buffer.memberAudioPaths);
    std::string error;
    if (!WriteFileAtomically(path, out.Content(), &error)) {
        RaiseError(ws, path + "  cannot be saved (" + error + ").");
        return false;
    }
    SetStatus(ws, host, path + " saved.");
    return true;
}

}  // namespace vorn
