#pragma once
// The run state: error protocol, busy and caption counters, deferred work, status line, progress and logs.

#include <deque>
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
};

}  // namespace vorn
