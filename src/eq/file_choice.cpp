/*
 * Reduces the outcome of the host's file dialog to a path or nothing, showing a message only when
 * the dialog itself failed.
 */
#include "eq/file_choice.h"

#include "core/number_text.h"
#include "core/workspace.h"

namespace vorn {

std::optional<std::string> ChooseFile(Workspace&, Host& host, const FileDialogRequest& request) {
    const FileDialogResult result = host.ShowFileDialog(request);
    if (result.status == FileDialogResult::Status::kFailed) {
        host.ShowMessage("Error" + SignedPlainText(result.errorNumber) + " selecting file.\r\n" +
                         result.errorDescription);
        return std::nullopt;
    }
    // An empty path counts as a cancel, so a returned value is never an empty string.
    if (result.status != FileDialogResult::Status::kOk || result.path.empty()) return std::nullopt;
    return result.path;
}

}  // namespace vorn
