#include "render/limiter_loop.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "analysis/tonal_profile_meter.h"
#include "audio/audio_decoder.h"
#include "audio/loudness_meter.h"
#include "render/block_worker.h"
#include "render/equalized_mix.h"
#include "render/float_spill.h"
#include "render/output_stage.h"
#include "render/true_peak_limiter.h"

namespace vorn {
namespace {

constexpr double kToleranceLu = 0.2;
constexpr int kMostLimiterPasses = 6;
constexpr double kProbeDb = 1;  // the second gain each pass tries, above the first
// The slope of the output's loudness over the gain is taken within these bounds (the limiter never
// raises it, and never flattens it entirely within its Max Limiting).
constexpr double kLeastSlope = 0.1;
constexpr double kMostStepDb = 12;
constexpr double kMostPredictionSteps = 4;
constexpr std::int64_t kSpillBlock = 16384;
constexpr const char* kStopped = "the render was stopped";

double Linear(double db) {
    return std::pow(10.0, db / 20);
}

// What one pass through the limiter measured.
struct PassFigures {
    std::optional<double> output, probe;  // LUFS at the gain and at the probe's
    std::optional<double> truePeak;
    double largestReductionDb = 0, limitingShare = 0;
    double probeReductionDb = 0;  // the probe's limiter's deepest gain reduction
    std::int64_t written = 0;
    std::int64_t clipped = 0;
    std::optional<TonalProfile> profile, probeProfile;  // of the output and of the probe's (job.retune)
};

// The gain and the limiter's gain on the equalized frames and their peaks, into the preview and its
// meters; beside them the same at kProbeDb more into a meter of its own. The two run on threads of their
// own, each on the block before the one the pass hands on, so that the pass makes the next block
// meanwhile.
class LimitStage {
  public:
    LimitStage(const RenderJob& job, int channels, int rate, int detectorDelay, double gainDb,
               AudioFileWriter& writer)
        : gain_(channels, rate, detectorDelay, Settings(job)),
          probe_(channels, rate, detectorDelay, Settings(job)),
          meter_(channels, rate),
          probeMeter_(channels, rate, false),
          profile_(job.measureTone ? OutputToneMeter(job, channels, rate) : nullptr),
          probeProfile_(job.measureTone && job.retune ? OutputToneMeter(job, channels, rate) : nullptr),
          output_(writer, meter_, profile_.get(), channels, gain_.Latency()),
          writer_(writer),
          channels_(channels),
          scale_(Linear(gainDb)),
          probeScale_(Linear(gainDb + kProbeDb)),
          probeSkip_(probe_.Latency()) {}

    // False when the preview could not be written (Error() says why), this block or one before.
    bool Take(const float* frames, const float* peaks, std::int64_t count) {
        if (!Drain()) return false;
        frames_.assign(frames, frames + count * channels_);
        peaks_.assign(peaks, peaks + count);
        mainThread_.Run([this, count] {
            work_.resize(static_cast<size_t>(count * channels_));
            gain_.Process(frames_.data(), peaks_.data(), scale_, work_.data(), count);
            written_ = output_.Take(work_.data(), count);
        });
        probeThread_.Run([this, count] {
            probeWork_.resize(static_cast<size_t>(count * channels_));
            probe_.Process(frames_.data(), peaks_.data(), probeScale_, probeWork_.data(), count);
            const std::int64_t skipped = std::min(probeSkip_, count);
            probeSkip_ -= skipped;
            if (count == skipped) return;
            probeMeter_.AddFrames(probeWork_.data() + skipped * channels_, count - skipped);
            if (probeProfile_)
                probeProfile_->AddFrames(probeWork_.data() + skipped * channels_, count - skipped);
        });
        return true;
    }
    // Waits for the blocks handed on; false as Take.
    bool Drain() {
        mainThread_.Wait();
        probeThread_.Wait();
        return written_;
    }
    const std::string& Error() const { return writer_.Error(); }
    void EndInput() {
        Drain();
        gain_.EndInput();
        probe_.EndInput();
    }
    PassFigures Figures() {
        Drain();
        PassFigures f;
        f.output = meter_.IntegratedLoudness();
        f.probe = probeMeter_.IntegratedLoudness();
        f.truePeak = output_.TruePeak();
        f.largestReductionDb = gain_.LargestReductionDb();
        f.probeReductionDb = probe_.LargestReductionDb();
        f.limitingShare = gain_.FramesOut() > 0 ? static_cast<double>(gain_.LimitedFrames()) /
                                                      static_cast<double>(gain_.FramesOut())
                                                : 0;
        f.written = output_.Written();
        f.clipped = writer_.ClippedSamples();
        if (profile_) f.profile = profile_->Result();
        if (probeProfile_) f.probeProfile = probeProfile_->Result();
        return f;
    }

