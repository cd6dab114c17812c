#pragma once
// The headless host of the command line: file dialogs are answered from a queue set by the command,
// message boxes go to stderr, input boxes take their default answer, yielding only runs `onYield`.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/host.h"

namespace vorn {

class CliHost : public Host {
  public:
    // The next file dialog returns this path; with the queue empty a dialog reports cancelling.
    void QueueDialogAnswer(std::string path);
    // The next input box returns this answer; with the queue empty it returns its default answer.
    void QueueInputAnswer(std::string answer);

    FileDialogResult ShowFileDialog(const FileDialogRequest& request) override;
    void ShowMessage(const std::string& text) override;
    std::string AskInput(const std::string& prompt, const std::string& defaultAnswer, int x, int y) override;
    void Yield() override {
        if (onYield) onYield();
    }
    bool PrintLines(const std::vector<std::string>& lines, std::string* error) override;
    ProgramStart StartProgram(const std::string& program, const std::vector<std::string>& arguments) override;
    LocalDateTime Now() override;
    // Renders the chart with the window's painter on Qt's offscreen platform (a graphical application is
    // made on first use when none exists) and writes it as a BMP or PNG file.
    bool SaveCanvasPicture(const Canvas& canvas, const std::string& path, PictureFormat format,
                           std::string* error) override;
    // Paints the report with the window's report painter, on the same offscreen platform, into a PDF file.
    // A build without the window refuses with an error that says so.
    bool SaveReportAsPdf(const MasteringReport& report, const std::string& path, std::string* error) override;

    // Message boxes are kept in `messagesShown` but not printed (--quiet).
    bool quiet = false;
    // Called where the window would let itself repaint (a command's progress line shows the status).
    std::function<void()> onYield;
    // Called before a message is printed (a command's progress line makes room for it).
    std::function<void()> beforeMessage;

    // What the commands asked, for callers that need it.
    std::vector<FileDialogRequest> dialogsShown;
    std::vector<std::string> messagesShown;
    // Started programs are waited for before the host is destroyed when this is set.
    bool waitForPrograms = true;
    ~CliHost() override;

  private:
    std::deque<std::string> dialogAnswers_;
    std::deque<std::string> inputAnswers_;
    std::vector<int> startedPids_;
    struct OffscreenGui;
    void EnsureGui();
    std::shared_ptr<OffscreenGui> gui_;  // shared: destroyable where the type is incomplete
};

// Starts `program` (searched on PATH when it holds no "/") with `arguments`, never through a shell.
// Returns the process id, or -1 with `error` filled.
int SpawnProgram(const std::string& program, const std::vector<std::string>& arguments, std::string* error);

}  // namespace vorn
