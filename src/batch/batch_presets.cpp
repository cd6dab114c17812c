/*
 * Turns the listing grid into preset text and back. The active listing mode picks a PresetKind,
 * whose magic, dialog filter and messages serve both saving and loading, so the two directions
 * cannot drift apart. Saving builds the whole text in memory before it is written. Loading checks
 * the file's content, magic and size first and only then clears the grid, so a file refused by
 * those checks does not cost the user the listing on screen.
 */
#include "batch/batch_presets.h"

#include "core/color.h"
#include "core/host.h"
#include "core/number_text.h"
#include "core/program_log.h"
#include "core/text_file.h"
#include "core/workspace.h"
#include "database/file_choice.h"
#include "database/listing.h"

namespace vorn {
namespace {

// Grid sizes a preset may hold: far above any folder's listing, low enough that a damaged count
// cannot exhaust memory.
constexpr double kMaxColumns = 64;
// Checked against columns times rows: 64 columns allow 125,000 rows, a single column 8,000,000, so
// an accepted row count also fits an int.
constexpr double kMaxCells = 8'000'000;

// What differs between the listing modes. Neither status may be null, because the callers test for
// "" by reading the first character.
struct PresetKind {
    const char* magic;
    const char* filter;
    const char* saveStatus;  // "" for none
    const char* loadStatus;
    std::string (*wrongMagic)(const std::string& path);
};

// The default branch answers for kSource and also for kNone, so commands that must do nothing
// without a listing return before they call this. Source and Reference share one magic: the magic
// check tells an Audio preset from the other two, but not those two from each other.
PresetKind KindOf(ListingKind kind) {
    switch (kind) {
        case ListingKind::kAudio:
            return {"VORN BATCH FILE 1.0", "VORN Analyzer File (*.vub)|*.vub|", "", "",
                    [](const std::string& path) { return path + "  is not a Batch file."; }};
        case ListingKind::kReference:
            return {"VORN DB FILE 1.0", "VORN Reference Batch Preset (*.vrb)|*.vrb|",
                    "Select a File to Save as Reference Batch", "Select a File to Load as Reference Batch",
                    [](const std::string& path) { return path + " File is Not a Reference Database."; }};
        default:
            return {"VORN DB FILE 1.0", "VORN UserDB (*.vdb)|*.vdb|", "Select File to Analyze",
                    "Select File to Analyze",
                    [](const std::string& path) { return path + "  is not a Source Batch file."; }};
    }
}

// Overwrites column 0 from row 1 down, which also replaces a ">1<" marker text; the header row 0
// stays as it is.
void NumberAudioRows(Grid& grid) {
    for (int r = 1; r < grid.Rows(); ++r) {
        grid.SetText(r, 0, PlainText(r));
        grid.At(r, 0).align = CellAlign::kCenter;
    }
}

void MarkFirstAudioRow(Workspace& ws) {
    Grid& grid = ws.ui.GridOf(kListingGrid);
    // Numbering comes first, since it would overwrite the ">1<" set below.
    NumberAudioRows(grid);
    ws.database.audioRow = 1;
    // A grid with only its header has no row 1 to mark, yet audioRow is 1 by then.
    if (grid.Rows() < 2) return;
    grid.SetText(1, 0, ">1<");
    grid.At(1, 0).backColor = MakeRgb(0, 0, 128);
    grid.At(1, 0).foreColor = MakeRgb(255, 255, 255);
    grid.row = 1;
}

// Empties the grid and gives it `rows` x `cols` cells, keeping the widths of the columns it had.
void ClearGrid(Grid& grid, int rows, int cols) {
    // The widths have to be read before the grid shrinks to no columns. Going from 8 to 10
    // columns, the first 8 get their old widths back and the last 2 keep what Resize gives them.
    std::vector<int> widths;
    for (int c = 0; c < grid.Cols(); ++c) widths.push_back(grid.ColWidth(c));
    grid.Resize(0, 0);
    grid.Resize(rows, cols);
    for (int c = 0; c < cols && c < static_cast<int>(widths.size()); ++c)
        grid.SetColWidth(c, widths[static_cast<size_t>(c)]);
}

}  // namespace

std::string BatchPresetText(Workspace& ws) {
    const Grid& grid = ws.ui.GridOf(kListingGrid);
    TextFileWriter out;
    out.WriteText(KindOf(ActiveListing(ws)).magic);
    out.WriteNumber(grid.Cols());
    out.WriteNumber(grid.Rows());
    // Columns are the outer loop, in the same order LoadBatchPresetFile reads them; changing one
    // side alone would scramble the cells of existing presets.
    for (int c = 0; c < grid.Cols(); ++c)
        for (int r = 0; r < grid.Rows(); ++r) out.WriteText(grid.Text(r, c));
    return out.Content();
}

void SaveBatchPreset(Workspace& ws, Host& host) {
    const ListingKind mode = ActiveListing(ws);
    if (mode == ListingKind::kNone) return;
    const PresetKind kind = KindOf(mode);
    if (*kind.saveStatus) SetStatus(ws, host, kind.saveStatus);
    const auto path = ChooseSaveFile(ws, host, SaveRequest(ListedFolder(ws), kind.filter), "Batch Preset");
    if (!path) return;
    ws.currentPath = *path;
    const int cols = ws.ui.GridOf(kListingGrid).Cols();
    std::string error;
    // On failure the error stays as the last message: the return skips the progress run and the
    // "saved" status.
    if (!WriteFileAtomically(*path, BatchPresetText(ws), &error)) {
        RaiseError(ws, *path + "  cannot be written: " + error);
        return;
    }
    // The last column reaches the full total: 8 columns count 0 to 7 out of 7. A single column
    // uses 1 as its total, to avoid a total of 0.
    for (int c = 0; c < cols; ++c) SetProgress(ws, host, c, cols > 1 ? cols - 1 : 1);
    SetStatus(ws, host, "Batch Preset saved: " + *path);
}

void LoadBatchPresetFile(Workspace& ws, Host& host, const std::string& path) {
    const ListingKind mode = ActiveListing(ws);
    if (mode == ListingKind::kNone) return;
    const PresetKind kind = KindOf(mode);
    ws.currentPath = path;
    std::string content;
    std::string error;
    if (!ReadWholeFile(path, content, &error)) {
        RaiseError(ws, path + "  cannot be read: " + error);
        return;
    }
    if (content.empty()) {
        RefuseEmptyFile(ws, host, path);
        return;
    }
    FieldReader in(std::move(content), kFileFieldLimits);
    // The magic must match the active mode's kind exactly; it is checked before the counts, so a
    // foreign file is named as such rather than reported as a bad size.
    if (in.ReadField() != kind.magic) {
        RaiseError(ws, kind.wrongMagic(path));
        return;
    }
    const double cols = in.ReadNumber();
    const double rows = in.ReadNumber();
    // An overlong field among the first three is reported here, before the counts are judged.
    if (in.TooLong()) {
        RaiseError(ws, path + in.TooLongComplaint());
        return;
    }
    // The limits are tested on doubles, before the casts to int, so a huge count is refused here
    // instead of overflowing in the cast or the product. A fraction is cut off afterwards: 8.5
    // columns become 8.
    if (cols < 1 || rows < 1 || cols > kMaxColumns || cols * rows > kMaxCells) {
        RaiseError(ws, path + "  holds no listing that can be shown (" + PlainText(cols) + " columns, " +
                           PlainText(rows) + " rows).");
        return;
    }
    Grid& grid = ws.ui.GridOf(kListingGrid);
    const int c = static_cast<int>(cols);
    const int r = static_cast<int>(rows);
    ClearGrid(grid, r, c);
    // A file that ends early leaves the cells it did not reach empty.
    for (int col = 0; col < c && !in.PastEnd(); ++col) {
        for (int row = 0; row < r; ++row) {
            std::string text = in.ReadField();
            // The end is tested after the read, so a field that ran past it is not stored. This
            // break leaves only the row loop; the column loop then stops on its own condition.
            if (in.PastEnd()) break;
            grid.SetText(row, col, std::move(text));
            grid.At(row, col).align = CellAlign::kLeft;
        }
        SetProgress(ws, host, col, c > 1 ? c - 1 : 1);
    }
    // Raised after the fill, so the cells read up to then stay in the grid along with the error.
    if (in.TooLong()) RaiseError(ws, path + in.TooLongComplaint());
    // Has to follow the fill, because the loaded texts of column 0 would replace the row numbers
    // and the marker.
    if (mode == ListingKind::kAudio) MarkFirstAudioRow(ws);
}

void LoadBatchPreset(Workspace& ws, Host& host) {
    const ListingKind mode = ActiveListing(ws);
    if (mode == ListingKind::kNone) return;
    const PresetKind kind = KindOf(mode);
    if (*kind.loadStatus) SetStatus(ws, host, kind.loadStatus);
    if (mode == ListingKind::kAudio) NumberAudioRows(ws.ui.GridOf(kListingGrid));
    const auto path = ChooseFile(host, OpenRequest(ListedFolder(ws), kind.filter));
    if (!path) return;
    LoadBatchPresetFile(ws, host, *path);
    host.Yield();
}

}  // namespace vorn
