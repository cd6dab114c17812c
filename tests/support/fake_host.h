/*
 * Stands in for the user, the printer and the clock, and keeps what the program asked or showed in
 * public lists that a test can read afterwards. A test queues its answers first; a dialog, input
 * box or question is recorded and then takes the front of its own queue, so answers serve in the
 * order they were queued. With a queue empty the reply is fixed, so a test does not wait for
 * input.
 */
#pragma once
// A scripted host for tests: dialog and input answers come from queues, everything shown is recorded,
// the clock is fixed.

#include <deque>
#include <string>
#include <vector>

#include "core/host.h"

namespace vorn::testing {

class FakeHost : public Host {
  public:
    // Answers for the next file dialogs: a path, or Cancel(), or Fail(number, description).
    std::deque<FileDialogResult> dialogAnswers;
    std::deque<std::string> inputAnswers;  // with none left, an input box returns its default answer
    std::deque<bool> yesNoAnswers;         // with none left, a question is answered No
    std::vector<std::string> questions;
    LocalDateTime clock{2026, 12, 11, 18, 46, 5};
    bool printerAvailable = true;

    std::vector<FileDialogRequest> dialogsShown;
    std::vector<std::string> messages;
    std::vector<std::string> prompts;
    std::vector<std::vector<std::string>> printed;
    int windowPrints = 0;  // pictures of the window printed
    std::vector<std::pair<std::string, std::vector<std::string>>> programsStarted;
    int yields = 0;

    void AnswerDialog(const std::string& path) {
        FileDialogResult r;
        r.status = FileDialogResult::Status::kOk;
        r.path = path;
        dialogAnswers.push_back(r);
    }
    // Queues the same default result that a dialog gets when no answer is left.
    void CancelDialog() { dialogAnswers.push_back(FileDialogResult{}); }
    void FailDialog(int number, const std::string& description) {
        FileDialogResult r;
        r.status = FileDialogResult::Status::kFailed;
        r.errorNumber = number;
        r.errorDescription = description;
        dialogAnswers.push_back(r);
    }

    // The request is recorded before the queue is looked at, so a dialog the test did not expect
    // still shows in `dialogsShown`.
    FileDialogResult ShowFileDialog(const FileDialogRequest& request) override {
        dialogsShown.push_back(request);
        if (dialogAnswers.empty()) return FileDialogResult{};
        FileDialogResult r = dialogAnswers.front();
        dialogAnswers.pop_front();
        return r;
    }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    std::string AskInput(const std::string& prompt, const std::string& defaultAnswer, int, int) override {
        prompts.push_back(prompt);
        if (inputAnswers.empty()) return defaultAnswer;
        std::string a = inputAnswers.front();
        inputAnswers.pop_front();
        return a;
    }
    bool AskYesNo(const std::string& question) override {
        questions.push_back(question);
        if (yesNoAnswers.empty()) return false;
        const bool answer = yesNoAnswers.front();
        yesNoAnswers.pop_front();
        return answer;
    }
    // Only the count is kept, and the call returns at once.
    void Yield() override { ++yields; }
    // Without a printer nothing is recorded, and `error`, which may be null, receives the reason.
    bool PrintLines(const std::vector<std::string>& lines, std::string* error) override {
        if (!printerAvailable) {
            if (error) *error = "no printer";
            return false;
        }
        printed.push_back(lines);
        return true;
    }
    bool PrintWindowImage(std::string* error) override {
        if (!printerAvailable) {
            if (error) *error = "no printer";
            return false;
        }
        ++windowPrints;
        return true;
    }
    // No program is run: the name and arguments are recorded and the reply is a fixed one.
    ProgramStart StartProgram(const std::string& program,
                              const std::vector<std::string>& arguments) override {
        programsStarted.emplace_back(program, arguments);
        return {true, {}};
    }
    // The time stands still unless a test changes `clock`.
    LocalDateTime Now() override { return clock; }
};

}  // namespace vorn::testing
