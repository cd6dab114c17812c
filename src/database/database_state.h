#pragma once
// State of the database listing that is not a window control. Part of the Workspace.
//
// The listed folder itself is the text of the folder list `Dir2` (`ws.ui.Text("Dir2")`, an absolute
// folder ending with "/") and its drive is the text of the drive list `Drive2` (`ws.ui.Text("Drive2")`):
// on this platform a drive is the volume a folder is on, "/" or a mount point such as "/media/ann/USB".

#include <string>
#include <vector>

namespace vorn {

// A listing mode's remembered folder and the drive it is on.
struct ListingFolder {
    std::string path;   // absolute, ends with "/"
    std::string drive;  // "/" or a mount point, ends with "/"
};

struct DatabaseState {
    ListingFolder audioFolder;          // AudioFolder: folder of the Audio mode (WAV files)
    ListingFolder sourceFolder;         // SourceFolder: folder of the Source mode (analyzer files)
    ListingFolder referenceFolder;      // ReferenceFolder: folder of the Reference mode ("@" analyzer files)
    int audioRow = 0;                   // AudioRow: selected grid row of each mode (1 = first file)
    int sourceRow = 0;                  // SourceRow
    int referenceRow = 0;               // ReferenceRow
    std::string selectedFile = "None";  // SelectedFile: name of the selected file
    int lastListedRow = 0;              // the last row the latest listing added (0: none)
    std::vector<std::string> drives;    // the choices of the drive list `Drive2`, "/" first
};

}  // namespace vorn
