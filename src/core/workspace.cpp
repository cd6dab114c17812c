/*
 * Sets up a new workspace's controls one subsystem after another, and tells a loaded slot from an
 * empty one by the caption its label shows.
 */
#include "core/workspace.h"

#include "core/control_defaults.h"

namespace vorn {

Workspace::Workspace() {
    InitCoreControls(*this);
    InitOptionsControls(*this);
    InitAnalysisControls(*this);
    InitDatabaseControls(*this);
    InitEqControls(*this);
    InitDynamicsControls(*this);
    InitChartsControls(*this);
    InitExportsControls(*this);
    InitBatchControls(*this);
}

bool IsLoaded(Workspace& ws, const std::string& label, const std::string& notLoadedCaption) {
    return ws.ui.Text(label) != notLoadedCaption;
}

}  // namespace vorn
