#include "render/mix_render.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "audio/loudness_meter.h"
#include "render/dynamics_stage.h"
#include "render/fft_convolver.h"
#include "render/true_peak_limiter.h"

namespace vorn {
namespace {

constexpr std::int64_t kPlainBlockFrames = 16384;
constexpr double kLoudnessToleranceLu = 0.2;
constexpr int kMostWritePasses = 5;

// The mix through its EQ, handed out in blocks that line up with the decoded frames: the filters' delay
// is dropped at the start and made up with silence at the end.
class EqualizedMix {
  public:
    bool Open(const RenderJob& job, std::string& error) {
        if (!decoder_.Open(job.mixPath)) {
            error = job.mixPath + ": " + decoder_.Error();
            return false;
        }
        channels_ = decoder_.Info().channels;
        RenderFilters filters;
        if (job.design) filters = job.design(decoder_.Info().sampleRate, channels_);
        // The band compressors run in the EQ's blocks: without an EQ, a filter of one tap carries them.
        if (filters.taps.empty() && job.dynamics)
            filters.taps.assign(static_cast<size_t>(channels_), std::vector<double>{1.0});
        if (!filters.taps.empty()) {
            convolver_ = std::make_unique<FftConvolver>(filters.taps);
            latency_ = filters.latency;
            midSide_ = filters.midSide && channels_ == 2;
        }
        if (job.dynamics) {
            dynamics_ = std::make_unique<DynamicsStage>(channels_, decoder_.Info().sampleRate, *job.dynamics);
            latency_ += static_cast<int>(dynamics_->Latency());
        }
        block_ = convolver_ ? convolver_->BlockFrames() : kPlainBlockFrames;
        decoded_.assign(static_cast<size_t>(block_ * channels_), 0.0f);
        if (convolver_) filtered_.assign(decoded_.size(), 0.0f);
        if (midSide_) midSideIn_.assign(decoded_.size(), 0.0f);
        return true;
    }
    const AudioFileInfo& Info() const { return decoder_.Info(); }
    int Channels() const { return channels_; }
    std::int64_t FramesDecoded() const { return framesDecoded_; }
    // The frames just decoded, before the EQ (valid after Next until the next call).
    const float* Decoded() const { return decoded_.data(); }
    std::int64_t DecodedCount() const { return lastDecoded_; }
    std::optional<std::array<BandReduction, kDynamicsBands>> DynamicsReductions() const {
        if (!dynamics_) return std::nullopt;
        return dynamics_->Reductions();
    }

    // Points `frames` at the next equalized frames and returns how many; 0 at the end, -1 on a read error
    // (`error` says why).
    std::int64_t Next(const float*& frames, std::string& error) {
        for (;;) {
            lastDecoded_ = 0;
            if (!ended_) {
                lastDecoded_ = ReadBlock();
                if (!decoder_.Error().empty()) {
                    error = decoder_.Error();
                    return -1;
                }
                framesDecoded_ += lastDecoded_;
                ended_ = lastDecoded_ < block_;
            } else {
                std::fill(decoded_.begin(), decoded_.end(), 0.0f);
            }
            if (!convolver_) {
                frames = decoded_.data();
                return lastDecoded_;
            }
            if (ended_ && emitted_ >= framesDecoded_) return 0;
            Filter();
            const std::int64_t first = fed_ - latency_;  // the input frame the block's first output is of
            fed_ += block_;
            const std::int64_t from = std::max(first, emitted_);
            const std::int64_t to = ended_ ? std::min(first + block_, framesDecoded_) : first + block_;
            if (to <= from) continue;
            emitted_ = to;
            frames = filtered_.data() + (from - first) * channels_;
            return to - from;
        }
    }

  private:
    // The band compressors first, on the mix as it was measured, then the EQ; the decoded frames stay as
    // they are for the mix's own loudness.
    void Filter() {
        const float* in = decoded_.data();
        if (dynamics_) {
            compressed_ = decoded_;
            dynamics_->Process(compressed_.data(), compressed_.data(), block_);
            in = compressed_.data();
        }
        if (!midSide_) return convolver_->Process(in, filtered_.data());
        for (size_t i = 0; i + 1 < decoded_.size(); i += 2) {
            midSideIn_[i] = 0.5f * (in[i] + in[i + 1]);
            midSideIn_[i + 1] = 0.5f * (in[i] - in[i + 1]);
        }
        convolver_->Process(midSideIn_.data(), filtered_.data());
        for (size_t i = 0; i + 1 < filtered_.size(); i += 2) {
            const float mid = filtered_[i], side = filtered_[i + 1];
            filtered_[i] = mid + side;
            filtered_[i + 1] = mid - side;
        }
    }

