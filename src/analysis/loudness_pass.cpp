/*
 * Measures the loudness figures and, separately, the profile and dynamics of an import while the
 * caller goes on with its own analysis. The constructor starts one thread for each, both reading
 * the same WavFile through their own FrameSource. Results may be read only after Finish has joined
 * the threads.
 */
#include "analysis/loudness_pass.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "analysis/analysis_state.h"
#include "analysis/profile_dynamics_pass.h"
#include "analysis/wav_reader.h"
#include "audio/loudness_meter.h"

namespace vorn {
namespace {

// Frames per read; for 16-bit stereo that is 65536 bytes.
constexpr std::int64_t kBlockFrames = 16384;

// The frames of the import (from the data offset, mono or stereo 16-bit) as floats.
struct FrameSource {
    // Only a reference, so the file must outlive both threads.
    const WavFile& file;
    std::int64_t start;  // the byte offset of the first frame
    int frameBytes;
    std::int64_t frames;

    // Two bytes a frame is one 16-bit sample, hence mono; any other size is taken as stereo.
    int Channels() const { return frameBytes == 2 ? 1 : 2; }

    // Frames [first, first + count), block by block, to `take(samples, frames)`.
    template <typename Take>
    void Read(std::int64_t first, std::int64_t count, Take take) const {
        const int channels = Channels();
        std::vector<unsigned char> bytes(static_cast<size_t>(kBlockFrames * frameBytes));
        std::vector<float> samples(static_cast<size_t>(kBlockFrames * channels));
        for (std::int64_t done = 0; done < count;) {
            const std::int64_t want = std::min(kBlockFrames, count - done);
            const std::int64_t got =
                file.Read(start + (first + done) * frameBytes, want * frameBytes, bytes.data()) / frameBytes;
            // A short read moves on by what it delivered, and an empty or failed one ends the
            // loop, so `take` may see fewer than `count` frames.
            if (got <= 0) break;
            // Dividing by 32768 maps the 16-bit range to -1.0 up to just under 1.0: 16384 becomes
            // 0.5.
            for (std::int64_t i = 0; i < got * channels; ++i)
                samples[static_cast<size_t>(i)] =
                    static_cast<float>(DecodeSample(bytes[static_cast<size_t>(2 * i)],
                                                    bytes[static_cast<size_t>(2 * i + 1)])) /
                    32768.0f;
            take(samples.data(), got);
            done += got;
        }
    }
};

StandardLoudness Measure(const FrameSource& source, double rate) {
    LoudnessMeter meter(source.Channels(), rate);
    source.Read(0, source.frames,
                [&](const float* samples, std::int64_t got) { meter.AddFrames(samples, got); });
    return FiguresOfMeter(meter);
}

}  // namespace

LoudnessPass::LoudnessPass(const AnalysisState& state, const WavFile& file, double rate) {
    const FrameSource source{file, static_cast<std::int64_t>(state.dataOffset) - 1, state.frameBytes,
                             state.wholeFrames};
    // The source is captured by value because the local one is gone when the constructor returns.
    thread_ = std::thread([this, source, rate] { figures_ = Measure(source, rate); });
    dynamicsThread_ = std::thread([this, source, rate] {
        const FrameReader read = [&source](std::int64_t first, std::int64_t count, const FrameTake& take) {
            source.Read(first, count, take);
        };
        ProfileAndDynamics measured = MeasureProfileAndDynamics(read, source.frames, source.Channels(), rate);
        // This thread writes profile_ and dynamics_, the other one figures_, so they need no lock
        // between them.
        profile_ = std::move(measured.profile);
        dynamics_ = measured.dynamics;
    });
}

// Destroying a std::thread that is still joinable ends the program, so an early exit without
// Finish has to wait here.
LoudnessPass::~LoudnessPass() {
    if (thread_.joinable()) thread_.join();
    if (dynamicsThread_.joinable()) dynamicsThread_.join();
}

StandardLoudness LoudnessPass::Finish() {
    if (thread_.joinable()) thread_.join();
    if (dynamicsThread_.joinable()) dynamicsThread_.join();
    // The dynamics join the profile only when it was measured; otherwise they are left out of it.
    if (profile_.Measured()) profile_.dynamics = dynamics_;
    return figures_;
}

}  // namespace vorn
