// Start texts and commands of the multiband controls.

#include "core/command_map.h"
#include "core/control_defaults.h"
#include "core/host.h"
#include "core/workspace.h"
#include "dynamics/dynamics_choice.h"
#include "dynamics/loudness_advice.h"
#include "dynamics/multiband_preset_file.h"

namespace vorn {

// The advice reads ws.loudness.ceiling, not the text of txtCeiling; CeilingChanged carries a typed
// value from the box into it, so the start text here has to agree with the ceiling the state
// starts with.
void InitDynamicsControls(Workspace& ws) {
    ws.ui.Text("Multiband1") = "120";
    ws.ui.Text("Multiband2") = "2000";
    ws.ui.Text("Multiband3") = "10000";
    ws.ui.Text("InfoTxt") = "";
    ws.ui.Text("ComLoadMulti1") = "Load";
    ws.ui.Text("ComSaveMultiband") = "Save";
    ws.ui.Text("txtCeiling") = "-1";
}

void RegisterDynamicsCommands(CommandMap& map) {
    map.Add("ComSaveMultiband_Click", ComSaveMultiband_Click);
    map.Add("ComLoadMulti1_Click", ComLoadMulti1_Click);
    // CeilingChanged takes no Host, so the lambda adapts it to the command signature.
    map.Add("txtCeiling_Change", [](Workspace& ws, Host& host) {
        CeilingChanged(ws);
        host.Yield();
    });
    // Built from the constant, so the command name follows the box's name.
    map.Add(std::string(kDynamicsAmountBox) + "_Change", DynamicsBoxesChanged);
    map.Add(std::string(kDynamicsToggle) + "_Click", DynamicsBoxesChanged);
}

}  // namespace vorn
