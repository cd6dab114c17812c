#pragma once
// The spectrum pass measured ahead: while the calling thread shows the statuses, progress and sums of
// one batch of chunks in order, the worker pool measures the next batch. The file is read once for
// both; memory stays at two batches whatever the file's length.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "analysis/analysis_state.h"
#include "analysis/correlation_sums.h"
#include "analysis/spectrum.h"
#include "core/huge_page_memory.h"

namespace vorn {

struct Workspace;
class WavFile;
class WorkerPool;

class SpectrumAhead {
  public:
    // The pass over chunks 0, step, 2 * step, ... up to lastChunk of `file`.
    SpectrumAhead(const Workspace& ws, const WavFile& file, WorkerPool& pool, std::int64_t step,
                  std::int64_t lastChunk);
    ~SpectrumAhead();
    SpectrumAhead(const SpectrumAhead&) = delete;
    SpectrumAhead& operator=(const SpectrumAhead&) = delete;

    // Fills the sample buffers with `chunk` as LoadChunk does and returns its levels. Asked in the
    // pass's order, chunks come from batches measured ahead; a chunk asked out of that order is read
    // and measured on its own.
    const ChunkSpectrum& LoadChunk(Workspace& ws, WavFile& file, std::int64_t chunk);

    static constexpr int kBatchChunks = 4;

  private:
    // What the row tasks read and write; the sample buffers of a chunk are read again when it is shown,
    // so that an entry holds no more than it must (new memory is slow to touch the first time).
    struct Entry {
        int frames = 0;
        ChunkSamples samples;
        ChunkSpectrum levels;
    };
    struct Batch {
        std::int64_t firstChunk = -1;  // chunk of entry 0; entries follow at `step`
        int count = 0;
        Entry* entries = nullptr;  // kBatchChunks of them, in entries_
    };

    void StartBatch(std::int64_t firstChunk);
    void StopMeasuring();
    void Read(std::int64_t chunk, Entry& entry) const;
    Entry* Find(std::int64_t chunk);

    const Workspace& ws_;
    const WavFile& file_;
    WorkerPool& pool_;
    std::int64_t step_;
    std::int64_t lastChunk_;
    // Both batches' entries in one block, so that they take few pages (see core/huge_page_memory.h).
    std::vector<Entry, LargeTableAllocator<Entry>> entries_;
    Batch shown_, measuring_;  // the batch being shown and the one being measured
    bool running_ = false;
    std::function<void(int)> task_;
    std::function<void(int)> readTask_;  // reads entry i of the batch being measured
    std::unique_ptr<Entry> alone_;
};

}  // namespace vorn
