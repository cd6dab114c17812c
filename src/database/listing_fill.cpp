// Filling the listing grid from the folder of `Dir2`: WAV files with their header fields (and audio files
// of the other formats the decoder reads, with what the decoder tells of them), analyzer files
// with their descriptive header lines.
#include <array>
#include <ctime>
#include <fstream>

#include "analysis/wav_chunks.h"
#include "audio/audio_decoder.h"
#include "core/host.h"
#include "core/number_text.h"
#include "core/program_log.h"
#include "core/workspace.h"
#include "database/analyzer_file.h"
#include "database/folder_scan.h"
#include "database/listing.h"

namespace vorn {
namespace {

struct Layout {
    std::array<const char*, 9> headings;
    std::array<int, 9> widths;  // twips
    int cols;
};

constexpr int kNumberColumnWidth = 600;

const Layout kAudioLayout{{"", "File Name", "Length", "Channels", "Bits", "Samplerate", "Date", "Mark", ""},
                          {kNumberColumnWidth, 6000, 2500, 1000, 500, 1000, 2000, 1000, 0},
                          8};
const Layout kSourceLayout{{"", "File Name", "Artist", "Album", "Song", "Style", "Date", "Mark", "Info"},
                           {kNumberColumnWidth, 3500, 2500, 2050, 2000, 1500, 1700, 500, 20000},
                           9};
const Layout kReferenceLayout{{"", "File Name", "Info", "Mark", "Artist", "Album", "Song", "Style", "Date"},
                              {kNumberColumnWidth, 3500, 7000, 500, 2050, 2000, 2000, 2000, 2000},
                              9};

// Clears the grid to the layout: the headings row and one data row whose cells hold `emptyCell`.
void ResetGrid(Grid& grid, const Layout& layout, const std::string& emptyCell) {
    grid.Resize(0, 0);
    grid.Resize(2, layout.cols);
    grid.fixedRows = 1;
    grid.fixedCols = 1;
    for (int c = 0; c < layout.cols; ++c) {
        grid.SetColWidth(c, layout.widths[static_cast<size_t>(c)]);
        grid.SetText(0, c, layout.headings[static_cast<size_t>(c)]);
        grid.At(0, c).align = CellAlign::kLeft;
        if (c > 0) grid.SetText(1, c, emptyCell);
    }
    grid.row = 1;
    grid.col = 1;
}

// Sizes the grid once for `rows` data rows (growing it row by row would copy it once per file).
void ReserveRows(Grid& grid, size_t rows) {
    grid.Resize(static_cast<int>(rows) + 1, grid.Cols());
}

// Ends the fill: the grid keeps the rows added (`rowsAdded`), and always one data row.
void KeepRows(Grid& grid, int rowsAdded) {
    grid.Resize(rowsAdded < 1 ? 2 : rowsAdded + 1, grid.Cols());
}

void AddRow(Grid& grid, int row, const std::vector<std::string>& cells) {
    for (size_t c = 0; c < cells.size(); ++c) {
        grid.SetText(row, static_cast<int>(c) + 1, cells[c]);
        grid.At(row, static_cast<int>(c) + 1).align = CellAlign::kLeft;
    }
    grid.row = row;
}

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The date cell: the modification time in the program's date and time texts.
std::string ModifiedText(long long secondsSinceEpoch) {
    const std::time_t time = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
    if (!localtime_r(&time, &local)) return "";
    const LocalDateTime when{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                             local.tm_hour,        local.tm_min,     local.tm_sec};
    return DateText(when) + " " + TimeText(when);
}

// The fields the listing takes from a WAV header (missing bytes of a short file read as 0).
struct WavHeader {
    int channels = 0;
    int bits = 0;
    unsigned long long sampleRate = 0;
};

// The fields of the fmt chunk the chunk walk finds; a file whose chunks cannot be walked shows the fields
// at the places of a plain 44-byte header.
WavHeader ReadWavHeader(const std::string& path) {
    if (const WavLayout layout = WalkWavChunks(path); layout.hasFormat)
        return {layout.channels, layout.bits, layout.sampleRate};
    std::array<unsigned char, 44> bytes{};
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    WavHeader header;
    header.channels = bytes[22];
    header.bits = bytes[34];
    header.sampleRate = bytes[24] + 256ull * bytes[25] + 65536ull * bytes[26] + 16777216ull * bytes[27];
    return header;
}

// Shows a header in the WAV labels; the bits label changes only for 8, 16, 24 or 32.
void ShowWavHeader(Workspace& ws, const WavHeader& header) {
    if (header.bits == 8 || header.bits == 16 || header.bits == 24 || header.bits == 32)
        ws.ui.Text("lblBITS") = PlainText(header.bits);
    ws.ui.Text("lblSR") = PlainText(static_cast<double>(header.sampleRate));
    ws.ui.Text("lblCH") = header.channels == 1 ? "Mono" : "Stereo";
}

bool IsListedWav(const std::string& name) {
    return IsPlainFileName(name) && EndsWith(name, "wav");
}

// Audio files of the other formats the decoder reads (lower-case extensions), listed beside WAV files.
bool IsListedOtherAudio(const std::string& name) {
    if (!IsPlainFileName(name)) return false;
    for (const char* extension : {".flac", ".mp3", ".ogg", ".opus", ".aif", ".aiff"})
        if (EndsWith(name, extension)) return true;
    return false;
}

// The cells of an audio file that is not a WAV file, from the decoder: channels, bits ("24", "float",
// "MP3") and rate; a file the decoder refuses shows its reason in the channels cell.
std::vector<std::string> OtherAudioCells(const FolderEntry& entry, const std::string& path) {
    AudioFileInfo info;
    std::string error;
    const std::string size = PlainText(static_cast<double>(entry.size));
    if (!ProbeAudioFile(path, info, error))
        return {entry.name, size, "Error: " + error, "", "", ModifiedText(entry.modified)};
    return {entry.name,
            size,
            info.channels == 1 ? "Mono" : "Stereo",
            info.depth,
            PlainText(info.sampleRate),
            ModifiedText(entry.modified)};
}

bool IsListedAnalyzerFile(const std::string& name, ListingKind kind) {
    if (!IsPlainFileName(name) || !EndsWith(name, ".vrn")) return false;
    return (name[0] == '@') == (kind == ListingKind::kReference);
}

void FinishAudioListing(Workspace& ws, Host& host) {
    MarkSelectedRow(ws, host, MarkOccasion::kAfterListing);
    for (const char* box : {"InfoTxt", "NewFileName1", "NewArtistName1", "NewAlbumName1", "NewSongName1",
                            "NewStyleName1", "NewDateName1", "VRNtext1", "VORNver"})
        ws.ui.Text(box) = "None";
    Grid& grid = ws.ui.GridOf(kListingGrid);
    grid.row = ws.database.audioRow;
    ws.ui.Text("loadin1") = "Analyze Audio File";
    ws.ui.Text("loadin2") = "Analyze (" + grid.Text(grid.row, 1) + ")";
}

// Reads the descriptive header of one analyzer file into the metadata boxes. A file whose header cannot
// be read shows "None" in every box.
void ReadListedHeader(Workspace& ws, Host& host, const std::string& path) {
    for (const char* box : {"NewFileName1", "NewArtistName1", "NewAlbumName1", "NewSongName1",
                            "NewStyleName1", "NewDateName1", "VRNtext1"})
        ws.ui.Text(box) = "None";
    ReadAnalyzerFile(ws, host, path, AnalyzerReadMode::kHeaderOnly);
}

std::vector<std::string> AnalyzerRowCells(Workspace& ws, const std::string& name, ListingKind kind) {
    Controls& ui = ws.ui;
    if (kind == ListingKind::kSource)
        return {name,
                ui.Text("NewArtistName1"),
                ui.Text("NewAlbumName1"),
                ui.Text("NewSongName1"),
                ui.Text("NewStyleName1"),
                ui.Text("NewDateName1"),
                "",
                ui.Text("VRNtext1")};
    return {name,
            ui.Text("VRNtext1"),
            "",
            ui.Text("NewArtistName1"),
            ui.Text("NewAlbumName1"),
            ui.Text("NewSongName1"),
            ui.Text("NewStyleName1"),
            ui.Text("NewDateName1")};
}

void ListAnalyzerFiles(Workspace& ws, Host& host, ListingKind kind) {
    Grid& grid = ws.ui.GridOf(kListingGrid);
    ResetGrid(grid, kind == ListingKind::kSource ? kSourceLayout : kReferenceLayout,
              kind == ListingKind::kSource ? " " : "");
    const std::string folder = ListedFolder(ws);
    std::vector<std::string> names;
    for (const FolderEntry& entry : ReadFolderEntries(folder))
        if (IsListedAnalyzerFile(entry.name, kind)) names.push_back(entry.name);
    if (!names.empty()) ReserveRows(grid, names.size());
    int k = 1;
    for (const std::string& name : names) {
        ReadListedHeader(ws, host, folder + name);
        AddRow(grid, k, AnalyzerRowCells(ws, name, kind));
        SetProgress(ws, host, k, static_cast<double>(names.size()));
        ++k;
    }
    ws.database.lastListedRow = k - 1;
    if (!names.empty()) ReadListedHeader(ws, host, folder + names.front());
    MarkSelectedRow(ws, host, MarkOccasion::kAfterListing);
}

}  // namespace

void ListAudioFiles(Workspace& ws, Host& host) {
    Grid& grid = ws.ui.GridOf(kListingGrid);
    ResetGrid(grid, kAudioLayout, "");
    const std::string folder = ListedFolder(ws);
    std::vector<FolderEntry> entries;
    for (FolderEntry& entry : ReadFolderEntries(folder))
        if (IsListedWav(entry.name) || IsListedOtherAudio(entry.name)) entries.push_back(std::move(entry));
    if (!entries.empty()) ReserveRows(grid, entries.size());
    bool haveFirst = false;
    WavHeader first;
    int k = 1;
    for (const FolderEntry& entry : entries) {
        const std::string path = folder + entry.name;
        if (!IsListedWav(entry.name)) {
            AddRow(grid, k, OtherAudioCells(entry, path));
            SetProgress(ws, host, k, static_cast<double>(entries.size()));
            ++k;
            continue;
        }
        if (entry.size == 0) {
            RefuseEmptyFile(ws, host, path);
            break;
        }
        const WavHeader header = ReadWavHeader(path);
        if (!haveFirst) first = header;
        haveFirst = true;
        ShowWavHeader(ws, header);
        // A bits field the labels do not know is shown as it stands rather than as the previous file's.
        const bool knownBits =
            header.bits == 8 || header.bits == 16 || header.bits == 24 || header.bits == 32;
        AddRow(grid, k,
               {entry.name, PlainText(static_cast<double>(entry.size)), ws.ui.Text("lblCH"),
                knownBits ? ws.ui.Text("lblBITS") : PlainText(header.bits), ws.ui.Text("lblSR"),
                ModifiedText(entry.modified)});
        SetProgress(ws, host, k, static_cast<double>(entries.size()));
        ++k;
    }
    KeepRows(grid, k - 1);
    ws.database.lastListedRow = k - 1;
    if (haveFirst) ShowWavHeader(ws, first);
    FinishAudioListing(ws, host);
}

void ListSourceFiles(Workspace& ws, Host& host) {
    ListAnalyzerFiles(ws, host, ListingKind::kSource);
}

void ListReferenceFiles(Workspace& ws, Host& host) {
    ListAnalyzerFiles(ws, host, ListingKind::kReference);
}

}  // namespace vorn
