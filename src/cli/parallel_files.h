#pragma once
// Multi-file commands work on `jobs` files at once: `work(i)` runs once for each file index i (0 .. files-1),
// the calling thread taking part, and the progress line counts each file as it ends.

#include <atomic>
#include <thread>
#include <vector>

#include "cli/progress_line.h"

namespace vorn {

template <typename Work>
void ForEachFileInParallel(int files, int jobs, ProgressLine& progress, Work work) {
    std::atomic<int> next{0};
    auto worker = [&] {
        for (int i = next++; i < files; i = next++) {
            work(static_cast<size_t>(i));
            progress.FileDone();
        }
    };
    std::vector<std::thread> threads;
    for (int j = 1; j < jobs; ++j) threads.emplace_back(worker);
    worker();
    for (std::thread& thread : threads) thread.join();
    progress.Clear();
}

}  // namespace vorn
