/*
 * Keeps two batches of chunks, one being shown and one being measured by the pool. LoadChunk
 * serves chunks from the shown batch; when one is not there, it waits for the measuring to end,
 * swaps the batches and starts the next. running_ tells whether the pool has work that must be
 * finished before the entries are touched.
 */
#include "analysis/spectrum_ahead.h"

#include "analysis/analysis_state.h"
#include "analysis/wav_reader.h"
#include "analysis/worker_pool.h"
#include "core/workspace.h"

namespace vorn {

SpectrumAhead::SpectrumAhead(const Workspace& ws, const WavFile& file, WorkerPool& pool, std::int64_t step,
                             std::int64_t lastChunk)
    : ws_(ws),
      file_(file),
      pool_(pool),
      step_(step < 1 ? 1 : step),
      lastChunk_(lastChunk),
      entries_(2 * kBatchChunks) {
    // Each batch keeps its half of entries_ by pointer, so the vector must not be resized; a swap
    // then moves no samples.
    shown_.entries = entries_.data();
    measuring_.entries = entries_.data() + kBatchChunks;
    // One task is one block of rows for every chunk of the batch: each row's pattern is read once per
    // batch and stays in cache across its chunks.
    task_ = [this](int task) {
        int first = 0, last = 0;
        SpectrumTaskRows(task, first, last);
        for (int i = 0; i < measuring_.count; ++i) {
            Entry& entry = measuring_.entries[i];
            MeasureSpectrumRows(entry.samples, first, last, entry.levels);
        }
    };
    readTask_ = [this](int i) { Read(measuring_.firstChunk + step_ * i, measuring_.entries[i]); };
    if (lastChunk_ >= 0) StartBatch(0);
}

SpectrumAhead::~SpectrumAhead() {
    // The tasks use this object and its entries, so they must end before the members go.
    StopMeasuring();
}

void SpectrumAhead::Read(std::int64_t chunk, Entry& entry) const {
    // Sample 1 is the first frame, hence the extra element. The buffers are local because several
    // reads run at once.
    std::vector<std::int32_t> left(kChunkFrames + 1), right(kChunkFrames + 1);
    const auto bytes = std::make_unique_for_overwrite<unsigned char[]>(static_cast<size_t>(kChunkFrames) * 4);
    entry.frames = ReadChunkSamplesAt(ws_.analysis, file_, chunk, bytes.get(), left, right);
    entry.samples.Fill(left, right);
}

void SpectrumAhead::StartBatch(std::int64_t firstChunk) {
    Batch& batch = measuring_;
    batch.firstChunk = firstChunk;
    batch.count = 0;
    // With step 3 and last chunk 20, a batch from 12 holds 12, 15 and 18.
    for (std::int64_t chunk = firstChunk; chunk <= lastChunk_ && batch.count < kBatchChunks; chunk += step_)
        ++batch.count;
    // All reads come before the row tasks start, as each of those goes through every chunk of the
    // batch.
    pool_.ParallelFor(batch.count, readTask_);
    pool_.Start(kSpectrumTasks, task_);
    running_ = true;
}

void SpectrumAhead::StopMeasuring() {
    if (running_) pool_.Finish();
    running_ = false;
}

SpectrumAhead::Entry* SpectrumAhead::Find(std::int64_t chunk) {
    const Batch& batch = shown_;
    if (batch.firstChunk < 0 || chunk < batch.firstChunk) return nullptr;
    const std::int64_t offset = chunk - batch.firstChunk;
    // In that batch chunk 18 has offset 6 and is entry 2; 16 falls between steps and 21 lies past
    // the count.
    if (offset % step_ != 0 || offset / step_ >= batch.count) return nullptr;
    return &batch.entries[offset / step_];
}

const ChunkSpectrum& SpectrumAhead::LoadChunk(Workspace& ws, WavFile& file, std::int64_t chunk) {
    Entry* entry = Find(chunk);
    if (!entry && running_) {
        StopMeasuring();
        std::swap(shown_, measuring_);
        const std::int64_t next = shown_.firstChunk + step_ * shown_.count;
        if (next <= lastChunk_) StartBatch(next);
        entry = Find(chunk);
    }
    if (!entry) {
        // This clears running_, so the batch measured ahead is not swapped in later.
        StopMeasuring();
        if (!alone_) alone_ = std::make_unique<Entry>();
        entry = alone_.get();
        Read(chunk, *entry);
        MeasureSpectrumRows(entry->samples, 1, 1000, entry->levels);
    }
    vorn::LoadChunk(ws, file, chunk);
    // The levels stay in the entry, which a later call may overwrite.
    return entry->levels;
}

}  // namespace vorn
