#include "database/grid_selection.h"

#include "core/host.h"
#include "core/number_text.h"
#include "core/workspace.h"
#include "database/analyzer_file.h"
#include "database/analyzer_file_format.h"
#include "database/folder_scan.h"
#include "database/listing.h"

namespace vorn {
namespace {

void SelectRow(Workspace& ws, Host& host, int row) {
    const ListingKind kind = ActiveListing(ws);
    Grid& grid = ws.ui.GridOf(kListingGrid);
    if (kind == ListingKind::kNone || grid.Rows() < 2) return;
    const int last = grid.Rows() - 1;
    SelectedRowOf(ws, kind) = row < 1 ? 1 : (row > last ? last : row);
    grid.row = SelectedRowOf(ws, kind);  // the grid's current row follows, so the window shows it
    MarkSelectedRow(ws, host, MarkOccasion::kSelection);
    ShowSelectedFile(ws, host);
}

// The Mark cell of a data row of the active mode, or nullptr when no mode is on.
GridCell* MarkCell(Workspace& ws, int row) {
    const ListingKind kind = ActiveListing(ws);
    Grid& grid = ws.ui.GridOf(kListingGrid);
    if (kind == ListingKind::kNone || row < 1 || row >= grid.Rows()) return nullptr;
    return &grid.At(row, MarkColumnOf(kind));
}

}  // namespace

void ShowSelectedFile(Workspace& ws, Host& host) {
    const ListingKind kind = ActiveListing(ws);
    if (kind != ListingKind::kSource && kind != ListingKind::kReference) return;
    const Grid& grid = ws.ui.GridOf(kListingGrid);
    const int row = SelectedRowOf(ws, kind);
    const std::string name = row >= 1 && row < grid.Rows() ? grid.Text(row, 1) : std::string();
    // No text of another file stays beside this one's: the six header texts are emptied first (a file
    // cut short in its header leaves the rest empty).
    for (const char* box : analyzer_file::kHeaderBoxes) ws.ui.Text(box).clear();
    std::string weight = "1";
    // The filler row of an empty listing (blank) names no file: the panel stays cleared.
    const bool listsAFile =
        IsPlainFileName(name) && name.size() > 3 && name.compare(name.size() - 3, 3, "vrn") == 0;
    if (listsAFile) {
        const std::string path = PathInListedFolder(ws, name);
        ReadAnalyzerFile(ws, host, path, AnalyzerReadMode::kHeaderOnly);
        const auto found = ws.batch.averageWeights.find(path);
        if (found != ws.batch.averageWeights.end()) weight = PlainText(found->second);
    }
    ws.ui.Text("AverageWeight1") = weight;
}

void ClickListingRow(Workspace& ws, Host& host) {
    SelectRow(ws, host, ws.ui.GridOf(kListingGrid).row);
}

void MoveSelectionUp(Workspace& ws, Host& host) {
    const ListingKind kind = ActiveListing(ws);
    if (kind == ListingKind::kNone) return;
    SelectRow(ws, host, SelectedRowOf(ws, kind) - 1);
}

void MoveSelectionDown(Workspace& ws, Host& host) {
    const ListingKind kind = ActiveListing(ws);
    if (kind == ListingKind::kNone) return;
    SelectRow(ws, host, SelectedRowOf(ws, kind) + 1);
}

void CycleMark(Workspace& ws, Host& host) {
    const ListingKind kind = ActiveListing(ws);
    if (kind == ListingKind::kNone) return;
    GridCell* cell = MarkCell(ws, SelectedRowOf(ws, kind));
    if (!cell) return;
    if (cell->text == "C1") {
        cell->text = "C2";
    } else if (cell->text == "C2") {
        cell->text = "  ";
    } else {
        cell->text = "C1";
    }
    cell->align = CellAlign::kLeft;
    host.Yield();
}

void MarkAllRows(Workspace& ws, Host& host) {
    for (int r = 1; r < ws.ui.GridOf(kListingGrid).Rows(); ++r)
        if (GridCell* cell = MarkCell(ws, r)) {
            cell->text = "C1";
            cell->align = CellAlign::kLeft;
        }
    host.Yield();
}

void ClearMarks(Workspace& ws, Host& host) {
    for (int r = 1; r < ws.ui.GridOf(kListingGrid).Rows(); ++r)
        if (GridCell* cell = MarkCell(ws, r); cell && cell->text == "C1") cell->text.clear();
    host.Yield();
}

}  // namespace vorn
