#pragma once
// A thread of its own that runs one task at a time for a streamed pass: the pass hands it the work of a
// block and goes on with the next block while it runs. Run waits for the task before, so a task may use
// what the one before it left; Wait waits for the last one. The thread ends with the worker (after its
// task).

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace vorn {

class BlockWorker {
  public:
    BlockWorker();
    ~BlockWorker();
    BlockWorker(const BlockWorker&) = delete;
    BlockWorker& operator=(const BlockWorker&) = delete;

    // Waits until the task handed before is done, then starts `task` on the worker's thread.
    void Run(std::function<void()> task);
    // Returns once the task handed last is done (at once when there is none).
    void Wait();

  private:
    void Loop();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> task_;
    bool busy_ = false;
    bool ending_ = false;
    std::thread thread_;  // last: it starts once the members above are made
};

}  // namespace vorn
