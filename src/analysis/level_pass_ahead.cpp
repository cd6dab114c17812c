#include "analysis/level_pass_ahead.h"

#include <utility>

#include "analysis/wav_reader.h"
#include "analysis/worker_pool.h"
#include "core/workspace.h"

namespace vorn {

LevelPassAhead::LevelPassAhead(const Workspace& ws, WavFile& file, WorkerPool& pool, std::int64_t lastChunk)
    : ws_(ws),
      file_(file),
      pool_(pool),
      lastChunk_(lastChunk),
      shown_(std::make_unique<Batch>()),
      measuring_(std::make_unique<Batch>()) {
    reference_.bandSigns = ws.analysis.bandSigns;
    reference_.bandQuarter = ws.analysis.bandQuarter;
    reference_.bandRate = ws.analysis.bandRate;
    reference_.gain = ws.analysis.gain;
    task_ = [this](int i) {
        Measure(measuring_->firstChunk + i, measuring_->entries[static_cast<size_t>(i)]);
    };
    if (lastChunk_ >= 0) StartBatch(0);
}

LevelPassAhead::~LevelPassAhead() {
    StopMeasuring();
}

void LevelPassAhead::Measure(std::int64_t chunk, Entry& entry) {
    {
        const std::lock_guard<std::mutex> lock(fileMutex_);
        entry.frames = ReadChunkSamples(ws_, file_, chunk, entry.left, entry.right);
    }
    entry.levels = MeasureChunkLevels(reference_, entry.left, entry.right);
    entry.taken = false;
}

void LevelPassAhead::StartBatch(std::int64_t firstChunk) {
    measuring_->firstChunk = firstChunk;
    measuring_->count = static_cast<int>(std::min<std::int64_t>(kBatchChunks, lastChunk_ - firstChunk + 1));
    pool_.Start(measuring_->count, task_);
    running_ = true;
}

void LevelPassAhead::StopMeasuring() {
    if (running_) pool_.Finish();
    running_ = false;
}

const ChunkLevelValues& LevelPassAhead::LoadChunk(Workspace& ws, std::int64_t chunk) {
    const auto find = [&]() -> Entry* {
        const Batch& batch = *shown_;
        if (batch.firstChunk < 0 || chunk < batch.firstChunk || chunk - batch.firstChunk >= batch.count)
            return nullptr;
        Entry* found = &shown_->entries[static_cast<size_t>(chunk - batch.firstChunk)];
        return found->taken ? nullptr : found;
    };
    Entry* entry = find();
    if (!entry && running_ && chunk >= measuring_->firstChunk &&
        chunk < measuring_->firstChunk + measuring_->count) {
        StopMeasuring();
        std::swap(shown_, measuring_);
        const std::int64_t next = shown_->firstChunk + shown_->count;
        if (next <= lastChunk_) StartBatch(next);
        entry = find();
    }
    if (!entry) {
        entry = &alone_;
        Measure(chunk, alone_);
    }
    AnalysisState& state = ws.analysis;
    std::swap(state.left, entry->left);
    std::swap(state.right, entry->right);
    entry->taken = true;
    state.chunkNumber = chunk;
    state.framesInChunk = entry->frames;
    return entry->levels;
}

}  // namespace vorn
