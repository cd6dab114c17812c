#pragma once
// The level pass measured ahead: while the calling thread shows the statuses, level texts and time line
// of one batch of chunks in order, the worker pool reads, decodes and measures the next batch. Memory
// stays at two batches whatever the file's length.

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
    // The pass over chunks 0..lastChunk of `file`; the 200 Hz reference and gain are taken from `ws`
    // now (PrepareChunkLevels first).
    LevelPassAhead(const Workspace& ws, WavFile& file, WorkerPool& pool, std::int64_t lastChunk);
    ~LevelPassAhead();
    LevelPassAhead(const LevelPassAhead&) = delete;
    LevelPassAhead& operator=(const LevelPassAhead&) = delete;

    // Fills the sample buffers with `chunk` as LoadChunk does and returns its levels. Asked in order
    // (0, 1, 2, ...), chunks come from batches measured ahead; another chunk (or one asked again) is
    // read and measured on its own.
    const ChunkLevelValues& LoadChunk(Workspace& ws, std::int64_t chunk);

    static constexpr int kBatchChunks = 32;

  private:
    struct Entry {
        std::vector<std::int32_t> left = std::vector<std::int32_t>(kChunkFrames + 1, 0);
        std::vector<std::int32_t> right = std::vector<std::int32_t>(kChunkFrames + 1, 0);
        int frames = 0;
        ChunkLevelValues levels;
        bool taken = false;  // its samples went to the sample buffers
    };
    struct Batch {
        std::int64_t firstChunk = -1;
        int count = 0;
        std::vector<Entry> entries = std::vector<Entry>(kBatchChunks);
    };

    void StartBatch(std::int64_t firstChunk);
    void StopMeasuring();
    void Measure(std::int64_t chunk, Entry& entry);

    const Workspace& ws_;
    WavFile& file_;
    std::mutex fileMutex_;  // the file is read by one thread at a time
    WorkerPool& pool_;
    std::int64_t lastChunk_;
    AnalysisState reference_;  // the band reference and gain
    std::unique_ptr<Batch> shown_, measuring_;
    bool running_ = false;
    std::function<void(int)> task_;
    Entry alone_;
};

}  // namespace vorn
