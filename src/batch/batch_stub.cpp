// Placeholders until the batch runner lands.
#include "core/command_map.h"
#include "core/control_defaults.h"

namespace vorn {

void InitBatchControls(Workspace&) {}
void RegisterBatchCommands(CommandMap&) {}

}  // namespace vorn
