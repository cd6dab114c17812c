#pragma once
// The run state: error protocol, busy and caption counters, deferred work, status line, progress and logs.

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace vorn {

struct RunState {
    int errorFlag = 0;                    // ErrorFlag: 1 after an operation failed
    std::string errorMessage;             // ErrorMessage: text of the last error
    std::string lastLoggedError;          // LastLoggedError: last text copied into the error log
    std::vector<std::string> errorsRaised;  // every error raised since start, oldest first
    std::vector<std::string> warningsRaised;  // notes that are not errors (the command line prints them)
    float busyFlag = 0.0f;                // BusyFlag: 1.0 while an import runs
    double importFailed = 0.0;            // ImportFailed: 1 when the last WAV import refused its file
    int captionHold = 0;                  // CaptionHold: seconds the caption keeps the error or wait text
    bool refreshPending = false;          // RefreshPending: the timer runs RefreshCharts when set
    double chunkSeconds = 0.0;            // ChunkSeconds: counted by the timer, read by the import
    double progress = 0.0;                // ProgressBar1 value, 0..100
    std::deque<std::string> programLog;   // ProgLog1 entries, newest first, each ended by CR LF
    std::deque<std::string> errorLog;     // ErrorsText1 entries, newest first, each ended by CR LF
    // Work that can be stopped (a render) sets `cancellable` while it runs and looks at `cancelRequested`
    // whenever it yields; the host sets the request (the window's Cancel button and Escape, Ctrl+C on the
    // command line).
    bool cancellable = false;
    bool cancelRequested = false;
    // Number boxes being typed into: the text in force before the typing began, by control name.
    std::map<std::string, std::string> numberBoxesInForce;
};

// Marks work as cancellable for its lifetime; a request left from earlier work is dropped when it starts.
class CancellableWork {
  public:
    explicit CancellableWork(RunState& run) : run_(run) {
        run_.cancellable = true;
        run_.cancelRequested = false;
    }
    ~CancellableWork() { run_.cancellable = false; }
    CancellableWork(const CancellableWork&) = delete;
    CancellableWork& operator=(const CancellableWork&) = delete;

  private:
    RunState& run_;
};

}  // namespace vorn
