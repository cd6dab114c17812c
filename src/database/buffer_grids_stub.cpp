// Placeholders until the buffer grids land.
#include "charts/pipeline_steps.h"

namespace vorn {

void ShowBufferProperties(Workspace&, Host&) {}
void ShowBufferData(Workspace&, Host&) {}

}  // namespace vorn
