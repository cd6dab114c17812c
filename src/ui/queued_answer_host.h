#pragma once
// A host that answers the next file dialogs from a queue of paths before asking the host it wraps, so a
// command can run with a file the user already chose (a file dropped on the window). Everything else goes
// to the wrapped host.

#include <deque>
#include <functional>
#include <string>

#include "core/host.h"

namespace vorn {

class QueuedAnswerHost : public Host {
  public:
    explicit QueuedAnswerHost(Host& inner) : inner_(inner) {}

    // Runs before every dialog and question, so the window shows the state the question is about.
    void SetBeforeQuestion(std::function<void()> show) { beforeQuestion_ = std::move(show); }

    void QueueDialogAnswer(const std::string& path) { answers_.push_back(path); }
    void ClearQueuedAnswers() { answers_.clear(); }

    FileDialogResult ShowFileDialog(const FileDialogRequest& request) override {
        if (answers_.empty()) {
            ShowStateFirst();
            return inner_.ShowFileDialog(request);
        }
        FileDialogResult result;
        result.status = FileDialogResult::Status::kOk;
        result.path = answers_.front();
        answers_.pop_front();
        return result;
    }
    void ShowMessage(const std::string& text) override {
        ShowStateFirst();
        inner_.ShowMessage(text);
    }
    std::string AskInput(const std::string& prompt, const std::string& defaultAnswer, int x, int y) override {
        ShowStateFirst();
        return inner_.AskInput(prompt, defaultAnswer, x, y);
    }
    bool AskYesNo(const std::string& question) override {
        ShowStateFirst();
        return inner_.AskYesNo(question);
    }
    void Yield() override { inner_.Yield(); }
    bool PrintLines(const std::vector<std::string>& lines, std::string* error) override {
        return inner_.PrintLines(lines, error);
    }
    ProgramStart StartProgram(const std::string& program,
                              const std::vector<std::string>& arguments) override {
        return inner_.StartProgram(program, arguments);
    }
    ProgramStart StartWatchedProgram(const std::string& program, const std::vector<std::string>& arguments,
                                     std::function<void(const ProgramEnd&)> ended) override {
        return inner_.StartWatchedProgram(program, arguments, std::move(ended));
    }
    LocalDateTime Now() override { return inner_.Now(); }
    bool SaveCanvasPicture(const Canvas& canvas, const std::string& path, PictureFormat format,
                           std::string* error) override {
        return inner_.SaveCanvasPicture(canvas, path, format, error);
    }
    bool SaveReportAsPdf(const MasteringReport& report, const std::string& path,
                         std::string* error) override {
        return inner_.SaveReportAsPdf(report, path, error);
    }
    bool PrintWindowImage(std::string* error) override { return inner_.PrintWindowImage(error); }

  private:
    void ShowStateFirst() {
        if (beforeQuestion_) beforeQuestion_();
    }

    Host& inner_;
    std::function<void()> beforeQuestion_;
    std::deque<std::string> answers_;
};

}  // namespace vorn
