#pragma once
// State of this subsystem that is neither a table nor a window control. Part of the Workspace.

namespace vorn {

struct AnalysisState {};

}  // namespace vorn
