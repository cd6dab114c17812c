/*
 * Saves a comparison as one long run of text fields and loads it back. Up to "END" a field is
 * known by its position, so the Write functions and their Read counterparts must walk the same
 * loops in the same order. FullDataReader hands the fields out and leaves a workspace value alone
 * once the file has ended. Fields are stored as they are read, so a load that stops midway leaves
 * the earlier sections replaced. After "END" come the loudness, spread, profile and audio path
 * blocks, which are looked up by marker.
 */
#include "exports/full_data_file.h"

#include <algorithm>
#include <optional>

#include "charts/refresh_charts.h"
#include "core/command_map.h"
#include "core/host.h"
#include "core/number_text.h"
#include "core/program_log.h"
#include "core/text_file.h"
#include "core/workspace.h"
#include "database/audio_path_block.h"
#include "database/end_blocks.h"
#include "database/file_choice.h"
#include "database/loudness_block.h"
#include "database/profile_block.h"
#include "database/spread_block.h"
#include "eq/eq_final.h"
#include "eq/eq_suggestion.h"

namespace vorn {
namespace {

constexpr const char* kMagic = "VORN DATA FILE 1.0";
constexpr const char* kMetadataBoxes[] = {"NewFileName1", "NewArtistName1", "NewAlbumName1",
                                          "NewSongName1", "NewStyleName1",  "NewDateName1"};
constexpr const char* kCaptions[] = {"Chart1Label", "Chart2Label", "Chart3label", "Chart8label",
                                     "Chart7label"};
// These counts are not written to the file; changing one shifts the fields that follow and puts
// existing files out of step.
constexpr int kStoredColumns = 6;  // Buffer, Source, Ref, EQS, EQF, Preset
constexpr int kNameColumns = 6;    // BufferInfoTable columns 0..5
constexpr int kNameKinds = 10;

// A cell is stored as the signed plain text of its number, so an empty cell is stored as " 0".
void WriteCell(TextFileWriter& writer, const TableCell& cell) {
    writer.WriteText(SignedPlainText(cell.Value()));
}

void WriteHeader(TextFileWriter& writer, Workspace& ws) {
    writer.WriteText(kMagic);
    for (const char* box : kMetadataBoxes) writer.WriteText(ws.ui.Text(box));
    for (const char* caption : kCaptions) writer.WriteText(ws.ui.Text(caption));
    writer.WriteText("TEXT!");
    writer.WriteText(ws.ui.Text("VRNtext1"));
    writer.WriteText("NAMES!");
    for (int column = 0; column < kNameColumns; ++column)
        for (int kind = 0; kind < kNameKinds; ++kind) writer.WriteText(ws.bufferInfo.At(column, kind));
}

void WriteSpectrum(TextFileWriter& writer, Workspace& ws) {
    writer.WriteText("BUFFER!");
    writer.WriteNumber(1002);
    writer.WriteNumber(4);
    // Row 0 is left out. The frequency block comes first as 1001 x 6 = 6006 fields, then each row
    // gives its six left and six right cells.
    for (int row = 1; row <= 1001; ++row)
        for (int column = 0; column < kStoredColumns; ++column)
            WriteCell(writer, ws.spectrum.Cell(row, kFrequency, column));
    for (int row = 1; row <= 1001; ++row) {
        for (int channel : {kLeft, kRight})
            for (int column = 0; column < kStoredColumns; ++column)
                WriteCell(writer, ws.spectrum.Cell(row, channel, column));
        ws.run.progress = 99.9 * row / 1001;
    }
}

void WriteSignals(TextFileWriter& writer, Workspace& ws) {
    writer.WriteText("SIGNALS!");
    for (int row = 1; row <= 1001; ++row)
        for (int signal = 0; signal < SignalsTable::kSignals; ++signal)
            for (int column = 0; column < SignalsTable::kColumns; ++column)
                WriteCell(writer, ws.signals.Cell(row, signal, column));
}

void WriteBands(TextFileWriter& writer, Workspace& ws) {
    writer.WriteText("EQBANDS!");
    // ReadBands refuses a count outside 0..kMaxBands, so the clamp keeps the file loadable and the
    // loop within that range.
    const int bands = std::clamp(ws.eq.bandCount, 0, EqState::kMaxBands);
    writer.WriteNumber(bands);
    for (int b = 1; b <= bands; ++b) {
        // The band arrays are used from element 1; element 0 is neither saved nor loaded.
        const auto i = static_cast<size_t>(b);
        writer.WriteNumber(ws.eq.bandFreq[i]);
        writer.WriteText(ws.eq.bandLabel[i]);
        writer.WriteNumber(ws.eq.bandGainLeft[i]);
        writer.WriteNumber(ws.eq.bandGainRight[i]);
        ws.run.progress = 99.9 * b / bands;
    }
    writer.WriteText("END");
}

// Reads fields one by one; once the file has ended, nothing read is stored any more.
class FullDataReader {
  public:
    explicit FullDataReader(std::string content) : reader_(std::move(content), kFileFieldLimits) {}

