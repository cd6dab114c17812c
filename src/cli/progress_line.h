#pragma once
// The progress line of work on several files: one line on standard error, rewritten in place, shown only
// when standard error is a terminal (never in pipes or files) and cleared when the work ends.

#include <mutex>
#include <string>

namespace vorn {

class ProgressLine {
  public:
    // `label` starts the line ("vorn import"); `total` files are worked on. Shown when `wanted` is true,
    // there are two files or more and standard error is a terminal.
    ProgressLine(std::string label, int total, bool wanted);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // One more file is done (any thread).
    void FileDone();
    // Shows `status` after the label (any thread); for work that reports a status rather than files.
    void Show(const std::string& status);
    // Erases the line so that other text can be printed; the next update draws it again.
    void Erase();
    // Removes the line; later calls show nothing.
    void Clear();
    bool Shown() const { return enabled_; }

  private:
    void Write(const std::string& text);  // under mutex_
    std::string label_;
    int total_ = 0;
    int done_ = 0;
    bool enabled_ = false;
    bool written_ = false;
    std::mutex mutex_;
};

// Whether standard error is a terminal.
bool StandardErrorIsTerminal();

}  // namespace vorn
