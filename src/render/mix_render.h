#pragma once
// The render of a preview: a mix through its EQ (one linear-phase FIR per channel), a gain that brings it
// to a target integrated loudness, a true-peak limiter, and out into a WAV or FLAC file. Two passes over
// the mix, each streamed in blocks so memory stays flat whatever its length: the first measures the
// loudness of the equalized mix (BS.1770), the second applies the gain, limits, writes and measures what
// was written. With the loudness loop (maxLimitingDb) the first pass also keeps the equalized mix and its
// limiter peaks in a working file beside the output, and each pass of the loop after it reads that file
// and runs only the gain, the limiter's gain and the meters, until the output reaches the target; the
// tone loop (retune) may ask for an EQ corrected by what the limiter did, which one pass through the mix
// renders and keeps anew. The EQ's and the limiter's delays are removed: the output lines up with the
// input sample for sample and has as many frames.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/tonal_profile.h"
#include "analysis/tonal_profile_meter.h"
#include "audio/audio_decoder.h"
#include "dynamics/band_compressor.h"
#include "dynamics/band_dynamics.h"
#include "render/audio_file_writer.h"

namespace vorn {

// The EQ for one sample rate: one impulse response per channel of the mix, all of the same length and
// centred on tap `latency` (the frames they delay the signal by). No taps: the mix is left as it is.
// `midSide` (stereo only): the two responses filter Mid ((L + R) / 2) and Side ((L - R) / 2), and the
// result is turned back into Left (M + S) and Right (M - S).
struct RenderFilters {
    std::vector<std::vector<double>> taps;
    int latency = 0;
    bool midSide = false;
};

struct RenderJob {
    std::string mixPath;
    std::string outPath;
    OutputFormat format;
    // The EQ for the mix's sample rate and channel count, asked for once the mix is opened; when empty,
    // the mix is not equalized.
    std::function<RenderFilters(int rate, int channels)> design;
    std::optional<double> targetLufs;  // none: no loudness gain
    double ceilingDbtp = -1;
    bool limiter = true;
    bool measureMix = false;  // also measure the mix's own loudness in the first pass
    // With a target and the limiter: the gain is corrected after the limiter (the output measured, the
    // gain adjusted, the mix rendered again) until the output lies within 0.2 LU of the target, as long
    // as the limiter's largest gain reduction stays within this many dB. None: one pass, the gain measured
    // before the limiter.
    std::optional<double> maxLimitingDb;
    // With the loudness loop: the loudness the mix is expected to have after its EQ (LUFS), known before
    // the render (the mix's own, measured as it was compressed). The first pass through the mix then also
    // limits and writes at the gain it gives, and the loop corrects that gain as any other; none: the
    // first pass only measures.
    std::optional<double> equalizedLoudnessGuess;
    // A compressor per band (dynamics_stage.h) run on the mix before the EQ; none: the mix's dynamics stay.
    std::optional<std::array<CompressorSettings, kDynamicsBands>> dynamics;
    // Called now and then with the part done (0 .. 1); returns false to stop the render.
    std::function<bool(double)> progress;
    bool measureTone = false;  // also measure the tonal profile of what is written
    // The bytes of 16-bit audio the import leaves out before its data offset: the tonal profiles measured
    // here leave out as many frames of the start (at the mix's rate and channels), so that they frame the
    // output as the import framed the mix and its reference.
    std::int64_t toneOffsetBytes = 0;
    // With the loudness loop: called with the tonal profile of each output the loop measured, the profile
    // of the mix through its first EQ before the gain and the limiter (what the output would be without
    // them), and the mix's rate and channels; returns the filters of a corrected EQ to render again, or
    // none when the tone is close enough or no correction is left. Needs measureTone.
    std::function<std::optional<RenderFilters>(const TonalProfile& output, const TonalProfile& equalized,
                                               int rate, int channels)>
        retune;
};

struct RenderResult {
    bool ok = false;
    std::string error;  // why not, when not ok
    AudioFileInfo input;
    std::int64_t frames = 0;                  // frames written (as many as the mix has)
    std::optional<double> mixLoudness;        // LUFS of the mix as it is (measureMix)
    std::optional<double> equalizedLoudness;  // LUFS after the EQ, before the gain
    double gainDb = 0;                        // the gain applied
    double largestReductionDb = 0;            // the limiter's deepest gain reduction
    double limitingShare = 0;                 // part of the time the limiter reduced the gain (0 .. 1)
    std::optional<double> outputLoudness;     // LUFS, measured on the written samples
    std::optional<double> outputTruePeak;     // dBTP, measured on the written samples
    std::int64_t clippedSamples = 0;          // samples limited to the depth's range (limiter off)
    int writePasses = 0;                      // the passes through the limiter, each written (the last kept)
    int mixPasses = 0;                        // the passes through the mix and its EQ
    int toneCorrections = 0;                  // the EQs corrected by the tone loop and rendered
    bool stoppedAtMaxLimiting = false;        // the gain loop stopped: the limiter went past Max Limiting
    std::optional<TonalProfile> outputProfile;  // of the written samples (measureTone)
    // What the band compressors did in the last render written (job.dynamics only).
    std::optional<std::array<BandReduction, kDynamicsBands>> dynamicsReductions;
};

RenderResult RenderMix(RenderJob job);

// A tonal profile meter of the render's output, or of the mix through its EQ, for `job`: framed as the
// import frames a file of `channels` at `rate` (job.toneOffsetBytes).
std::unique_ptr<TonalProfileMeter> OutputToneMeter(const RenderJob& job, int channels, int rate);

}  // namespace vorn
