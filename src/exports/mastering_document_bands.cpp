// The bands of the current graphic EQ layout as the mastering document prints them.

#include "core/workspace.h"
#include "exports/mastering_document.h"

namespace vorn {

std::vector<DocumentBand> CurrentLayoutBands(const Workspace&) {
    return {};
}

}  // namespace vorn
