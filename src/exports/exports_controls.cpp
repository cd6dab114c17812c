// Start captions and commands of the exports.

#include "core/command_map.h"
#include "core/control_defaults.h"
#include "core/workspace.h"
#include "exports/mastering_document.h"

namespace vorn {

void InitExportsControls(Workspace& ws) {
    ws.ui.Text("SaveToTextDOc111ad") = "Print Mastering Document";
}

void RegisterExportsCommands(CommandMap& map) {
    map.Add("Print|Print Mastering Document", mnuPrintEqtrpr1_Click);
    map.Add("SaveToTextDOc111ad_Click", SaveToTextDOc111ad_Click);
}

}  // namespace vorn
