#pragma once
// The level pass measured ahead: while the calling thread shows the statuses, level texts and time line
// of one batch of chunks in order, the worker pool reads and measures the next batch. Each task reads a
// few neighbouring chunks with one read and measures them straight from their bytes; only the levels are
// kept, so memory stays at a few read buffers whatever the file's length.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "analysis/analysis_state.h"
#include "analysis/chunk_levels.h"

namespace vorn {

struct Workspace;
class WavFile;
class WorkerPool;

class LevelPassAhead {
  public:
    // The pass over chunks 0..lastChunk of `file`, measured ahead in batches of `batchChunks`; the 200 Hz
    // reference, gain and file layout are taken from `ws` now (PrepareChunkLevels first).
    LevelPassAhead(const Workspace& ws, const WavFile& file, WorkerPool& pool, std::int64_t lastChunk,
                   int batchChunks = kBatchChunks);
    ~LevelPassAhead();
    LevelPassAhead(const LevelPassAhead&) = delete;
    LevelPassAhead& operator=(const LevelPassAhead&) = delete;

    // The levels of `chunk`, with the chunk number and frame count set as LoadChunk sets them. Asked in
    // order (0, 1, 2, ...), chunks come from batches measured ahead; another chunk (or one asked again) is
    // read and measured on its own. The sample buffers get the samples of the pass's last chunk and of
    // chunks measured on their own: the chunk in hand once the pass is over, as in a plain run.
    ChunkLevelValues LoadChunk(Workspace& ws, WavFile& file, std::int64_t chunk);

    static constexpr int kTaskChunks = 4;
    // Large batches: each one wakes the worker threads once, and a wake-up costs tens of microseconds.
    static constexpr int kBatchChunks = 256;

  private:
    struct Batch {
        explicit Batch(int size)
            : levels(static_cast<size_t>(size)),
              frames(static_cast<size_t>(size)),
              taken(static_cast<size_t>(size)) {}
        std::int64_t firstChunk = -1;
        int count = 0;
        std::vector<ChunkLevelValues> levels;
        std::vector<int> frames;
        std::vector<char> taken;
    };

    void StartBatch(std::int64_t firstChunk);
    void StopMeasuring();
    void MeasureTask(int task);
    const Batch* BatchHolding(std::int64_t chunk) const;
    std::unique_ptr<unsigned char[]> TakeBuffer();
    void GiveBack(std::unique_ptr<unsigned char[]> buffer);

    const WavFile& file_;
    WorkerPool& pool_;
    std::int64_t lastChunk_;
    int batchChunks_;
    // The file layout and the 200 Hz reference.
    std::int64_t dataStart_;  // byte offset of frame 0
    std::int64_t wholeFrames_;
    int frameBytes_;
    std::vector<std::int8_t> bandSigns_;
    int bandQuarter_;
    double gain_;

    std::unique_ptr<Batch> shown_, measuring_;
    bool running_ = false;
    std::function<void(int)> task_;
    // Read buffers of kTaskChunks chunks of bytes, one for each thread that measures at the same time: new
    // memory is slow to touch the first time, so few are made and they go round.
    std::mutex buffersMutex_;
    std::vector<std::unique_ptr<unsigned char[]>> buffers_;
};

}  // namespace vorn
