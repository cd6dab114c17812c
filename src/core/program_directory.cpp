/*
 * Lists the .ini files of a chosen folder and keeps the drive, folder and file controls in step.
 * Dir3 decides what is listed: code that moves to another folder writes Dir3 first, then
 * RefreshProgramDirectoryLists completes that text with a slash, reads the folder and refills the
 * File3 grid.
 */
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/command_map.h"
#include "core/options.h"
#include "core/workspace.h"
#include "database/folder_scan.h"
#include "database/listing.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

bool HasIniExtension(const std::string& name) {
    // Keeps size() - 4 from wrapping round on short names; a file named just ".ini" passes.
    if (name.size() < 4) return false;
    std::string tail = name.substr(name.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == ".ini";
}

// The "*.ini" files of `folder`, sorted by name. An unreadable folder lists nothing.
std::vector<std::string> IniFilesOf(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // The error code forms report a failure instead of throwing; an error part way ends the loop
    // and the names found so far are still returned.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate code, so an entry whose type cannot be read is skipped without ending the
        // scan.
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        const std::string name = it->path().filename().string();
        if (HasIniExtension(name)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The drive a folder is on: the longest drive (mount point) of the machine that holds it.
std::string DriveOf(Workspace& ws, const std::string& folder) {
    // The drives are fetched only while the shared list is empty, so one mounted later is not seen
    // here until that list is emptied or replaced.
    if (ws.database.drives.empty()) ws.database.drives = ListDrives();
    return DriveOfFolder(folder, ws.database.drives);
}

}  // namespace

void RefreshProgramDirectoryLists(Workspace& ws) {
    std::string& dir3 = ws.ui.Text("Dir3");
    dir3 = WithSlash(dir3.empty() ? ws.folders.program : dir3);
    ws.ui.Text("File3") = dir3;
    const std::vector<std::string> names = IniFilesOf(dir3);
    Grid& list = ws.ui.GridOf("File3");
    // Without a header row or column, names[0] goes to row 0, column 0; a folder without matches
    // gives no rows.
    list.fixedRows = 0;
    list.fixedCols = 0;
    list.Resize(0, 0);
    list.Resize(static_cast<int>(names.size()), 1);
    for (size_t i = 0; i < names.size(); ++i) list.SetText(static_cast<int>(i), 0, names[i]);
}

void ProgramDirectoryToProgramFolder(Workspace& ws) {
    ws.ui.Text("Drive3") = DriveOf(ws, ws.folders.program);
    ws.ui.Text("Dir3") = ws.folders.program;
    RefreshProgramDirectoryLists(ws);
}

void RegisterProgramDirectoryCommands(CommandMap& map) {
    map.Add("ComDefpathOption1_Click", [](Workspace& ws, Host& host) {
        ProgramDirectoryToProgramFolder(ws);
        // Must follow the call above, which sets Drive3 to the program folder's drive.
        ws.ui.Text("Drive2") = ws.ui.Text("Drive3");
        UseProgramDatabaseFolders(ws, host);
    });
    map.Add("Drive3_Change", [](Workspace& ws, Host&) {
        ws.ui.Text("Dir3") = WithSlash(ws.ui.Text("Drive3").empty() ? "/" : ws.ui.Text("Drive3"));
        RefreshProgramDirectoryLists(ws);
    });
    map.Add("Dir3_Change", [](Workspace& ws, Host&) { RefreshProgramDirectoryLists(ws); });
    map.Add("File3_Click", [](Workspace& ws, Host&) { RefreshProgramDirectoryLists(ws); });
}

}  // namespace vorn
