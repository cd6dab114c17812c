#pragma once
// The database listing of the Database tab: three listing modes (Audio, Source, Reference) chosen with the
// toggles `AudioCheck`, `SourceCheck` and `ReferenceCheck`, each with its own folder and selected row,
// shown in the grid `MSFlexGrid2` (row 0 headings, column 0 row numbers, the selected row's number cell
// ">" + row + "<" on dark blue). The listed folder is the text of `Dir2`, its drive the text of `Drive2`.

#include <string>

namespace vorn {

struct Workspace;
class Host;
struct ListingFolder;

enum class ListingKind { kNone, kAudio, kSource, kReference };

inline constexpr const char* kListingGrid = "MSFlexGrid2";

// The mode whose toggle is on (tested Audio, Source, Reference in this order); kNone when none is.
ListingKind ActiveListing(Workspace& ws);
// The selected row (AudioRow, SourceRow, ReferenceRow) and the remembered folder of a mode.
int& SelectedRowOf(Workspace& ws, ListingKind kind);
ListingFolder& FolderOf(Workspace& ws, ListingKind kind);
// The grid column of the batch marks: 7 in the Audio and Source layouts, 3 in the Reference layout.
int MarkColumnOf(ListingKind kind);

// The listed folder (`Dir2`), absolute and ending with "/".
std::string ListedFolder(Workspace& ws);
// The path of the file `name` in the listed folder.
std::string PathInListedFolder(Workspace& ws, const std::string& name);

// A click on a listing toggle: selects that mode, moves `Dir2` to its folder and lists it.
void SelectListingMode(Workspace& ws, Host& host, ListingKind kind);
// `Dir2` changed: remembers it as the active mode's folder and lists it again.
void ListingFolderChanged(Workspace& ws, Host& host);
// `Drive2` changed: `Dir2` goes to the root of the drive, then the folder-changed step.
void ListingDriveChanged(Workspace& ws, Host& host);
// Lists the folder again for the active mode (the folder-changed step). Used after loads and batches.
void RefreshDatabaseListing(Workspace& ws, Host& host);
// Puts the three mode folders back to the program's Music, Sources and References folders, shows the
// Sources folder in `Dir2` and lists it again.
void UseProgramDatabaseFolders(Workspace& ws, Host& host);

// Fill the grid from the folder of `Dir2`.
void ListAudioFiles(Workspace& ws, Host& host);
void ListSourceFiles(Workspace& ws, Host& host);
void ListReferenceFiles(Workspace& ws, Host& host);

// When the selected-row marking runs: after a listing, after a click or a selection command, or from the
// refresh pipeline. Each mode corrects its selected row by its own rule.
enum class MarkOccasion { kAfterListing, kSelection, kRefresh };

// Renumbers column 0, corrects the active mode's selected row and marks it, and sets the load buttons.
void MarkSelectedRow(Workspace& ws, Host& host, MarkOccasion occasion);

}  // namespace vorn