    // PastEnd is asked after the read, so the field is read first and dropped when it lies past
    // the end. An empty field inside the file is still a value, distinct from nullopt.
    std::optional<std::string> Next() {
        std::string field = reader_.ReadField();
        if (reader_.PastEnd()) return std::nullopt;
        return field;
    }
    // Next for a number field, held to the number limit.
    std::optional<std::string> NextNumber() {
        std::string field = reader_.ReadNumberField();
        if (reader_.PastEnd()) return std::nullopt;
        return field;
    }
    // Raises `message`; once the read stopped at a line too long, raises that instead, once.
    void Raise(Workspace& ws, const std::string& path, std::string message) {
        if (!reader_.TooLong()) return RaiseError(ws, std::move(message));
        if (!tooLongRaised_) RaiseError(ws, path + reader_.TooLongComplaint());
        tooLongRaised_ = true;
    }
    // Uses up a field even when it does not match; a file that has ended matches no marker.
    bool NextIs(const char* marker) { return Next() == std::optional<std::string>(marker); }
    void Into(std::string& target) {
        if (std::optional<std::string> field = Next()) target = std::move(*field);
    }
    void Into(TableCell& cell) {
        if (std::optional<std::string> field = NextNumber()) cell.SetText(*field);
    }

    // The fields after the end line.
    FieldReader& Rest() { return reader_; }

