// Placeholders until the import lands.
#include "core/command_map.h"
#include "core/control_defaults.h"
#include "core/startup_steps.h"

namespace vorn {

void InitAnalysisControls(Workspace&) {}
void RegisterAnalysisCommands(CommandMap&) {}
void PrepareSpectrumAtStartUp(Workspace&, Host&) {}
void ResetImportCounters(Workspace&, Host&) {}

}  // namespace vorn
