/*
 * Draws a one-line status on standard error and redraws it over itself. The constructor,
 * FileDone() and Show() take mutex_ before Write(), so updates from several threads do not mix.
 * enabled_ permits drawing; written_ records that a line is there to erase.
 */
#include "cli/progress_line.h"

#include <unistd.h>

#include <cstdio>

namespace vorn {

bool StandardErrorIsTerminal() {
    return isatty(STDERR_FILENO) == 1;
}

ProgressLine::ProgressLine(std::string label, int total, bool wanted)
    : label_(std::move(label)), total_(total), enabled_(wanted && total > 1 && StandardErrorIsTerminal()) {
    if (enabled_) {
        std::lock_guard<std::mutex> lock(mutex_);
        Write("0 of " + std::to_string(total_) + " files done");
    }
}

ProgressLine::~ProgressLine() {
    Clear();
}

void ProgressLine::FileDone() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++done_;
    if (enabled_) Write(std::to_string(done_) + " of " + std::to_string(total_) + " files done");
}

void ProgressLine::Show(const std::string& status) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (enabled_) Write(status);
}

void ProgressLine::Erase() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Skips a line never drawn or already erased, so no escape codes reach a pipe and the
    // destructor's Clear() after an earlier one prints nothing.
    if (written_) {
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
    }
    written_ = false;
}

void ProgressLine::Clear() {
    // Erase() locks the non-recursive mutex_ itself, so it must return before the lock below.
    Erase();
    std::lock_guard<std::mutex> lock(mutex_);
    enabled_ = false;
}

void ProgressLine::Write(const std::string& text) {
    // Carriage return, the text, then "erase to the end of the line" for a shorter text than the last.
    const std::string line = "\r" + label_ + ": " + text + "\033[K";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    written_ = true;
}

}  // namespace vorn
