#pragma once
// The one open/save dialog as the commands use it: a chosen path, or nothing when the user cancelled,
// chose no name, or the dialog failed (then a message box shows "Error" + number + " selecting file."
// and the error description).

#include <optional>
#include <string>

#include "core/host.h"

namespace vorn {

struct Workspace;

std::optional<std::string> ChooseFile(Workspace& ws, Host& host, const FileDialogRequest& request);

}  // namespace vorn
