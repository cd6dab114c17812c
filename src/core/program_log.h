#pragma once
// The status line (`Progress1`), the program log (`ProgLog1`), the progress bar (`ProgressBar1`) and the
// error protocol (`ErrorFlag`, `ErrorMessage`).

#include <string>
#include <string_view>

namespace vorn {

struct Workspace;
class Host;

// Prepends one program-log entry: "Date : " + date + TAB + "Time : " + time + TAB + status + CR LF.
void LogStep(Workspace& ws, Host& host);

// Writes the status text into `Progress1`, yields to the window, then logs the step.
void SetStatus(Workspace& ws, Host& host, std::string_view status);

// Writes the status text into `Progress1` and yields without logging it: a state that lasts only while a
// dialog is open, or a status logged before that goes back into the status line.
void ShowStatus(Workspace& ws, Host& host, std::string_view status);

// Sets `ErrorFlag` to 1 and `ErrorMessage` to `message`. Silent: the timer shows it later.
void RaiseError(Workspace& ws, std::string message);

// The refusal of an empty file: the error "<path>  File Length is to short." and a message box saying the
// file is corrupt and unreadable.
void RefuseEmptyFile(Workspace& ws, Host& host, const std::string& path);

// Sets the progress bar to step / steps * 99.9 and yields.
void SetProgress(Workspace& ws, Host& host, double step, double steps);

// The texts of the two log boxes, newest entry first.
std::string ProgramLogText(const Workspace& ws);
std::string ErrorLogText(const Workspace& ws);

}  // namespace vorn