  private:
    static LimiterSettings Settings(const RenderJob& job) {
        LimiterSettings settings;
        settings.ceilingDbtp = job.ceilingDbtp;
        return settings;
    }

    // What each thread changes as it goes lies on cache lines of its own (64 bytes), so that the two do
    // not slow each other down.
    alignas(64) LimiterGain gain_;
    alignas(64) LimiterGain probe_;
    alignas(64) LoudnessMeter meter_;
    alignas(64) LoudnessMeter probeMeter_;
    alignas(64) std::unique_ptr<TonalProfileMeter> profile_;
    alignas(64) std::unique_ptr<TonalProfileMeter> probeProfile_;
    OutputStage output_;
    AudioFileWriter& writer_;
    int channels_;
    double scale_, probeScale_;
    alignas(64) std::int64_t probeSkip_;
    alignas(64) std::vector<float> frames_, peaks_;
    alignas(64) std::vector<float> work_;
    alignas(64) std::vector<float> probeWork_;
    alignas(64) bool written_ = true;
    BlockWorker mainThread_, probeThread_;  // last: they end before what their tasks use
};

// One render through the loops: the working file, what is known of the mix, and the passes.
class LoopRun {
  public:
    LoopRun(const RenderJob& job, RenderResult& result) : job_(job), result_(result) {}

    // Through the mix and its EQ: keeps it with its peaks in the working file, measures its loudness
    // (and the mix's own, when asked) and, with `stage`, limits and writes it.
    bool MixPass(const RenderJob& job, LimitStage* stage, double from, double to);
    // Through the working file into `stage`.
    bool SpillPass(LimitStage& stage, double from, double to);
    // Reads the mix's channels and rate without a pass (for a first pass that limits and writes).
    bool Learn(const RenderJob& job);
    // Opens the preview and the stage of a pass at `gainDb`.
    std::unique_ptr<LimitStage> Stage(double gainDb, AudioFileWriter& writer);

    int Channels() const { return channels_; }
    int Rate() const { return rate_; }
    const TonalProfile& Equalized() const { return equalizedProfile_; }

  private:
    bool Progress(double from, double to, std::int64_t done) {
        if (!job_.progress) return true;
        const std::int64_t total = std::max<std::int64_t>(1, frames_ > 0 ? frames_ : result_.input.frames);
        const double part = std::min(1.0, static_cast<double>(done) / static_cast<double>(total));
        if (job_.progress(from + (to - from) * part)) return true;
        result_.error = kStopped;
        return false;
    }
    bool Keep(const float* frames, const float* peaks, std::int64_t count);
    bool Failed(const LimitStage& stage) {
        result_.error = stage.Error();
        return false;
    }

