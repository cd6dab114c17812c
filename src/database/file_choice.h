#pragma once
// The file dialog as the database, batch and MP3 commands use it: cancelling ends the command silently, a
// dialog failure shows "Error" + number + " selecting file." + CR LF + the description, and an empty
// name ends the command without a message.

#include <optional>
#include <string>

#include "core/host.h"

namespace vorn {

// The chosen path, or nothing when the command is to end.
std::optional<std::string> ChooseFile(Host& host, const FileDialogRequest& request);

// A request for the dialog: start folder, empty proposed name, filter.
FileDialogRequest OpenRequest(const std::string& folder, const std::string& filter, bool mustExist = true);
FileDialogRequest SaveRequest(const std::string& folder, const std::string& filter);

}  // namespace vorn
