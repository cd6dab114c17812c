#pragma once
// The player on a thread of its own: a fill thread keeps a buffer of output frames full, and the sound
// device's side only copies frames out of that buffer (Pull), so decoding, resampling and switching never
// run on the device's thread and a busy window never starves the device. Commands reach the player under
// a lock (With). What the user hears lags the player by the frames in the buffer and in the device.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "playback/player.h"

namespace vorn {

class PlaybackEngine {
  public:
    // `rate`: the device's rate (Hz); `bufferFrames`: frames kept ready ahead of the device.
    PlaybackEngine(int rate, std::int64_t bufferFrames);
    ~PlaybackEngine();
    PlaybackEngine(const PlaybackEngine&) = delete;
    PlaybackEngine& operator=(const PlaybackEngine&) = delete;

    // Runs `command(Player&)` under the lock and returns what it returns.
    template <class Command>
    auto With(Command&& command) {
        std::lock_guard lock(mutex_);
        return command(player_);
    }

    // The device's side: copies `frames` stereo frames into `out`; what the buffer lacks is silence and
    // counts as an underrun. Never waits for the lock.
    void Pull(float* out, std::int64_t frames);

    std::int64_t BufferedFrames() const { return written_.load() - read_.load(); }
    std::int64_t BufferFrames() const { return capacity_; }
    std::int64_t Underruns() const { return underruns_.load(); }
    // Frames handed to the device so far.
    std::int64_t PulledFrames() const { return read_.load(); }

  private:
    void FillLoop();

    Player player_;
    std::mutex mutex_;  // the player
    std::int64_t capacity_;
    std::vector<float> ring_;
    std::atomic<std::int64_t> written_{0}, read_{0}, underruns_{0};
    std::mutex wakeMutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread filler_;
};

}  // namespace vorn
