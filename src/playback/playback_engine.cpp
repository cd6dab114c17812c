/*
 * Keeps a ring of stereo frames between the filler thread and the device. FillLoop takes blocks
 * from the player and alone writes the ring and written_; Pull copies frames out and alone moves
 * read_, so it must not run on two threads at once. Neither counter wraps: their difference is the
 * number of frames ready.
 */
#include "playback/playback_engine.h"

#include <algorithm>
#include <chrono>

namespace vorn {
namespace {

constexpr std::int64_t kFillFrames = 256;

}  // namespace

// Asking for 100 frames gives a ring of 512. filler_ is declared last, so its thread starts after
// the members it uses are built.
PlaybackEngine::PlaybackEngine(int rate, std::int64_t bufferFrames)
    : player_(rate),
      capacity_(std::max(bufferFrames, 2 * kFillFrames)),
      ring_(static_cast<std::size_t>(2 * capacity_), 0.0f),
      filler_([this] { FillLoop(); }) {}

PlaybackEngine::~PlaybackEngine() {
    {
        // Under the lock, so the filler cannot miss the change between testing stop_ and falling
        // asleep.
        std::lock_guard lock(wakeMutex_);
        stop_ = true;
    }
    wake_.notify_one();
    filler_.join();
}

void PlaybackEngine::FillLoop() {
    std::vector<float> block(static_cast<std::size_t>(2 * kFillFrames));
    for (;;) {
        {
            std::unique_lock lock(wakeMutex_);
            // Pull notifies without wakeMutex_, so a wake-up can be missed; the 2 ms limit bounds
            // the delay.
            wake_.wait_for(lock, std::chrono::milliseconds(2),
                           [this] { return stop_ || capacity_ - BufferedFrames() >= kFillFrames; });
            if (stop_) return;
        }
        while (capacity_ - BufferedFrames() >= kFillFrames) {
            With([&](Player& player) { player.Fill(block.data(), kFillFrames); });
            std::int64_t at = written_.load();
            for (std::int64_t k = 0; k < kFillFrames; ++k, ++at) {
                const auto slot = static_cast<std::size_t>(2 * (at % capacity_));
                ring_[slot] = block[static_cast<std::size_t>(2 * k)];
                ring_[slot + 1] = block[static_cast<std::size_t>(2 * k + 1)];
            }
            // Stored after the samples are in the ring, so Pull never reads unfinished frames.
            written_.store(at);
        }
    }
}

void PlaybackEngine::Pull(float* out, std::int64_t frames) {
    std::int64_t at = read_.load();
    const std::int64_t available = std::min(frames, written_.load() - at);
    for (std::int64_t k = 0; k < available; ++k, ++at) {
        const auto slot = static_cast<std::size_t>(2 * (at % capacity_));
        out[2 * k] = ring_[slot];
        out[2 * k + 1] = ring_[slot + 1];
    }
    read_.store(at);
    if (available < frames) {
        std::fill(out + 2 * available, out + 2 * frames, 0.0f);
        underruns_.fetch_add(1);
    }
    wake_.notify_one();
}

}  // namespace vorn
