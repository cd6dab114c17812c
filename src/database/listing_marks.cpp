// The selected row's marker in the listing grid and the captions of the load buttons.
#include "charts/pipeline_steps.h"
#include "core/color.h"
#include "core/number_text.h"
#include "core/startup_steps.h"
#include "core/workspace.h"
#include "database/listing.h"

namespace vorn {
namespace {

constexpr Rgb kMarkerBack = MakeRgb(0, 0, 128);
constexpr Rgb kMarkerFore = MakeRgb(255, 255, 255);

// Each mode's correction of its selected row R, with `last` the last grid row. Every rule ends inside
// 1..last so that the marker never lands on the headings or outside the grid.
int CorrectedRow(Workspace& ws, ListingKind kind, MarkOccasion occasion, int row, int last) {
    if (kind == ListingKind::kSource) {
        if (occasion == MarkOccasion::kAfterListing && row >= ws.database.lastListedRow) row = 1;
        if (row <= 0) row = 1;
        if (row > last) row = row - 1;
    }
    if (row <= 0) row = 1;
    if (row > last) row = last;
    return row;
}

void NumberRows(Grid& grid, int selected) {
    for (int r = 1; r < grid.Rows(); ++r) {
        GridCell& cell = grid.At(r, 0);
        cell.text = PlainText(r);
        cell.align = CellAlign::kCenter;
        cell.backColor = kDefaultColor;
        cell.foreColor = kDefaultColor;
    }
    GridCell& marker = grid.At(selected, 0);
    marker.text = ">" + PlainText(selected) + "<";
    marker.backColor = kMarkerBack;
    marker.foreColor = kMarkerFore;
    grid.row = selected;
}

// The load button captions; `resetInfo` also puts "None" into `InfoTxt` in the Audio mode.
void SetLoadButtons(Workspace& ws, bool resetInfo) {
    const ListingKind kind = ActiveListing(ws);
    if (kind == ListingKind::kNone) return;
    const std::string name = ws.ui.GridOf(kListingGrid).Text(SelectedRowOf(ws, kind), 1);
    if (kind == ListingKind::kAudio) {
        ws.ui.Text("loadin1") = "Analyze Audio File";
        ws.ui.Text("loadin2") = "Analyze (" + name + ")";
        if (resetInfo) ws.ui.Text("InfoTxt") = "None";
    } else {
        ws.ui.Text("loadin1") = "Load Source (" + name + ")";
        ws.ui.Text("loadin2") = "Load Reference (" + name + ")";
    }
    ws.ui.Text("NewFileName1") = name;
}

}  // namespace

void MarkSelectedRow(Workspace& ws, Host&, MarkOccasion occasion) {
    const ListingKind kind = ActiveListing(ws);
    Grid& grid = ws.ui.GridOf(kListingGrid);
    if (kind == ListingKind::kNone || grid.Rows() < 2) return;
    int& row = SelectedRowOf(ws, kind);
    row = CorrectedRow(ws, kind, occasion, row, grid.Rows() - 1);
    NumberRows(grid, row);
    const bool afterAudioListing = kind == ListingKind::kAudio && occasion == MarkOccasion::kAfterListing;
    if (kind == ListingKind::kAudio && !afterAudioListing) {
        ws.database.selectedFile = grid.Text(row, 1);
        ws.ui.Text("NewFileName1") = grid.Text(row, 1);
        ws.ui.Text("lblFILELENGTH") = grid.Text(row, 2);
    }
    if (kind == ListingKind::kReference) ws.database.selectedFile = grid.Text(row, 1);
    // The refresh pipeline re-marks after the multiband summary was written into `InfoTxt`; it keeps it.
    if (!afterAudioListing) SetLoadButtons(ws, occasion != MarkOccasion::kRefresh);
}

void UpdateLoadButtons(Workspace& ws, Host&) {
    SetLoadButtons(ws, true);
}

void RefreshListingForActiveMode(Workspace& ws, Host& host) {
    MarkSelectedRow(ws, host, MarkOccasion::kRefresh);
}

}  // namespace vorn
