/*
 * Measures chunk levels on the worker pool one batch ahead of the caller. Two batches take turns:
 * the calling thread hands out levels from shown_ while pool tasks fill measuring_, and LoadChunk
 * swaps them only after StopMeasuring has waited for the tasks. Chunks that no measured batch can
 * supply are loaded and measured on the calling thread.
 */
#include "analysis/level_pass_ahead.h"

#include <algorithm>
#include <utility>

#include "analysis/sample_kernels.h"
#include "analysis/wav_reader.h"
#include "analysis/worker_pool.h"
#include "core/workspace.h"

namespace vorn {

// dataOffset counts bytes from 1, so an offset of 45 puts frame 0 at byte 44. The band signs and
// gain are copied here, so later changes in the workspace do not reach tasks already running.
LevelPassAhead::LevelPassAhead(const Workspace& ws, const WavFile& file, WorkerPool& pool,
                               std::int64_t lastChunk, int batchChunks)
    : file_(file),
      pool_(pool),
      lastChunk_(lastChunk),
      batchChunks_(std::max(batchChunks, 1)),
      dataStart_(static_cast<std::int64_t>(ws.analysis.dataOffset) - 1),
      wholeFrames_(ws.analysis.wholeFrames),
      frameBytes_(ws.analysis.frameBytes),
      bandSigns_(ws.analysis.bandSigns),
      bandQuarter_(ws.analysis.bandQuarter),
      gain_(ws.analysis.gain),
      shown_(std::make_unique<Batch>(batchChunks_)),
      measuring_(std::make_unique<Batch>(batchChunks_)) {
    task_ = [this](int task) { MeasureTask(task); };
    // task_ must be set before this call, which hands it to the pool. A lastChunk of -1 starts
    // nothing.
    if (lastChunk_ >= 0) StartBatch(0);
}

LevelPassAhead::~LevelPassAhead() {
    // The tasks use this object's members, so they must end before any member is destroyed.
    StopMeasuring();
}

// Reads the task's chunks with one read (they lie next to each other in the file) and measures each.
void LevelPassAhead::MeasureTask(int task) {
    Batch& batch = *measuring_;
    const int first = task * kTaskChunks;
    // The last task may have fewer chunks: in a batch of 10, task 2 starts at chunk 8 and takes 2.
    const int count = std::min(kTaskChunks, batch.count - first);
    std::unique_ptr<unsigned char[]> buffer = TakeBuffer();
    const std::int64_t firstFrame = static_cast<std::int64_t>(kChunkFrames) * (batch.firstChunk + first);
    std::int64_t frames[kTaskChunks] = {};
    std::int64_t wanted = 0;
    for (int i = 0; i < count; ++i) {
        // Cuts the last chunk at the end of the audio and gives 0 frames to a chunk that lies
        // wholly past it.
        frames[i] = std::clamp<std::int64_t>(wholeFrames_ - firstFrame - std::int64_t{kChunkFrames} * i, 0,
                                             kChunkFrames);
        wanted += frames[i] * frameBytes_;
    }
    const std::int64_t got =
        wanted > 0 ? file_.Read(dataStart_ + firstFrame * frameBytes_, wanted, buffer.get()) : 0;
    for (int i = 0; i < count; ++i) {
        // Based on the full chunk size, because the chunks lie back to back in the one buffer.
        const std::int64_t offset = std::int64_t{kChunkFrames} * frameBytes_ * i;
        // Allows for a short read: with 4-byte frames, 10 bytes left for this chunk make 2 frames,
        // and a negative rest is clamped to 0.
        const int framesRead =
            static_cast<int>(std::clamp<std::int64_t>((got - offset) / frameBytes_, 0, frames[i]));
        const LevelSums sums =
            ChunkLevelSums(buffer.get() + offset, frameBytes_, framesRead, bandSigns_.data(), bandQuarter_);
        const size_t entry = static_cast<size_t>(first + i);
        batch.levels[entry] = LevelsOfSums(sums, bandQuarter_, gain_);
        batch.frames[entry] = framesRead;
        // Each task writes only its own entries, so no lock is needed. That relies on taken
        // holding chars: neighbouring bits of a vector<bool> would share memory between tasks.
        batch.taken[entry] = false;
    }
    GiveBack(std::move(buffer));
}

std::unique_ptr<unsigned char[]> LevelPassAhead::TakeBuffer() {
    {
        const std::lock_guard<std::mutex> lock(buffersMutex_);
        if (!buffers_.empty()) {
            std::unique_ptr<unsigned char[]> buffer = std::move(buffers_.back());
            buffers_.pop_back();
            return buffer;
        }
    }
    // Allocated after the lock is released and left uninitialised. Reused buffers hold old samples
    // too, so only the frames counted as read may be measured.
    return std::make_unique_for_overwrite<unsigned char[]>(static_cast<size_t>(kTaskChunks) * kChunkFrames *
                                                           static_cast<size_t>(frameBytes_));
}

void LevelPassAhead::GiveBack(std::unique_ptr<unsigned char[]> buffer) {
    const std::lock_guard<std::mutex> lock(buffersMutex_);
    buffers_.push_back(std::move(buffer));
}

void LevelPassAhead::StartBatch(std::int64_t firstChunk) {
    measuring_->firstChunk = firstChunk;
    // The final batch is shorter: with 256 chunks a batch and lastChunk 299, the batch from 256
    // has 44 chunks and needs 11 tasks of 4.
    measuring_->count = static_cast<int>(std::min<std::int64_t>(batchChunks_, lastChunk_ - firstChunk + 1));
    pool_.Start((measuring_->count + kTaskChunks - 1) / kTaskChunks, task_);
    running_ = true;
}

void LevelPassAhead::StopMeasuring() {
    // running_ pairs each Start with one Finish, so the destructor can call this even when nothing
    // is being measured.
    if (running_) pool_.Finish();
    running_ = false;
}

const LevelPassAhead::Batch* LevelPassAhead::BatchHolding(std::int64_t chunk) const {
    const Batch& batch = *shown_;
    if (batch.firstChunk < 0 || chunk < batch.firstChunk || chunk - batch.firstChunk >= batch.count)
        return nullptr;
    // A chunk already handed out counts as not held, which sends a repeated request to the path
    // that also fills the sample buffers.
    return batch.taken[static_cast<size_t>(chunk - batch.firstChunk)] ? nullptr : &batch;
}

ChunkLevelValues LevelPassAhead::LoadChunk(Workspace& ws, WavFile& file, std::int64_t chunk) {
    // Swaps only when the wanted chunk lies in the batch being measured; a request elsewhere
    // leaves that batch running for later.
    if (!BatchHolding(chunk) && running_ && chunk >= measuring_->firstChunk &&
        chunk < measuring_->firstChunk + measuring_->count) {
        StopMeasuring();
        // The used-up batch becomes the next one to fill, so its vectors are reused; StartBatch
        // sets its range anew.
        std::swap(shown_, measuring_);
        const std::int64_t next = shown_->firstChunk + shown_->count;
        if (next <= lastChunk_) StartBatch(next);
    }
    if (!BatchHolding(chunk) || chunk == lastChunk_) {
        // On its own, or the last chunk: its samples go to the sample buffers as well.
        vorn::LoadChunk(ws, file, chunk);
        const ChunkLevelValues levels =
            MeasureChunkLevels(bandSigns_, bandQuarter_, gain_, ws.analysis.left, ws.analysis.right);
        if (const Batch* batch = BatchHolding(chunk))
            shown_->taken[static_cast<size_t>(chunk - batch->firstChunk)] = true;
        return levels;
    }
    const size_t entry = static_cast<size_t>(chunk - shown_->firstChunk);
    shown_->taken[entry] = true;
    AnalysisState& state = ws.analysis;
    // The shared LoadChunk did not run for this chunk, so the chunk number and frame count that
    // later steps read are set here.
    state.chunkNumber = chunk;
    state.framesInChunk = shown_->frames[entry];
    return shown_->levels[entry];
}

}  // namespace vorn
