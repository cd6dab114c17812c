// Placeholders until the comparison lands.
#include "charts/pipeline_steps.h"
#include "core/command_map.h"
#include "core/control_defaults.h"
#include "core/startup_steps.h"

namespace vorn {

// Each body is empty, so a call returns at once and leaves the workspace, the command map and the
// host untouched.
void InitEqControls(Workspace&) {}
void RegisterEqCommands(CommandMap&) {}
void RegisterLoadCommands(CommandMap&) {}
void RegisterFullDataCommands(CommandMap&) {}
void SetUpUserEq(Workspace&, Host&) {}
void ApplyBandLayout(Workspace&, Host&) {}
void CalcPluginPreset(Workspace&, Host&) {}

}  // namespace vorn
