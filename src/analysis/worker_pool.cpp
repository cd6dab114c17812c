/*
 * Shares the indices of one loop among the workers and the calling thread, each taking the next
 * free index under the mutex. Start publishes the loop and raises the generation, which lets
 * waiting workers into RunItems. Finish takes items too, then waits until no worker is busy.
 */
#include "analysis/worker_pool.h"

#include <algorithm>

namespace vorn {

int WorkerPool::CoreCount() {
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

WorkerPool::WorkerPool(int threads) {
    const int total = threads <= 0 ? CoreCount() : threads;
    // Counting starts at 1 because the caller takes part: 4 threads start 3 workers, and 1 starts
    // none, leaving the whole loop to Finish.
    for (int i = 1; i < total; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

void WorkerPool::RunItems() {
    for (;;) {
        int item;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (next_ >= count_) return;
            item = next_++;
        }
        (*body_)(item);
    }
}

void WorkerPool::WorkerLoop() {
    std::uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) return;
            seen = generation_;
            // Raised under the lock that saw the new generation, before an item is taken, so
            // Finish cannot see 0 while body still runs here.
            ++busy_;
        }
        RunItems();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            --busy_;
        }
        done_.notify_all();
    }
}

void WorkerPool::ParallelFor(int count, const std::function<void(int)>& body) {
    Start(count, body);
    Finish();
}

void WorkerPool::Start(int count, const std::function<void(int)>& body) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        body_ = &body;
        count_ = count;
        next_ = 0;
        ++generation_;
    }
    if (!workers_.empty() && count > 1) wake_.notify_all();
}

void WorkerPool::Finish() {
    RunItems();
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return busy_ == 0 && next_ >= count_; });
    body_ = nullptr;
    count_ = 0;
    next_ = 0;
}

}  // namespace vorn
