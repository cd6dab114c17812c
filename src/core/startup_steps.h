#pragma once
// The steps of start-up that belong to other subsystems. Declared here, defined by their owners.

namespace vorn {

struct Workspace;
class Host;

// Reads "VORN.ini" from the program folder into the Options tab controls.
void LoadSettings(Workspace& ws, Host& host);
// Writes "VORN.ini" (the close box of the window).
void SaveSettings(Workspace& ws, Host& host);
// Takes the database folders, refreshes the program folder lists, selects the Sources folder and sets
// the grid selections to row 1.
void SetUpDatabaseFolders(Workspace& ws, Host& host);
// Grid headings and the first listing.
void SetUpListing(Workspace& ws, Host& host);
// The spectrum set-up of the analysis, without analysing.
void PrepareSpectrumAtStartUp(Workspace& ws, Host& host);
// Loads the default user EQ layout (installing the shipped one when missing).
void SetUpUserEq(Workspace& ws, Host& host);
// Captions of the load buttons for the listing mode.
void UpdateLoadButtons(Workspace& ws, Host& host);
// Resets the import counters of the About tab to 0.
void ResetImportCounters(Workspace& ws, Host& host);

}  // namespace vorn
