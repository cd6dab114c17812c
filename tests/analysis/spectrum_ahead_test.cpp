// The spectrum pass measured ahead in batches gives each chunk exactly what reading and measuring that
// chunk alone gives, across batch borders, with any step, and when asked out of order.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "analysis/analysis_state.h"
#include "analysis/chunk_levels.h"
#include "analysis/correlation_sums.h"
#include "analysis/level_pass_ahead.h"
#include "analysis/spectrum.h"
#include "analysis/spectrum_ahead.h"
#include "analysis/wav_reader.h"
#include "analysis/worker_pool.h"
#include "core/workspace.h"
#include "support/fake_host.h"
#include "support/temp_folder.h"
#include "support/wav_maker.h"

namespace vorn {
namespace {

using namespace vorn::testing;

// What the pass would get for `chunk` one chunk at a time: the samples and their levels.
struct Expected {
    std::vector<std::int32_t> left, right;
    int frames = 0;
    ChunkSpectrum levels;
};

Expected ReadAlone(Workspace& ws, WavFile& file, std::int64_t chunk) {
    Expected e;
    e.frames = LoadChunk(ws, file, chunk);
    e.left = ws.analysis.left;
    e.right = ws.analysis.right;
    const auto samples = std::make_unique<ChunkSamples>();
    samples->Fill(e.left, e.right);
    MeasureSpectrumRows(*samples, 1, 1000, e.levels);
    return e;
}

TEST(SpectrumAhead, EveryChunkGetsItsOwnSamplesAndLevels) {
    TempFolder folder;
    // 19.4 chunks (a short last chunk), so the batches of 8 end in the middle of the pass.
    const std::string path = folder.Write("long.wav", MakeWav(MusicLikeFrames(155'000, 7000)));
    struct Case {
        std::int64_t step;
        int threads;
        std::vector<std::int64_t> order;  // chunks asked, in this order
    };
    const std::vector<Case> cases = {
        {1, 2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
        {3, 2, {0, 3, 6, 9, 12, 15, 18}},
        {1, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
        // Out of order: a chunk behind, one far ahead, one off the step, one past the end.
        {2, 2, {0, 2, 0, 14, 4, 5, 16, 25}},
    };
    for (const Case& c : cases) {
        Workspace ws;
        FakeHost host;
        ws.currentPath = path;
        WavFile file, alone;
        ASSERT_TRUE(OpenWav(ws, host, file));
        ASSERT_TRUE(alone.Open(path));
        Workspace reference;
        reference.analysis = ws.analysis;
        WorkerPool pool(c.threads);
        SpectrumAhead ahead(ws, file, pool, c.step, 19);
        for (std::int64_t chunk : c.order) {
            const std::string where = "step " + std::to_string(c.step) + ", chunk " + std::to_string(chunk);
            const Expected expected = ReadAlone(reference, alone, chunk);
            const ChunkSpectrum& levels = ahead.LoadChunk(ws, file, chunk);
            EXPECT_EQ(levels.left, expected.levels.left) << where;
            EXPECT_EQ(levels.right, expected.levels.right) << where;
            EXPECT_EQ(ws.analysis.left, expected.left) << where;
            EXPECT_EQ(ws.analysis.right, expected.right) << where;
            EXPECT_EQ(ws.analysis.framesInChunk, expected.frames) << where;
            EXPECT_EQ(ws.analysis.chunkNumber, chunk) << where;
        }
    }
}

TEST(LevelPassAhead, EveryChunkGetsItsOwnLevelsAndTheLastItsSamples) {
    TempFolder folder;
    // 131.25 chunks: two whole batches of 64, a short one and a short last chunk; in stereo and in mono (each
    // mono frame is two bytes, so the same bytes make twice the chunks).
    const std::vector<std::int16_t> frames = MusicLikeFrames(1'050'000, 5000);
    struct File {
        std::string path;
        std::int64_t lastChunk;
    };
    const std::vector<File> files = {
        {folder.Write("stereo.wav", MakeWav(frames)), 131},
        {folder.Write("mono.wav",
                      MakeWav(std::vector<std::int16_t>(frames.begin(), frames.begin() + 600'000), 1)),
         74},
    };
    for (const File& f : files) {
        std::vector<std::int64_t> inOrder;
        for (std::int64_t c = 0; c <= f.lastChunk; ++c) inOrder.push_back(c);
        const std::vector<std::vector<std::int64_t>> orders = {
            inOrder,
            // Out of order: again, behind, ahead into the batch being measured, far ahead, past the end.
            {0, 1, 1, 0, 2, 70, 3, 72, 150},
        };
        for (const std::vector<std::int64_t>& order : orders) {
            for (int threads : {1, 2}) {
                Workspace ws;
                FakeHost host;
                ws.currentPath = f.path;
                WavFile file, alone;
                ASSERT_TRUE(OpenWav(ws, host, file));
                ASSERT_TRUE(alone.Open(f.path));
                PrepareChunkLevels(ws);
                Workspace reference;
                reference.analysis = ws.analysis;
                WorkerPool pool(threads);
                LevelPassAhead ahead(ws, file, pool, f.lastChunk, 64);
                for (std::int64_t chunk : order) {
                    const std::string where =
                        f.path + ", chunk " + std::to_string(chunk) + ", threads " + std::to_string(threads);
                    const int frameCount = LoadChunk(reference, alone, chunk);
                    const ChunkLevelValues expected = MeasureChunkLevels(
                        reference.analysis, reference.analysis.left, reference.analysis.right);
                    const ChunkLevelValues levels = ahead.LoadChunk(ws, file, chunk);
                    EXPECT_EQ(levels.bandLeft, expected.bandLeft) << where;
                    EXPECT_EQ(levels.bandRight, expected.bandRight) << where;
                    EXPECT_EQ(levels.meanLeft, expected.meanLeft) << where;
                    EXPECT_EQ(levels.meanRight, expected.meanRight) << where;
                    EXPECT_EQ(ws.analysis.framesInChunk, frameCount) << where;
                    EXPECT_EQ(ws.analysis.chunkNumber, chunk) << where;
                }
                if (order == inOrder) {
                    EXPECT_EQ(ws.analysis.left, reference.analysis.left) << "the last chunk's samples";
                    EXPECT_EQ(ws.analysis.right, reference.analysis.right) << "the last chunk's samples";
                }
            }
        }
    }
}

TEST(WorkerPool, StartedLoopRunsEveryItemOnceWhileTheCallerWorks) {
    for (int threads : {1, 2, 4}) {
        WorkerPool pool(threads);
        for (int round = 0; round < 50; ++round) {
            std::vector<std::atomic<int>> calls(37);
            const std::function<void(int)> body = [&](int i) { ++calls[static_cast<size_t>(i)]; };
            pool.Start(37, body);
            int callerWork = 0;
            for (int i = 0; i < 1000; ++i) callerWork += i;
            pool.Finish();
            EXPECT_EQ(callerWork, 499500);
            for (size_t i = 0; i < calls.size(); ++i)
                ASSERT_EQ(calls[i].load(), 1) << "threads " << threads << ", item " << i;
        }
    }
}

}  // namespace
}  // namespace vorn
