// Listing modes, their folders and the folder-changed step.
#include "core/host.h"
#include "core/startup_steps.h"
#include "core/workspace.h"
#include "database/folder_scan.h"
#include "database/grid_selection.h"
#include "database/listing.h"
#include "database/listing_timer.h"

namespace vorn {
namespace {

struct ModeTexts {
    const char* toggle;
    const char* title;
    const char* listingMode;
};

// The `listingMode` text is what SelectListingMode stores in the settings and ListingTimerCheck
// compares, so both must keep taking it from here.
ModeTexts TextsOf(ListingKind kind) {
    switch (kind) {
        case ListingKind::kAudio:
            return {"AudioCheck", "Listing Audio Files *.Wav", "AUDIO"};
        case ListingKind::kSource:
            return {"SourceCheck", "Listing Source Files *.vrn", "SOURCE"};
        case ListingKind::kReference:
            return {"ReferenceCheck", "Listing Reference Files @*.vrn", "REFERENCE"};
        case ListingKind::kNone:
            break;
    }
    return {"", "", "NONE"};
}

constexpr ListingKind kModes[] = {ListingKind::kAudio, ListingKind::kSource, ListingKind::kReference};

void ListActiveMode(Workspace& ws, Host& host) {
    switch (ActiveListing(ws)) {
        case ListingKind::kAudio:
            ListAudioFiles(ws, host);
            break;
        case ListingKind::kSource:
            ListSourceFiles(ws, host);
            break;
        case ListingKind::kReference:
            ListReferenceFiles(ws, host);
            break;
        case ListingKind::kNone:
            break;
    }
}

// The drive is looked up in `ws.database.drives`, so that list has to be filled before this is
// called.
ListingFolder FolderWithDrive(Workspace& ws, const std::string& path) {
    const std::string folder = NormalFolder(path);
    return {folder, DriveOfFolder(folder, ws.database.drives)};
}

}  // namespace

ListingKind ActiveListing(Workspace& ws) {
    // The first checked toggle wins, in the order of `kModes`; if Audio and Reference were both
    // checked, the answer would be Audio.
    for (ListingKind kind : kModes)
        if (ws.ui.Checked(TextsOf(kind).toggle)) return kind;
    return ListingKind::kNone;
}

// Returns a reference so that callers can correct the stored row in place. kNone shares the Source
// row.
int& SelectedRowOf(Workspace& ws, ListingKind kind) {
    switch (kind) {
        case ListingKind::kAudio:
            return ws.database.audioRow;
        case ListingKind::kReference:
            return ws.database.referenceRow;
        default:
            return ws.database.sourceRow;
    }
}

ListingFolder& FolderOf(Workspace& ws, ListingKind kind) {
    switch (kind) {
        case ListingKind::kAudio:
            return ws.database.audioFolder;
        case ListingKind::kReference:
            return ws.database.referenceFolder;
        default:
            return ws.database.sourceFolder;
    }
}

// Must agree with the position of the "Mark" heading in the grid layouts of listing_fill.cpp:
// index 3 for Reference, 7 for Audio and Source.
int MarkColumnOf(ListingKind kind) {
    return kind == ListingKind::kReference ? 3 : 7;
}

std::string ListedFolder(Workspace& ws) {
    std::string& dir2 = ws.ui.Text("Dir2");
    // The normalized folder is written back into `Dir2` itself. Callers append a file name
    // directly, so "/a/" and "b.wav" give "/a/b.wav".
    if (dir2.empty() || dir2.back() != '/') dir2 = NormalFolder(dir2);
    return dir2;
}

std::string PathInListedFolder(Workspace& ws, const std::string& name) {
    return ListedFolder(ws) + name;
}

// The caller must have checked the toggle of `kind` already. This only clears the other toggles,
// and the listing step asks ActiveListing which mode to fill.
void SelectListingMode(Workspace& ws, Host& host, ListingKind kind) {
    if (kind == ListingKind::kNone) return;
    const ModeTexts texts = TextsOf(kind);
    ws.ui.Text("Label11aadx") = texts.title;
    ws.database.selectedFile = "None";
    ws.settings.listingMode = texts.listingMode;
    ws.ui.Text("lblFILELENGTH") = "0";
    if (kind == ListingKind::kAudio) ws.ui.Text("InfoTxt") = "None";
    // Has to happen before ListingFolderChanged: with Audio still checked, selecting Reference
    // would list audio files and store the Reference folder as the Audio one.
    for (ListingKind other : kModes)
        if (other != kind) ws.ui.Value(TextsOf(other).toggle) = 0;
    const ListingFolder& folder = FolderOf(ws, kind);
    ws.ui.Text("Drive2") = folder.drive;
    ws.ui.Text("Dir2") = folder.path;
    ListingFolderChanged(ws, host);
    // Runs after the listing because the captions quote the file name in the selected grid row.
    UpdateLoadButtons(ws, host);
    host.Yield();
}

void ListingFolderChanged(Workspace& ws, Host& host) {
    // Reset before the listing, since marking the row of a Reference listing stores that row's
    // name here.
    ws.database.selectedFile = "None";
    if (ws.database.drives.empty()) ws.database.drives = ListDrives();
    const ListingFolder folder = FolderWithDrive(ws, ws.ui.Text("Dir2"));
    ws.ui.Text("Dir2") = folder.path;
    ws.ui.Text("Drive2") = folder.drive;
    const ListingKind kind = ActiveListing(ws);
    // Remembers the folder for the active mode, so that SelectListingMode returns to it after a
    // visit to another mode.
    if (kind != ListingKind::kNone) FolderOf(ws, kind) = folder;
    ListActiveMode(ws, host);
    host.Yield();
}

void ListingDriveChanged(Workspace& ws, Host& host) {
    std::string drive = ws.ui.Text("Drive2");
    if (drive.empty()) drive = "/";
    // The drive's own path becomes the listed folder, and through ListingFolderChanged also the
    // remembered folder of the active mode.
    ws.ui.Text("Dir2") = NormalFolder(drive);
    ListingFolderChanged(ws, host);
    host.Yield();
}

void RefreshDatabaseListing(Workspace& ws, Host& host) {
    ListingFolderChanged(ws, host);
}

void ListingTimerCheck(Workspace& ws, Host& host) {
    // A checked toggle means a listing is already chosen, so the stored mode is left alone. A
    // stored "NONE" matches no entry of `kModes` and ends the loop without effect.
    if (ActiveListing(ws) != ListingKind::kNone) return;
    for (ListingKind kind : kModes) {
        const ModeTexts texts = TextsOf(kind);
        if (ws.settings.listingMode != texts.listingMode) continue;
        ws.ui.Value(texts.toggle) = 1;
        SelectListingMode(ws, host, kind);
        ShowSelectedFile(ws, host);
        // Must follow SelectListingMode, which writes the mode's own text into this setting.
        // Clearing it uses up the request, so a later tick does not select the mode again.
        ws.settings.listingMode = "NONE";
        return;
    }
}

void SetUpDatabaseFolders(Workspace& ws, Host&) {
    ws.database.drives = ListDrives();
    ws.database.audioFolder = FolderWithDrive(ws, ws.folders.music);
    ws.database.sourceFolder = FolderWithDrive(ws, ws.folders.sources);
    ws.database.referenceFolder = FolderWithDrive(ws, ws.folders.references);
    ws.ui.Text("Drive2") = ws.database.sourceFolder.drive;
    ws.ui.Text("Dir2") = ws.database.sourceFolder.path;
    ws.database.audioRow = ws.database.sourceRow = ws.database.referenceRow = 1;
}

// Start-up lists the Sources folder, so the listing starts in the Source mode.
void SetUpListing(Workspace& ws, Host& host) {
    // SelectListingMode overwrites the setting with "SOURCE", so the value held before is kept and
    // put back afterwards.
    const std::string listingMode = ws.settings.listingMode;
    ws.ui.Value("SourceCheck") = 1;
    SelectListingMode(ws, host, ListingKind::kSource);
    ws.settings.listingMode = listingMode;
}

void UseProgramDatabaseFolders(Workspace& ws, Host& host) {
    // Unlike SetUpDatabaseFolders, this leaves the three selected rows as they are and lists the
    // shown folder straight away.
    ws.database.drives = ListDrives();
    ws.database.audioFolder = FolderWithDrive(ws, ws.folders.music);
    ws.database.sourceFolder = FolderWithDrive(ws, ws.folders.sources);
    ws.database.referenceFolder = FolderWithDrive(ws, ws.folders.references);
    // The active mode keeps its own folder; with no mode on, the Sources folder is shown.
    const ListingKind kind = ActiveListing(ws);
    const ListingFolder& shown = kind == ListingKind::kNone ? ws.database.sourceFolder : FolderOf(ws, kind);
    ws.ui.Text("Drive2") = shown.drive;
    ws.ui.Text("Dir2") = shown.path;
    ListingFolderChanged(ws, host);
}

}  // namespace vorn
