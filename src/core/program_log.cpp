/*
 * Keeps the status line, logs, progress and error state in the workspace, and yields to the host
 * after a change the user should see. The status control is the only source of a log entry's text,
 * so it has to be set before LogStep runs.
 */
#include "core/program_log.h"

#include "core/host.h"
#include "core/workspace.h"

namespace vorn {
namespace {

std::string Join(const std::deque<std::string>& entries) {
    std::string text;
    for (const std::string& entry : entries) text += entry;
    return text;
}

}  // namespace

void LogStep(Workspace& ws, Host& host) {
    const LocalDateTime now = host.Now();
    ws.run.programLog.push_front("Date : " + DateText(now) + "\tTime : " + TimeText(now) + "\t" +
                                 ws.ui.Text("Progress1") + "\r\n");
}

void SetStatus(Workspace& ws, Host& host, std::string_view status) {
    ws.ui.Text("Progress1") = std::string(status);
    host.Yield();
    // LogStep reads the control again, so a status changed during the yield is the one logged.
    LogStep(ws, host);
}

void ShowStatus(Workspace& ws, Host& host, std::string_view status) {
    ws.ui.Text("Progress1") = std::string(status);
    host.Yield();
}

void RaiseError(Workspace& ws, std::string message) {
    ws.run.errorFlag = 1;
    // Copies before the next line moves the message away; the other order would store a moved-from
    // text.
    ws.run.errorsRaised.push_back(message);
    ws.run.errorMessage = std::move(message);
}

void RefuseEmptyFile(Workspace& ws, Host& host, const std::string& path) {
    RaiseError(ws, path + "  File Length is to short.");
    host.ShowMessage(path + "  File is corrupt and unreadable.");
}

void SetProgress(Workspace& ws, Host& host, double step, double steps) {
    // Zero steps give 0 instead of a division by zero; step 5 of 10 gives 49.95.
    ws.run.progress = steps == 0 ? 0.0 : step / steps * 99.9;
    host.Yield();
}

std::string ProgramLogText(const Workspace& ws) {
    return Join(ws.run.programLog);
}
std::string ErrorLogText(const Workspace& ws) {
    return Join(ws.run.errorLog);
}

}  // namespace vorn
