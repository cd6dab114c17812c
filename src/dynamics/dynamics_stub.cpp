// Placeholders until the results land.
#include "core/command_map.h"
#include "core/control_defaults.h"

namespace vorn {

void InitDynamicsControls(Workspace&) {}
void InitExportsControls(Workspace&) {}
void RegisterDynamicsCommands(CommandMap&) {}
void RegisterExportsCommands(CommandMap&) {}

}  // namespace vorn
