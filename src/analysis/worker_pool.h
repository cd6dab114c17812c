#pragma once
// A small pool of worker threads that runs one loop at a time: ParallelFor(count, body) calls body(i) for
// i = 0..count-1 on the workers and the calling thread, and returns when every call has finished.
// Start and Finish split that in two, so the calling thread can do other work while the workers run the
// loop: Start hands the loop to the workers, Finish runs what is left on the calling thread and waits.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vorn {

class WorkerPool {
  public:
    // `threads` threads take part in each loop (the caller counts as one); 0 uses every core.
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int Threads() const { return static_cast<int>(workers_.size()) + 1; }
    void ParallelFor(int count, const std::function<void(int)>& body);
    // `body` must stay alive until Finish returns; every Start needs its Finish before the next Start.
    void Start(int count, const std::function<void(int)>& body);
    void Finish();

    static int CoreCount();

  private:
    void WorkerLoop();
    void RunItems();

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(int)>* body_ = nullptr;
    int count_ = 0;
    int next_ = 0;
    int busy_ = 0;
    std::uint64_t generation_ = 0;
    bool stopping_ = false;
};

}  // namespace vorn
