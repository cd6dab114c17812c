// The Database tab's controls and commands.
#include "analysis/mp3_tools.h"
#include "core/command_map.h"
#include "core/control_defaults.h"
#include "core/workspace.h"
#include "database/directory_printout.h"
#include "database/grid_selection.h"
#include "database/listing.h"
#include "database/listing_loads.h"

namespace vorn {

// The strings are the controls' keys, so odd spellings such as BtachDown must stay exactly as they
// are: RegisterDatabaseCommands binds BtachDown_Click to the same name.
void InitDatabaseControls(Workspace& ws) {
    Controls& ui = ws.ui;
    ui.Text("AudioCheck") = "Audio";
    ui.Text("SourceCheck") = "Source";
    ui.Text("ReferenceCheck") = "Reference";
    // One listing toggle starts on. ActiveListing tests Audio, Source and Reference in that order,
    // so the tab starts in the Audio mode.
    ui.Value("AudioCheck") = 1;
    ui.Value("SourceCheck") = 0;
    ui.Value("ReferenceCheck") = 0;
    ui.Text("Label11aadx") = "Directory Listing";
    ui.Text("loadin1") = "Load Source";
    ui.Text("loadin2") = "Load Reference";
    ui.Text("BatchUp") = "Up";
    ui.Text("BtachDown") = "Down";
    ui.Text("Command5") = "Mark";
    ui.Text("MarkAll1") = "Mark All";
    ui.Text("ComClearmark") = "Clear";
    ui.Text("Decodemp3") = "Decode MP3";
}

void RegisterDatabaseCommands(CommandMap& map) {
    // A new listing shows its selected file beside it.
    map.Add("AudioCheck_Click",
            [](Workspace& ws, Host& host) { SelectListingMode(ws, host, ListingKind::kAudio); });
    // List first, then show: ShowSelectedFile takes the name from the grid's selected row, so run
    // earlier it would read the previous listing. The Audio handler leaves it out because it
    // returns at once in that mode.
    map.Add("SourceCheck_Click", [](Workspace& ws, Host& host) {
        SelectListingMode(ws, host, ListingKind::kSource);
        ShowSelectedFile(ws, host);
    });
    map.Add("ReferenceCheck_Click", [](Workspace& ws, Host& host) {
        SelectListingMode(ws, host, ListingKind::kReference);
        ShowSelectedFile(ws, host);
    });
    map.Add("Drive2_Change", [](Workspace& ws, Host& host) {
        ListingDriveChanged(ws, host);
        ShowSelectedFile(ws, host);
    });
    map.Add("Dir2_Change", [](Workspace& ws, Host& host) {
        ListingFolderChanged(ws, host);
        ShowSelectedFile(ws, host);
    });
    // The click and the Up and Down commands need no extra step here: they go through SelectRow,
    // which already refreshes the panel with ShowSelectedFile.
    map.Add("MSFlexGrid2_Click", ClickListingRow);
    map.Add("BatchUp_Click", MoveSelectionUp);
    map.Add("BtachDown_Click", MoveSelectionDown);
    map.Add("Command5_Click", CycleMark);
    map.Add("MarkAll1_Click", MarkAllRows);
    map.Add("ComClearmark_Click", ClearMarks);
    map.Add("loadin1_Click", LoadIn1Clicked);
    map.Add("loadin2_Click", LoadIn2Clicked);
    map.Add("Database|Save Database Directory as textdocument", SaveDatabaseDirectory);
    RegisterMp3Commands(map);
}

}  // namespace vorn
