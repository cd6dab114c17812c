// Placeholders until the results land.
#include "charts/pipeline_steps.h"
#include "core/command_map.h"
#include "core/control_defaults.h"

namespace vorn {

void InitDynamicsControls(Workspace&) {}
void InitExportsControls(Workspace&) {}
void RegisterDynamicsCommands(CommandMap&) {}
void RegisterExportsCommands(CommandMap&) {}
void MultibandAnalysis(Workspace&, Host&) {}
void ProcessResults(Workspace&, Host&) {}

}  // namespace vorn
