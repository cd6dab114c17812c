/*
 * Acts on a click on either load button according to the listing mode that is on. Apart from the
 * import dialog, each action takes its file name from column 1 of a stored grid row and stops if
 * that name is a path. Audio actions end by listing the folder anew, whereas loading a source or
 * reference only marks the selected row again. With no mode on, a click does nothing.
 */
#include "database/listing_loads.h"

#include "analysis/import_commands.h"
#include "charts/pipeline_steps.h"
#include "core/program_log.h"
#include "core/workspace.h"
#include "database/folder_scan.h"
#include "database/listing.h"
#include "database/source_reference_loading.h"

namespace vorn {
namespace {

// The name in column 1 of `row`. A name that is a path rather than a file name of the listed folder is
// refused with `refusal` + path; `refused` tells the caller to stop.
std::string ListedName(Workspace& ws, int row, const std::string& refusal, bool& refused) {
    const std::string name = ws.ui.GridOf(kListingGrid).Text(row, 1);
    // An empty cell is not a refusal: the empty name goes back with `refused` false, and a caller
    // that needs a file must test for it.
    refused = !name.empty() && !IsPlainFileName(name);
    if (refused) RaiseError(ws, refusal + PathInListedFolder(ws, name));
    return name;
}

int ClampedSourceRow(Workspace& ws) {
    const int last = ws.ui.GridOf(kListingGrid).Rows() - 1;
    // The reference writes the correction back to the workspace: in a grid of 12 rows a stored row
    // 15 becomes 11 and stays 11.
    int& row = ws.database.sourceRow;
    if (row > last) row = last;
    return row;
}

}  // namespace

void LoadIn1Clicked(Workspace& ws, Host& host) {
    switch (ActiveListing(ws)) {
        case ListingKind::kAudio:
            ImportFromDialog(ws, host);
            RefreshDatabaseListing(ws, host);
            return;
        case ListingKind::kSource:
        case ListingKind::kReference: {
            bool refused = false;
            const std::string name = ListedName(ws, ClampedSourceRow(ws), "Error loading Source : ", refused);
            if (refused) return;
            LoadSourceFromGrid(ws, host, name);
            RefreshListingForActiveMode(ws, host);
            return;
        }
        case ListingKind::kNone:
            return;
    }
}

void LoadIn2Clicked(Workspace& ws, Host& host) {
    switch (ActiveListing(ws)) {
        case ListingKind::kAudio: {
            bool refused = false;
            const std::string name = ListedName(ws, ws.database.audioRow, "Error analyzing : ", refused);
            if (refused) return;
            if (name.empty()) {
                // There is no file name to report here, so the message carries the folder instead.
                RaiseError(ws, "Error analyzing : " + ListedFolder(ws));
                return;
            }
            AnalyzeSelectedAudio(ws, host, PathInListedFolder(ws, name));
            RefreshDatabaseListing(ws, host);
            return;
        }
        case ListingKind::kSource:
        case ListingKind::kReference: {
            const bool referenceListing = ActiveListing(ws) == ListingKind::kReference;
            const int row = referenceListing ? ws.database.referenceRow : ws.database.sourceRow;
            bool refused = false;
            const std::string name = ListedName(ws, row, "Error loading Reference : ", refused);
            if (refused) return;
            LoadReferenceFromGrid(ws, host, name, referenceListing);
            RefreshListingForActiveMode(ws, host);
            return;
        }
        case ListingKind::kNone:
            return;
    }
}

}  // namespace vorn
