// Placeholders until the exports land.
#include "core/command_map.h"
#include "core/control_defaults.h"

namespace vorn {

void InitExportsControls(Workspace&) {}
void RegisterExportsCommands(CommandMap&) {}

}  // namespace vorn