    const RenderJob& job_;
    RenderResult& result_;
    FloatSpill spill_;
    std::vector<float> interleaved_, peaks_, framesIn_;
    int channels_ = 0, rate_ = 0, detectorDelay_ = 0, latency_ = 0;
    std::int64_t frames_ = 0;        // of the mix
    TonalProfile equalizedProfile_;  // of the mix through its first EQ (with job.retune)
};

bool LoopRun::Keep(const float* frames, const float* peaks, std::int64_t count) {
    const auto width = static_cast<size_t>(channels_ + 1);
    interleaved_.resize(static_cast<size_t>(count) * width);
    for (size_t k = 0; k < static_cast<size_t>(count); ++k) {
        for (size_t c = 0; c < width - 1; ++c) interleaved_[k * width + c] = frames[k * (width - 1) + c];
        interleaved_[k * width + width - 1] = peaks[k];
    }
    if (spill_.Write(interleaved_.data(), count)) return true;
    result_.error = spill_.Error();
    return false;
}

bool LoopRun::Learn(const RenderJob& job) {
    AudioDecoder decoder;
    if (!decoder.Open(job.mixPath)) {
        result_.error = job.mixPath + ": " + decoder.Error();
        return false;
    }
    channels_ = decoder.Info().channels;
    rate_ = decoder.Info().sampleRate;
    detectorDelay_ = TruePeakDetector(channels_, rate_).Delay();
    return true;
}

std::unique_ptr<LimitStage> LoopRun::Stage(double gainDb, AudioFileWriter& writer) {
    if (!writer.Open(job_.outPath, channels_, rate_, job_.format)) {
        result_.error = writer.Error();
        return nullptr;
    }
    return std::make_unique<LimitStage>(job_, channels_, rate_, detectorDelay_, gainDb, writer);
}

bool LoopRun::MixPass(const RenderJob& job, LimitStage* stage, double from, double to) {
    EqualizedMix mix;
    if (!mix.Open(job, result_.error)) return false;
    result_.input = mix.Info();
    channels_ = mix.Channels();
    rate_ = mix.Info().sampleRate;
    TruePeakDetector detector(channels_, rate_);
    detectorDelay_ = detector.Delay();
    latency_ = LimiterGain(channels_, rate_, detectorDelay_, {}).Latency();
    if (!spill_.Create(job_.outPath + ".equalized.raw", channels_ + 1)) {
        result_.error = spill_.Error();
        return false;
    }
    const bool first = result_.mixPasses == 0;
    LoudnessMeter equalized(channels_, rate_, false);
    std::unique_ptr<LoudnessMeter> original;
    if (first && job.measureMix) original = std::make_unique<LoudnessMeter>(channels_, rate_);
    std::unique_ptr<TonalProfileMeter> profile;
    if (first && job.retune) profile = OutputToneMeter(job, channels_, rate_);
    std::vector<float> metered;
    BlockWorker metering;  // after what its tasks use, so that it ends first
    for (;;) {
        const float* frames = nullptr;
        const std::int64_t count = mix.Next(frames, result_.error);
        if (count < 0) return false;
        if (original && mix.DecodedCount() > 0) original->AddFrames(mix.Decoded(), mix.DecodedCount());
        if (count == 0) break;
        peaks_.resize(static_cast<size_t>(count));
        detector.Process(frames, peaks_.data(), count);
        if (first) {
            // The first pass's meters take a copy of the block on a thread of their own.
            metering.Wait();
            metered.assign(frames, frames + count * channels_);
            metering.Run([&equalized, &profile, &metered, count] {
                equalized.AddFrames(metered.data(), count);
                if (profile) profile->AddFrames(metered.data(), count);
            });
        }
        if (!Keep(frames, peaks_.data(), count)) return false;
        if (stage && !stage->Take(frames, peaks_.data(), count)) return Failed(*stage);
        if (!Progress(from, to, mix.FramesDecoded())) return false;
    }
    metering.Wait();
    frames_ = mix.FramesDecoded();
    if (frames_ == 0) {
        result_.error = job.mixPath + ": the file holds no audio";
        return false;
    }
    // The silence after the mix carries the last peaks out of the detector and the last frames out of
    // the limiter's delay.
    const std::vector<float> silence(static_cast<size_t>(latency_ * channels_), 0.0f);
    peaks_.resize(static_cast<size_t>(latency_));
    detector.Process(silence.data(), peaks_.data(), latency_);
    if (!Keep(silence.data(), peaks_.data(), latency_)) return false;
    if (stage) {
        stage->EndInput();
        if (!stage->Take(silence.data(), peaks_.data(), latency_)) return Failed(*stage);
    }
    if (!spill_.Rewind()) {
        result_.error = spill_.Error();
        return false;
    }
    ++result_.mixPasses;
    result_.dynamicsReductions = mix.DynamicsReductions();
    if (first) {
        result_.equalizedLoudness = equalized.IntegratedLoudness();
        if (original) result_.mixLoudness = original->IntegratedLoudness();
        if (profile) equalizedProfile_ = profile->Result();
    }
    return true;
}

bool LoopRun::SpillPass(LimitStage& stage, double from, double to) {
    if (!spill_.Rewind()) {
        result_.error = spill_.Error();
        return false;
    }
    const auto width = static_cast<size_t>(channels_ + 1);
    interleaved_.resize(static_cast<size_t>(kSpillBlock) * width);
    std::int64_t done = 0;
    const std::int64_t total = frames_ + latency_;
    while (done < total) {
        if (done == frames_) stage.EndInput();
        // A block ends where the mix does, so that the silence after it is known as such.
        const std::int64_t want = std::min(kSpillBlock, done < frames_ ? frames_ - done : total - done);
        const std::int64_t got = spill_.Read(interleaved_.data(), want);
        if (got != want) {
            result_.error =
                got < 0 ? spill_.Error() : job_.outPath + ".equalized.raw: the working file ended early";
            return false;
        }
        framesIn_.resize(static_cast<size_t>(got) * (width - 1));
        peaks_.resize(static_cast<size_t>(got));
        for (size_t k = 0; k < static_cast<size_t>(got); ++k) {
            for (size_t c = 0; c < width - 1; ++c)
                framesIn_[k * (width - 1) + c] = interleaved_[k * width + c];
            peaks_[k] = interleaved_[k * width + width - 1];
        }
        if (!stage.Take(framesIn_.data(), peaks_.data(), got)) return Failed(stage);
        done += got;
        if (!Progress(from, to, std::min(done, frames_))) return false;
    }
    return true;
}

// The next gain: the miss divided by the slope the probe found (the limiter flattens the loudness over
// the gain as it works harder).
double NextGainDb(double gainDb, double miss, const PassFigures& figures) {
    double slope = 1;
    if (figures.output && figures.probe) slope = (*figures.probe - *figures.output) / kProbeDb;
    slope = std::clamp(slope, kLeastSlope, 1.0);
    return gainDb + std::clamp(miss / slope, -kMostStepDb, kMostStepDb);
}

// The tone the output would have at `nextGainDb` (at least the pass's gain): each band's level moved on
// from the pass's along the change the probe's kProbeDb more made, so that the tone loop corrects what the
// limiter will do at the gain the next pass renders at, not what it did at this pass's. Within
// kMostPredictionSteps probes.
TonalProfile PredictedProfile(const PassFigures& f, double gainDb, double nextGainDb) {
    TonalProfile predicted = *f.profile;
    // Where neither limiter acted, the gain moves no band against another: there is nothing to predict
    // (and the probe's profile differs from the output's only by what its meter reads).
    if (f.largestReductionDb == 0 && f.probeReductionDb == 0) return predicted;
    if (!f.probeProfile || f.probeProfile->freqHz.size() != predicted.freqHz.size()) return predicted;
    const double steps =
        std::clamp((nextGainDb - gainDb) / kProbeDb, -kMostPredictionSteps, kMostPredictionSteps);
    for (size_t c = 0; c < predicted.powerDb.size(); ++c)
        for (size_t k = 0; k < predicted.powerDb[c].size(); ++k) {
            double& level = predicted.powerDb[c][k];
            const double probe = f.probeProfile->powerDb[c][k];
            if (level > kProfileFloorDb && probe > kProfileFloorDb)
                level += steps * (probe - level - kProbeDb);
        }
    return predicted;
}

void TakeFigures(const PassFigures& f, RenderResult& result) {
    result.outputLoudness = f.output;
    result.outputTruePeak = f.truePeak;
    result.largestReductionDb = f.largestReductionDb;
    result.limitingShare = f.limitingShare;
    result.frames = f.written;
    result.clippedSamples = f.clipped;
    result.outputProfile = f.profile;
}

}  // namespace

bool RunLimiterLoop(const RenderJob& job, RenderResult& result) {
    LoopRun run(job, result);
    double at = 0.5;  // the progress reached; each pass of the loop takes half of what is left
    const auto next = [&at] { return at += (1 - at) / 2; };
    // With the equalized mix's loudness guessed, the first pass through the mix limits and writes at the
    // gain the guess gives; else it only measures.
    const bool guessed = job.equalizedLoudnessGuess.has_value();
    if (guessed) {
        if (!run.Learn(job)) return false;
        result.gainDb = *job.targetLufs - *job.equalizedLoudnessGuess;
        at = 0;
    } else {
        if (!run.MixPass(job, nullptr, 0, at)) return false;
        if (result.equalizedLoudness) result.gainDb = *job.targetLufs - *result.equalizedLoudness;
    }
    std::optional<RenderFilters> corrected;
    for (int pass = 1;; ++pass) {
        AudioFileWriter writer;
        std::unique_ptr<LimitStage> stage = run.Stage(result.gainDb, writer);
        if (!stage) return false;
        const double from = at, to = next();
        if (guessed && pass == 1) {
            if (!run.MixPass(job, stage.get(), from, to)) return false;
        } else if (corrected) {
            RenderJob again = job;
            again.design = [&corrected](int, int) { return *corrected; };
            again.measureMix = false;
            if (!run.MixPass(again, stage.get(), from, to)) return false;
            ++result.toneCorrections;
        } else if (!run.SpillPass(*stage, from, to)) {
            return false;
        }
        if (!stage->Drain()) {
            result.error = stage->Error();
            return false;
        }
        result.writePasses = pass;
        const PassFigures figures = stage->Figures();
        TakeFigures(figures, result);
        const double miss = figures.output ? *job.targetLufs - *figures.output : 0;
        result.stoppedAtMaxLimiting = miss > 0 && figures.largestReductionDb > *job.maxLimitingDb;
        const bool loudnessDone =
            std::abs(miss) <= kToleranceLu || result.stoppedAtMaxLimiting || !figures.output;
        const bool last = pass >= kMostLimiterPasses;
        const double nextGainDb = loudnessDone ? result.gainDb : NextGainDb(result.gainDb, miss, figures);
        corrected.reset();
        // A next pass at less gain limits less, by how much the probe cannot tell (the limiter's part of
        // the tone does not fall below nothing): the tone waits for that pass's measure.
        const bool quieter = nextGainDb < result.gainDb;
        if (!last && job.retune && figures.profile && !quieter)
            corrected = job.retune(PredictedProfile(figures, result.gainDb, nextGainDb), run.Equalized(),
                                   run.Rate(), run.Channels());
        if (last || (loudnessDone && !corrected)) {
            if (writer.Commit()) return true;
            result.error = writer.Error();
            return false;
        }
        result.gainDb = nextGainDb;
    }
}

}  // namespace vorn
