#include "core/command_map.h"

namespace vorn {

void RegisterCoreCommands(CommandMap&) {}

}  // namespace vorn
