/*
 * Hands tasks to the thread through busy_, which Run sets and Loop clears under one mutex; a task
 * that calls Run or Wait on its own worker never returns.
 */
#include "render/block_worker.h"

#include <utility>

namespace vorn {

BlockWorker::BlockWorker() : thread_([this] { Loop(); }) {}

BlockWorker::~BlockWorker() {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return !busy_; });
        ending_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void BlockWorker::Run(std::function<void()> task) {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return !busy_; });
        task_ = std::move(task);
        busy_ = true;
    }
    // Loop and the callers wait on the same condition, so notify_one could wake the wrong one.
    changed_.notify_all();
}

void BlockWorker::Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !busy_; });
}

void BlockWorker::Loop() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return busy_ || ending_; });
            // Ending counts only with no task left, so a task handed over is still run.
            if (!busy_) return;
            task = std::move(task_);
        }
        task();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            busy_ = false;
        }
        changed_.notify_all();
    }
}

}  // namespace vorn
