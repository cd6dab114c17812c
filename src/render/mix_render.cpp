/*
 * Turns a render job into a finished output, either through the passes here or by handing the
 * whole job to the limiter loop. Both passes open the mix through its EQ afresh and pull blocks
 * until a count of zero ends the stream; a negative count is a failure. They share one
 * RenderResult: the measuring pass leaves the gain in it and the writing pass applies it, so
 * measuring has to come first. On the way out a block goes through the gain, then the limiter,
 * then the output stage, which writes and measures it.
 */
#include "render/mix_render.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "audio/loudness_meter.h"
#include "render/equalized_mix.h"
#include "render/limiter_loop.h"
#include "render/output_stage.h"
#include "render/true_peak_limiter.h"

namespace vorn {
namespace {

// Reports progress of one pass (`part` of the whole, starting at `start`).
bool Progress(const RenderJob& job, const EqualizedMix& mix, double start, double part) {
    if (!job.progress) return true;
    const std::int64_t total = mix.Info().frames;
    // An unknown length (0 frames) keeps the bar at `start`, and the cap covers a file that
    // decodes to more frames than announced. In the second pass (start 0.5, part 0.5), 3/4 decoded
    // gives 0.875.
    const double done = total > 0 ? std::min(1.0, static_cast<double>(mix.FramesDecoded()) / total) : 0;
    return job.progress(start + part * done);
}

// First pass: the loudness after the EQ (and of the mix as it is when asked).
bool MeasurePass(const RenderJob& job, RenderResult& result, double part) {
    EqualizedMix mix;
    if (!mix.Open(job, result.error)) return false;
    result.input = mix.Info();
    LoudnessMeter equalized(mix.Channels(), mix.Info().sampleRate);
    std::unique_ptr<LoudnessMeter> original;
    if (job.measureMix) original = std::make_unique<LoudnessMeter>(mix.Channels(), mix.Info().sampleRate);
    for (;;) {
        const float* frames = nullptr;
        const std::int64_t count = mix.Next(frames, result.error);
        if (count < 0) return false;
        // Comes before the end check, so that frames decoded in the call that returns no equalized
        // ones still count.
        if (original && mix.DecodedCount() > 0) original->AddFrames(mix.Decoded(), mix.DecodedCount());
        if (count == 0) break;
        equalized.AddFrames(frames, count);
        if (!Progress(job, mix, 0, part)) {
            result.error = "the render was stopped";
            return false;
        }
    }
    if (mix.FramesDecoded() == 0) {
        result.error = job.mixPath + ": the file holds no audio";
        return false;
    }
    result.equalizedLoudness = equalized.IntegratedLoudness();
    if (original) result.mixLoudness = original->IntegratedLoudness();
    // Without a target or a measurable loudness the gain stays at 0 dB. A target of -14 with -18.5
    // measured gives +4.5 dB; whatever the limiter then takes off is not made up for here.
    if (job.targetLufs && result.equalizedLoudness)
        result.gainDb = *job.targetLufs - *result.equalizedLoudness;
    return true;
}

// Second pass: gain, limiter, file, and the figures of what was written.
bool WritePass(const RenderJob& job, RenderResult& result, double start) {
    EqualizedMix mix;
    if (!mix.Open(job, result.error)) return false;
    result.input = mix.Info();
    const int channels = mix.Channels();
    const int rate = mix.Info().sampleRate;
    AudioFileWriter writer;
    if (!writer.Open(job.outPath, channels, rate, job.format)) {
        result.error = writer.Error();
        return false;
    }
    std::unique_ptr<TruePeakLimiter> limiter;
    if (job.limiter) {
        LimiterSettings settings;
        settings.ceilingDbtp = job.ceilingDbtp;
        limiter = std::make_unique<TruePeakLimiter>(channels, rate, settings);
    }
    LoudnessMeter meter(channels, rate);
    std::unique_ptr<TonalProfileMeter> profile;
    if (job.measureTone) profile = OutputToneMeter(job, channels, rate);
    // The limiter's delay is skipped at the start and made up by the flush at the end: with a
    // latency of 64, a mix of 1000 frames hands over 1064, of which 1000 are written.
    OutputStage output(writer, meter, profile.get(), channels, limiter ? limiter->Latency() : 0);
    const double gain = std::pow(10.0, result.gainDb / 20);
    std::vector<float> work;
    for (;;) {
        const float* frames = nullptr;
        const std::int64_t count = mix.Next(frames, result.error);
        if (count < 0) return false;
        if (count == 0) break;
        // `frames` is read-only, so the gain goes into a buffer of our own, which the limiter can
        // then process in place.
        work.resize(static_cast<size_t>(count * channels));
        for (size_t i = 0; i < work.size(); ++i)
            work[i] = static_cast<float>(static_cast<double>(frames[i]) * gain);
        if (limiter) limiter->Process(work.data(), work.data(), count);
        if (!output.Take(work.data(), count)) {
            result.error = writer.Error();
            return false;
        }
        if (!Progress(job, mix, start, 1 - start)) {
            result.error = "the render was stopped";
            return false;
        }
    }
    if (mix.FramesDecoded() == 0) {
        result.error = job.mixPath + ": the file holds no audio";
        return false;
    }
    if (limiter) {
        // The last block may have been of another size, so the buffer is sized anew to hold the
        // `Latency()` frames still inside the limiter.
        work.assign(static_cast<size_t>(limiter->Latency() * channels), 0.0f);
        limiter->Flush(work.data());
        if (!output.Take(work.data(), limiter->Latency())) {
            result.error = writer.Error();
            return false;
        }
        result.largestReductionDb = limiter->LargestReductionDb();
        result.limitingShare = limiter->FramesOut() > 0 ? static_cast<double>(limiter->LimitedFrames()) /
                                                              static_cast<double>(limiter->FramesOut())
                                                        : 0;
    }
    // Has to follow the flushed tail; if it fails, the render fails even though all frames were
    // taken.
    if (!writer.Commit()) {
        result.error = writer.Error();
        return false;
    }
    result.dynamicsReductions = mix.DynamicsReductions();
    result.frames = output.Written();
    result.clippedSamples = writer.ClippedSamples();
    result.outputLoudness = meter.IntegratedLoudness();
    result.outputTruePeak = output.TruePeak();
    if (profile) result.outputProfile = profile->Result();
    return true;
}

}  // namespace

std::unique_ptr<TonalProfileMeter> OutputToneMeter(const RenderJob& job, int channels, int rate) {
    // The import reads 16-bit 44.1 kHz audio (converting other files first): its offset in bytes is a
    // number of those frames, here taken to the mix's rate.
    constexpr double kImportRate = 44100;
    // A 16-bit frame takes 2 bytes per channel: 176400 bytes in stereo are 44100 frames, which
    // become 48000 at a rate of 48 kHz. A negative offset counts as none.
    const std::int64_t importFrames = std::max<std::int64_t>(0, job.toneOffsetBytes) / (2 * channels);
    auto meter = std::make_unique<TonalProfileMeter>(channels, rate);
    // An offset past any file leaves the whole output out (no profile), within the counter's range.
    constexpr double kMostFrames = 1e15;
    // The cap is applied before rounding, because llround gives no dependable result for a value
    // outside its range.
    meter->LeaveOut(
        std::llround(std::min(kMostFrames, static_cast<double>(importFrames) * rate / kImportRate)));
    return meter;
}

RenderResult RenderMix(RenderJob job) {
    RenderResult result;
    // Without a target or the limiter, maxLimitingDb has no effect and the passes below run.
    if (job.maxLimitingDb && job.targetLufs && job.limiter) {
        result.ok = RunLimiterLoop(job, result);
        return result;
    }
    const bool measure = job.targetLufs.has_value() || job.measureMix;
    // A failed measurement returns with `ok` still false and the reason in `error`, before the
    // output is opened.
    if (measure && !MeasurePass(job, result, 0.5)) return result;
    result.ok = WritePass(job, result, measure ? 0.5 : 0);
    result.writePasses = 1;
    result.mixPasses = measure ? 2 : 1;
    return result;
}

}  // namespace vorn