    std::int64_t ReadBlock() {
        std::int64_t got = 0;
        while (got < block_) {
            const std::int64_t n = decoder_.Read(decoded_.data() + got * channels_, block_ - got);
            if (n <= 0) break;
            got += n;
        }
        std::fill(decoded_.begin() + got * channels_, decoded_.end(), 0.0f);
        return got;
    }

    AudioDecoder decoder_;
    std::unique_ptr<FftConvolver> convolver_;
    std::unique_ptr<DynamicsStage> dynamics_;
    int channels_ = 0;
    int latency_ = 0;
    std::int64_t block_ = 0;
    bool midSide_ = false;
    std::vector<float> decoded_, filtered_, midSideIn_, compressed_;
    std::int64_t lastDecoded_ = 0;
    std::int64_t framesDecoded_ = 0;
    std::int64_t fed_ = 0;
    std::int64_t emitted_ = 0;
    bool ended_ = false;
};

// Reports progress of one pass (`part` of the whole, starting at `start`).
bool Progress(const RenderJob& job, const EqualizedMix& mix, double start, double part) {
    if (!job.progress) return true;
    const std::int64_t total = mix.Info().frames;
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
    if (job.targetLufs && result.equalizedLoudness)
        result.gainDb = *job.targetLufs - *result.equalizedLoudness;
    return true;
}

// Writes frames that leave the limiter, less the first `skip` of them (its delay), and measures them.
class OutputStage {
  public:
    OutputStage(AudioFileWriter& writer, LoudnessMeter& meter, int channels, std::int64_t skip)
        : writer_(writer), meter_(meter), channels_(channels), skip_(skip) {}

    bool Take(float* frames, std::int64_t count) {
        const std::int64_t dropped = std::min(skip_, count);
        skip_ -= dropped;
        frames += dropped * channels_;
        count -= dropped;
        if (count == 0) return true;
        if (!writer_.Write(frames, count)) return false;
        meter_.AddFrames(frames, count);
        written_ += count;
        return true;
    }
    std::int64_t Written() const { return written_; }

  private:
    AudioFileWriter& writer_;
    LoudnessMeter& meter_;
    int channels_;
    std::int64_t skip_;
    std::int64_t written_ = 0;
};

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
    OutputStage output(writer, meter, channels, limiter ? limiter->Latency() : 0);
    const double gain = std::pow(10.0, result.gainDb / 20);
    std::vector<float> work;
    for (;;) {
        const float* frames = nullptr;
        const std::int64_t count = mix.Next(frames, result.error);
        if (count < 0) return false;
        if (count == 0) break;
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
    if (!writer.Commit()) {
        result.error = writer.Error();
        return false;
    }
    result.dynamicsReductions = mix.DynamicsReductions();
    result.frames = output.Written();
    result.clippedSamples = writer.ClippedSamples();
    result.outputLoudness = meter.IntegratedLoudness();
    double peak = -1e9;
    bool measured = false;
    for (int c = 0; c < channels; ++c)
        if (const std::optional<double> p = meter.TruePeak(c)) {
            peak = std::max(peak, *p);
            measured = true;
        }
    if (measured) result.outputTruePeak = peak;
    return true;
}

}  // namespace

RenderResult RenderMix(RenderJob job) {
    RenderResult result;
    const bool measure = job.targetLufs.has_value() || job.measureMix;
    if (measure && !MeasurePass(job, result, 0.5)) return result;
    const bool loop = job.maxLimitingDb && job.targetLufs && job.limiter;
    for (;;) {
        result.ok = WritePass(job, result, measure ? 0.5 : 0);
        ++result.writePasses;
        if (!result.ok || !loop || !result.outputLoudness) return result;
        const double miss = *job.targetLufs - *result.outputLoudness;
        if (std::abs(miss) <= kLoudnessToleranceLu || result.writePasses >= kMostWritePasses) return result;
        if (miss > 0 && result.largestReductionDb > *job.maxLimitingDb) {
            result.stoppedAtMaxLimiting = true;
            return result;
        }
        result.gainDb += miss;
    }
}

}  // namespace vorn
