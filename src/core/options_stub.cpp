// Placeholders until the Options tab and the settings file land.
#include "core/command_map.h"
#include "core/control_defaults.h"
#include "core/options.h"
#include "core/startup_steps.h"

namespace vorn {

void AccuracyTimerCheck(Workspace&, Host&) {}
void RegisterOptionsCommands(CommandMap&) {}
void LoadSettings(Workspace&, Host&) {}
void SaveSettings(Workspace&, Host&) {}

}  // namespace vorn
