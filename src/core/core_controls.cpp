/*
 * Gives the core labels and text boxes their start texts by writing them into the workspace's
 * controls, where the first write creates each name.
 */
#include "core/control_defaults.h"
#include "core/workspace.h"

namespace vorn {

void InitCoreControls(Workspace& ws) {
    Controls& ui = ws.ui;
    for (const char* box : {"NewFileName1", "NewArtistName1", "NewAlbumName1", "NewSongName1", "NewStyleName1",
                            "NewDateName1", "VRNtext1"})
        ui.Text(box) = "None";
    // Writing an empty text still creates the entry, so HasText then reports true for it.
    ui.Text("VORNver") = "";
    ui.Text("Chart1Label") = "Source not Loaded";
    ui.Text("Chart2Label") = "Reference not Loaded";
    // Names are case-sensitive map keys: "Chart3label" and "Chart3Label" would be two separate
    // controls.
    ui.Text("Chart3label") = "EQ Suggestion not Loaded";
    ui.Text("Chart8label") = "EQ Suggestion not Loaded";
    ui.Text("Chart7label") = "EQ Final not Loaded";
    ui.Text("Chart9Label") = "EQ Multiband not Loaded";
    ui.Text("Progress1") = "None";
    ui.Text("Label11") = "Version : 1.0";
    ui.Text("VORNsettingsloaded") = "None";
}

}  // namespace vorn