  private:
    FieldReader reader_;
    // ReadSignals and ReadBands carry on after a wrong marker, so one overlong line can lead to
    // several Raise calls in a load; this flag lets the first through.
    bool tooLongRaised_ = false;
};

// A wrong first field stops before any box is filled. A missing "NAMES!" stops later, when the
// metadata boxes, the captions and VRNtext1 have already been replaced.
bool ReadHeader(FullDataReader& in, Workspace& ws, const std::string& path) {
    if (!in.NextIs(kMagic)) {
        RaiseError(ws, path + " Is not an VORN Data File.");
        return false;
    }
    for (const char* box : kMetadataBoxes) in.Into(ws.ui.Text(box));
    for (const char* caption : kCaptions) in.Into(ws.ui.Text(caption));
    // Steps over "TEXT!" without checking it; without this read "TEXT!" would land in VRNtext1 and
    // the "NAMES!" test would fail.
    in.Next();
    in.Into(ws.ui.Text("VRNtext1"));
    if (!in.NextIs("NAMES!")) {
        in.Raise(ws, path, path + " Error Reading File.");
        return false;
    }
    for (int column = 0; column < kNameColumns; ++column)
        for (int kind = 0; kind < kNameKinds; ++kind) in.Into(ws.bufferInfo.At(column, kind));
    return true;
}

bool ReadSpectrum(FullDataReader& in, Workspace& ws, Host& host, const std::string& path) {
    if (!in.NextIs("BUFFER!")) {
        in.Raise(ws, path, path + " Error Reading File.");
        return false;
    }
    // The two numbers after the marker, 1002 and 4 in a saved file, are skipped: the loops below
    // run on fixed counts.
    in.Next();
    in.Next();
    for (int row = 1; row <= 1001; ++row)
        for (int column = 0; column < kStoredColumns; ++column)
            in.Into(ws.spectrum.Cell(row, kFrequency, column));
    for (int row = 1; row <= 1001; ++row) {
        for (int channel : {kLeft, kRight})
            for (int column = 0; column < kStoredColumns; ++column)
                in.Into(ws.spectrum.Cell(row, channel, column));
        ws.run.progress = 99.9 * row / 1001;
    }
    host.Yield();
    return true;
}

// A wrong marker raises an error but does not end the load: its field is used up and the cells are
// filled from the next field on.
void ReadSignals(FullDataReader& in, Workspace& ws, const std::string& path) {
    if (!in.NextIs("SIGNALS!")) in.Raise(ws, path, "Error Signals Loading  " + path);
    for (int row = 1; row <= 1001; ++row)
        for (int signal = 0; signal < SignalsTable::kSignals; ++signal)
            for (int column = 0; column < SignalsTable::kColumns; ++column)
                in.Into(ws.signals.Cell(row, signal, column));
}

bool ReadBands(FullDataReader& in, Workspace& ws, const std::string& path) {
    if (!in.NextIs("EQBANDS!")) in.Raise(ws, path, "Error EQ Preset Loading  " + path);
    // The count is rounded to a whole number and checked while still wide, before it is narrowed
    // to int and sets how far the loop indexes the band arrays. A halfway count goes to the even
    // side, 2.5 to 2.
    const long long bands = RoundHalfEven(Val(in.NextNumber().value_or("")));
    if (bands < 0 || bands > EqState::kMaxBands) {
        in.Raise(ws, path, path + " Error Reading File.");
        return false;
    }
    ws.eq.bandCount = static_cast<int>(bands);
    for (int b = 1; b <= bands; ++b) {
        const auto i = static_cast<size_t>(b);
        if (std::optional<std::string> f = in.NextNumber()) ws.eq.bandFreq[i] = Val(*f);
        in.Into(ws.eq.bandLabel[i]);
        if (std::optional<std::string> g = in.NextNumber()) ws.eq.bandGainLeft[i] = Val(*g);
        if (std::optional<std::string> g = in.NextNumber()) ws.eq.bandGainRight[i] = Val(*g);
        ws.run.progress = 99.9 * b / 1001;
    }
    return true;
}

// The source's and the reference's loudness blocks and the reference's spread after "END"; damaged
// blocks leave both "not measured" and the range unknown, and raise an error naming the file.
void ReadLoudness(FullDataReader& in, Workspace& ws, const std::string& path) {
    const EndBlocks blocks = ReadEndBlocks(
        in.Rest(), {kSourceLoudnessMarker, kReferenceLoudnessMarker}, {kReferenceSpreadMarker},
        {kSourceProfileMarker, kReferenceProfileMarker}, {kSourceAudioPathMarker, kReferenceAudioPathMarker});
    if (!blocks.damage.empty()) {
        ++ws.loudness.damagedBlocks;
        RaiseError(ws, path + EndBlocksComplaint(blocks));
        // Damage that touches neither profiles nor audio paths ends here with nothing stored.
        // Otherwise the damaged one of those two kinds is skipped, and the loudness and spread
        // blocks that were found are still taken.
        if (!blocks.profileDamaged && !blocks.audioDamaged) return;
    }
    if (const auto found = blocks.profiles.find(kSourceProfileMarker);
        found != blocks.profiles.end() && !blocks.profileDamaged)
        ws.profile.source = found->second;
    if (const auto found = blocks.profiles.find(kReferenceProfileMarker);
        found != blocks.profiles.end() && !blocks.profileDamaged)
        ws.profile.reference = found->second;
    if (const auto found = blocks.loudness.find(kSourceLoudnessMarker); found != blocks.loudness.end())
        ws.loudness.source = found->second;
    if (const auto found = blocks.loudness.find(kReferenceLoudnessMarker); found != blocks.loudness.end())
        ws.loudness.reference = found->second;
    // The spread was taken around the kRef column when saving, so the range is rebuilt from that
    // column as just loaded; the spectrum must be read before this.
    if (const auto found = blocks.spreads.find(kReferenceSpreadMarker); found != blocks.spreads.end())
        ws.range.reference = RangeAroundCurve(found->second, ws.spectrum, kRef);
    // Comes after the profiles because assigning a profile replaces its audioPath as well.
    if (const auto found = blocks.audioPaths.find(kSourceAudioPathMarker);
        found != blocks.audioPaths.end() && !blocks.audioDamaged)
        ws.profile.source.audioPath = found->second;
    if (const auto found = blocks.audioPaths.find(kReferenceAudioPathMarker);
        found != blocks.audioPaths.end() && !blocks.audioDamaged)
        ws.profile.reference.audioPath = found->second;
}

// Header, spectrum and band failures end the load at once; a wrong signals marker does not.
// Without "END" the blocks behind it are not read, so loudness, range and profiles stay cleared.
void ReadBody(FullDataReader& in, Workspace& ws, Host& host, const std::string& path) {
    if (!ReadHeader(in, ws, path) || !ReadSpectrum(in, ws, host, path)) return;
    ReadSignals(in, ws, path);
    if (!ReadBands(in, ws, path)) return;
    if (!in.NextIs("END")) return in.Raise(ws, path, path + " Not loaded ok, error in file");
    // Set before the end blocks are read, so an error about a damaged block follows the Loaded
    // status.
    SetStatus(ws, host, path + " Loaded.");
    ReadLoudness(in, ws, path);
}

FileDialogRequest FullDataDialog(Workspace& ws, FileDialogRequest::Mode mode) {
    FileDialogRequest request;
    request.mode = mode;
    request.startFolder = ws.ui.Text("Dir2").empty() ? ws.folders.sources : ws.ui.Text("Dir2");
    request.filter = "VORN Full Data (*.vfd)|*.vfd|";
    request.mustExist = mode == FileDialogRequest::Mode::kOpen;
    return request;
}

}  // namespace

// The order up to WriteBands is fixed by ReadBody, which reads by position. The reference range is
// stored as a spread around its curve, the counterpart of the rebuild in ReadLoudness.
std::string FullDataFileContent(Workspace& ws, Host& host) {
    TextFileWriter writer;
    WriteHeader(writer, ws);
    WriteSpectrum(writer, ws);
    host.Yield();
    WriteSignals(writer, ws);
    WriteBands(writer, ws);
    WriteLoudnessBlock(writer, ws.loudness.source, kSourceLoudnessMarker);
    WriteLoudnessBlock(writer, ws.loudness.reference, kReferenceLoudnessMarker);
    WriteSpreadBlock(writer, SpreadAroundCurve(ws.range.reference, ws.spectrum, kRef),
                     kReferenceSpreadMarker);
    WriteProfileBlock(writer, ws.profile.source, kSourceProfileMarker);
    WriteProfileBlock(writer, ws.profile.reference, kReferenceProfileMarker);
    WriteAudioPathBlock(writer, ws.profile.source.audioPath, kSourceAudioPathMarker);
    WriteAudioPathBlock(writer, ws.profile.reference.audioPath, kReferenceAudioPathMarker);
    return writer.Content();
}

bool ReadFullDataFields(Workspace& ws, Host& host, const std::string& path) {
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
    FullDataReader in(std::move(content));
    // Cleared once the file is known to be readable and not empty. A file without these blocks
    // would otherwise leave the previous comparison's figures beside the new curves.
    ws.loudness.source = {};
    ws.loudness.reference = {};
    ws.range.reference = {};
    ws.profile.source = {};
    ws.profile.reference = {};
    ReadBody(in, ws, host, path);
    // True even when ReadBody stopped with an error, since the workspace has changed by then.
    return true;
}

void ReadFullDataFile(Workspace& ws, Host& host, const std::string& path) {
    // A partly read file passes this test too, so the results are recomputed from whatever was
    // stored.
    if (!ReadFullDataFields(ws, host, path)) return;
    RecalcEqSuggestion(ws, host);
    host.Yield();
    CalcEqFinal(ws, host);
    host.Yield();
    RefreshCharts(ws, host);
    host.Yield();
}

void SaveFullData(Workspace& ws, Host& host) {
    SetStatus(ws, host, "Saving VORN Full Data");
    SetStatus(ws, host, "Select File to Save VORN Full Data");
    const std::optional<std::string> path =
        ChooseSaveFile(ws, host, FullDataDialog(ws, FileDialogRequest::Mode::kSave), "Full Data");
    if (!path) return;
    // Set before the write, so it holds the chosen path even when writing fails.
    ws.currentPath = *path;
    std::string error;
    if (!WriteFileAtomically(*path, FullDataFileContent(ws, host), &error)) {
        RaiseError(ws, *path + "  File could not be written. " + error);
        return;
    }
    SetStatus(ws, host, "Full Data saved: " + *path);
}

void LoadFullData(Workspace& ws, Host& host) {
    SetStatus(ws, host, "Load VORN Full Data");
    SetStatus(ws, host, "Select File to Load VORN Full Data");
    const std::optional<std::string> path =
        ChooseFile(host, FullDataDialog(ws, FileDialogRequest::Mode::kOpen));
    if (!path) return;
    ws.currentPath = *path;
    ReadFullDataFile(ws, host, *path);
}

// Each handler is registered twice, under an event name and under a menu path, so both lead to the
// same function.
void RegisterFullDataCommands(CommandMap& map) {
    map.Add("SaveVORNfullData2axcd_Click", SaveFullData);
    map.Add("LoadVornFullDataFile1a2ad_Click", LoadFullData);
    map.Add("File|Save Full Data", SaveFullData);
    map.Add("File|Load Full Data", LoadFullData);
}

}  // namespace vorn
