/*
 * Answers what the program asks of a user without a window, and starts other programs. Queued
 * answers are used in the order they were added, and each serves one request. File dialog requests
 * and messages are recorded first, quiet or not. StartProgram collects process ids, which the
 * destructor later waits for.
 */
#include "cli/cli_host.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <ctime>
#include <iostream>

extern char** environ;

namespace vorn {

void CliHost::QueueDialogAnswer(std::string path) {
    dialogAnswers_.push_back(std::move(path));
}
void CliHost::QueueInputAnswer(std::string answer) {
    inputAnswers_.push_back(std::move(answer));
}

FileDialogResult CliHost::ShowFileDialog(const FileDialogRequest& request) {
    dialogsShown.push_back(request);
    FileDialogResult result;
    if (dialogAnswers_.empty()) {
        result.status = FileDialogResult::Status::kCancelled;
        return result;
    }
    result.status = FileDialogResult::Status::kOk;
    result.path = dialogAnswers_.front();
    dialogAnswers_.pop_front();
    return result;
}

void CliHost::ShowMessage(const std::string& text) {
    messagesShown.push_back(text);
    // Returns before beforeMessage, so a progress line is not erased for a message that is not
    // printed.
    if (quiet) return;
    if (beforeMessage) beforeMessage();
    std::cerr << text << '\n';
}

std::string CliHost::AskInput(const std::string&, const std::string& defaultAnswer, int, int) {
    if (inputAnswers_.empty()) return defaultAnswer;
    std::string answer = inputAnswers_.front();
    inputAnswers_.pop_front();
    return answer;
}

bool CliHost::PrintLines(const std::vector<std::string>&, std::string* error) {
    if (error) *error = "No printer is available on the command line.";
    return false;
}

int SpawnProgram(const std::string& program, const std::vector<std::string>& arguments, std::string* error) {
    std::vector<std::string> storage;
    storage.push_back(program);
    storage.insert(storage.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of storage, which is complete by now; adding to it later could
    // move them and leave the pointers dangling. The list must end with a null pointer.
    for (std::string& text : storage) argv.push_back(text.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = program.find('/') == std::string::npos
                       ? posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ)
                       : posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    // The spawn calls return the error number instead of setting errno.
    if (rc != 0) {
        if (error) *error = std::strerror(rc);
        return -1;
    }
    return static_cast<int>(pid);
}

ProgramStart CliHost::StartProgram(const std::string& program, const std::vector<std::string>& arguments) {
    ProgramStart start;
    const int pid = SpawnProgram(program, arguments, &start.error);
    // SpawnProgram gives -1 on failure, so the ids kept are positive; waitpid would take -1 as any
    // child.
    start.started = pid > 0;
    if (start.started) startedPids_.push_back(pid);
    return start;
}

CliHost::~CliHost() {
    for (int pid : startedPids_) {
        int status = 0;
        // Without waitForPrograms this collects children that have ended and does not block on the
        // rest.
        waitpid(pid, &status, waitForPrograms ? 0 : WNOHANG);
    }
}

LocalDateTime CliHost::Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace vorn
