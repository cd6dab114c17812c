#pragma once
// State of the batch runner that is not a window control. Part of the Workspace.

namespace vorn {

struct BatchState {
    double batchPasses = 0;  // BatchPasses: analyzer files added by the running average batch
};

}  // namespace vorn
