#pragma once
// The one interface through which the core reaches the platform: the file dialog, message and input
// boxes, yielding to the window, printing, starting a program and the clock. The Qt window, the command
// line and the tests each provide one.

#include <functional>
#include <string>
#include <vector>

namespace vorn {

class Canvas;
struct MasteringReport;

// The file formats a chart picture is written in.
enum class PictureFormat { kBmp, kPng };

struct FileDialogRequest {
    enum class Mode { kOpen, kSave };
    Mode mode = Mode::kOpen;
    std::string title;
    std::string startFolder;  // folder the dialog opens in
    std::string fileName;     // proposed name ("" for none)
    std::string filter;       // "All Files (*.wav)|*.wav|" style
    bool mustExist = false;   // open dialogs for audio: the file must exist
    bool multiple = false;    // open dialogs: several files may be chosen (FileDialogResult::paths)
    bool folder = false;      // choose a folder instead of a file
};

struct FileDialogResult {
    enum class Status { kOk, kCancelled, kFailed };
    Status status = Status::kCancelled;
    std::string path;                // full path chosen (kOk); the first one when several were chosen
    std::vector<std::string> paths;  // every path chosen (kOk, multiple); empty otherwise
    int errorNumber = 0;             // kFailed
    std::string errorDescription;    // kFailed
};

struct LocalDateTime {
    int year = 2000, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
};

struct ProgramStart {
    bool started = false;
    std::string error;  // why it could not start
};

// How a watched program ended.
struct ProgramEnd {
    bool ok = false;      // it ran to the end and reported success (exit code 0)
    std::string message;  // otherwise why: its last line on the error output, or how it ended
};

class Host {
  public:
    virtual ~Host() = default;

    virtual FileDialogResult ShowFileDialog(const FileDialogRequest& request) = 0;
    // A message box with an OK button; returns when it is closed.
    virtual void ShowMessage(const std::string& text) = 0;
    // An input box; returns the answer, or "" when cancelled. x, y: position in twips (-1: default).
    virtual std::string AskInput(const std::string& prompt, const std::string& defaultAnswer, int x = -1,
                                 int y = -1) = 0;
    // Lets the window repaint and handle events. May return at once when called very often.
    virtual void Yield() = 0;
    // Sends lines to the default printer; returns false (with `error`) when nothing was printed.
    virtual bool PrintLines(const std::vector<std::string>& lines, std::string* error) = 0;
    // Starts a program with an argument list (never through a shell), without waiting for it.
    virtual ProgramStart StartProgram(const std::string& program,
                                      const std::vector<std::string>& arguments) = 0;
    virtual LocalDateTime Now() = 0;

    // A question with Yes and No buttons; true for Yes. A host that cannot ask answers No.
    virtual bool AskYesNo(const std::string& question) {
        (void)question;
        return false;
    }

    // Writes the canvas's current drawing as a picture file (Windows BMP or PNG) of its pixel size,
    // replacing `path` whole. Returns false (with `error`) when the picture cannot be made or written.
    virtual bool SaveCanvasPicture(const Canvas& canvas, const std::string& path, PictureFormat format,
                                   std::string* error) {
        (void)canvas;
        (void)path;
        (void)format;
        if (error) *error = "Pictures cannot be made here.";
        return false;
    }
    // Paints the report's pages into a PDF file, replacing `path` whole (nothing is left at `path` when it
    // fails). Returns false (with `error`) when the PDF cannot be made or written.
    virtual bool SaveReportAsPdf(const MasteringReport& report, const std::string& path, std::string* error) {
        (void)report;
        (void)path;
        if (error) *error = "PDF reports cannot be made here.";
        return false;
    }
    // Starts a program as StartProgram does and, where the host can watch it, calls `ended` once it
    // ended, without waiting for it here. A host that cannot watch a program never calls `ended`.
    virtual ProgramStart StartWatchedProgram(const std::string& program,
                                             const std::vector<std::string>& arguments,
                                             std::function<void(const ProgramEnd&)> ended) {
        (void)ended;
        return StartProgram(program, arguments);
    }
    // Prints an image of the main window (landscape, one page). Returns false (with `error`) when nothing
    // was printed.
    virtual bool PrintWindowImage(std::string* error) {
        if (error) *error = "No window to print.";
        return false;
    }
};

// Date text mm-dd-yyyy and time text hh:mm:ss on the 24-hour clock.
std::string DateText(const LocalDateTime& t);
std::string TimeText(const LocalDateTime& t);

}  // namespace vorn
