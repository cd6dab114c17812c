#pragma once
// The one open/save dialog as the presets and exports use it: a cancelled dialog or an empty name ends
// the command silently; any other failure shows "Error <n> selecting file." and the description.

#include <optional>
#include <string>

#include "core/host.h"

namespace vorn {

// The chosen path, or nothing when the command should end.
std::optional<std::string> ChooseFile(Host& host, const FileDialogRequest& request);

}  // namespace vorn
