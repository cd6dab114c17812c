#pragma once
// The file dialog as the database, batch, export and MP3 commands use it: cancelling ends the command
// without a message (a save dialog's cancel is told in the status line), a dialog failure shows "Error" +
// number + " selecting file." + CR LF + the description, and an empty name ends the command like a cancel.

#include <optional>
#include <string>

#include "core/host.h"

namespace vorn {

struct Workspace;

// The chosen path, or nothing when the command is to end.
std::optional<std::string> ChooseFile(Host& host, const FileDialogRequest& request);

// ChooseFile for the save dialog of `what` ("Full Data"). When no file comes back the status line says
// "Saving <what> cancelled", so that nothing of the abandoned save ("Saving …", a prompt) stays there.
std::optional<std::string> ChooseSaveFile(Workspace& ws, Host& host, const FileDialogRequest& request,
                                          const std::string& what);

// A request for the dialog: start folder, empty proposed name, filter.
FileDialogRequest OpenRequest(const std::string& folder, const std::string& filter, bool mustExist = true);
FileDialogRequest SaveRequest(const std::string& folder, const std::string& filter);

}  // namespace vorn
