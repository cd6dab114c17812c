#include "database/grid_selection.h"

#include "core/host.h"
#include "core/workspace.h"
#include "database/analyzer_file.h"
#include "database/folder_scan.h"
#include "database/listing.h"

namespace vorn {
namespace {

// In the Source and Reference modes the metadata boxes follow the selected file's header.
void ShowSelectedHeader(Workspace& ws, Host& host, ListingKind kind) {
    if (kind != ListingKind::kSource && kind != ListingKind::kReference) return;
    const std::string name = ws.ui.GridOf(kListingGrid).Text(SelectedRowOf(ws, kind), 1);
    if (!IsPlainFileName(name)) return;
    ReadAnalyzerFile(ws, host, PathInListedFolder(ws, name), AnalyzerReadMode::kHeaderOnly);
}

void SelectRow(Workspace& ws, Host& host, int row) {
    const ListingKind kind = ActiveListing(ws);
    Grid& grid = ws.ui.GridOf(kListingGrid);
    if (kind == ListingKind::kNone || grid.Rows() < 2) return;
    const int last = grid.Rows() - 1;
    SelectedRowOf(ws, kind) = row < 1 ? 1 : (row > last ? last : row);
    grid.row = SelectedRowOf(ws, kind);  // the grid's current row follows, so the window shows it
    MarkSelectedRow(ws, host, MarkOccasion::kSelection);
    ShowSelectedHeader(ws, host, kind);
}

// The Mark cell of a data row of the active mode, or nullptr when no mode is on.
GridCell* MarkCell(Workspace& ws, int row) {
    const ListingKind kind = ActiveListing(ws);
    Grid& grid = ws.ui.GridOf(kListingGrid);
    if (kind == ListingKind::kNone || row < 1 || row >= grid.Rows()) return nullptr;
    return &grid.At(row, MarkColumnOf(kind));
}

}  // namespace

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
