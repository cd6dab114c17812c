/*
 * Wraps the host's file dialog so that a command gets either a usable path or nothing. A caller
 * builds a request with OpenRequest or SaveRequest and passes it to ChooseFile, or to
 * ChooseSaveFile, which adds a status line when no path comes back.
 */
#include "database/file_choice.h"

#include "core/number_text.h"
#include "core/program_log.h"

namespace vorn {

std::optional<std::string> ChooseFile(Host& host, const FileDialogRequest& request) {
    const FileDialogResult result = host.ShowFileDialog(request);
    if (result.status == FileDialogResult::Status::kFailed) {
        host.ShowMessage("Error" + SignedPlainText(result.errorNumber) + " selecting file.\r\n" +
                         result.errorDescription);
        return std::nullopt;
    }
    // An accepted dialog with an empty name counts as a cancel, so a caller that gets a value need
    // not test it for empty.
    if (result.status != FileDialogResult::Status::kOk || result.path.empty()) return std::nullopt;
    return result.path;
}

std::optional<std::string> ChooseSaveFile(Workspace& ws, Host& host, const FileDialogRequest& request,
                                          const std::string& what) {
    std::optional<std::string> path = ChooseFile(host, request);
    // Runs after a failed dialog too, since ChooseFile returns nothing in both cases.
    if (!path) SetStatus(ws, host, "Saving " + what + " cancelled");
    return path;
}

FileDialogRequest OpenRequest(const std::string& folder, const std::string& filter, bool mustExist) {
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::kOpen;
    request.startFolder = folder;
    request.filter = filter;
    request.mustExist = mustExist;
    return request;
}

// A save dialog never insists that the file exists already: that would forbid every new file.
FileDialogRequest SaveRequest(const std::string& folder, const std::string& filter) {
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::kSave;
    request.startFolder = folder;
    request.filter = filter;
    request.mustExist = false;
    return request;
}

}  // namespace vorn
