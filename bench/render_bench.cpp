#include "render_bench.h"

#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "audio/audio_decoder.h"
#include "bench_audio.h"
#include "child_process.h"
#include "dynamics/band_dynamics_meter.h"
#include "dynamics/dynamics_advice.h"
#include "eq/fir_design.h"
#include "eq/match_eq.h"
#include "render/compressed_profile.h"
#include "render/eq_loudness_change.h"
#include "render/mix_render.h"
#include "render/tone_loop.h"
#include "support/temp_folder.h"

namespace vorn::bench {
namespace {

using vorn::testing::TempFolder;

constexpr int kTaps = 16384;
constexpr int kRate = 44100;
constexpr double kLoudTargetLufs = -5.6;

// The bench's EQ: a smooth curve with a low cut, a mid dip and a high shelf, as advice often looks.
double BenchCurveDb(double f) {
    return -3 / (1 + f / 60) - 2 * std::exp(-std::pow(std::log2(f / 400), 2)) + 4 / (1 + 4000 / f);
}

std::vector<double> BenchFir() {
    std::vector<double> freq, gain;
    for (int i = 0; i < 1000; ++i) {
        const double f = 20 * std::pow(1000.0, i / 999.0);
        freq.push_back(f);
        gain.push_back(BenchCurveDb(f));
    }
    return DesignLinearPhaseFir(freq, gain, kRate, kTaps);
}

// The same curve as a Match EQ on the profile's bands (Mid and Side alike), for the tone loop.
MatchEq BenchMatchEq() {
    MatchEq eq;
    eq.freqHz = ProfileBandCentres();
    for (double f : eq.freqHz) eq.midDb.push_back(BenchCurveDb(f));
    eq.sideDb = eq.midDb;
    return eq;
}

// What a child render includes beyond the EQ and the limiter.
enum class RenderKind {
    kPlain,        // one FIR per channel, one pass of gain and limiter
    kMatched,      // Mid/Side FIRs (the Match EQ's form) and the loudness corrected after the limiter
    kDynamics,     // kMatched with the four band compressors before the EQ
    kPreview,      // kDynamics as the preview runs it: two measuring passes through the compressors (their
                   // ratios corrected, the compressed mix written once), then the render of that mix with
                   // the gain and the tone corrected after the limiter
    kLoudPreview,  // kPreview with a target that needs about 5 to 6 dB of limiting
};

// Compressor settings as the advice gives them for a mix a few dB wider than its reference.
std::array<CompressorSettings, kDynamicsBands> BenchCompressors() {
    std::array<CompressorSettings, kDynamicsBands> bands;
    for (int b = 0; b < kDynamicsBands; ++b) {
        bands[static_cast<size_t>(b)] = BandTimes(b);
        bands[static_cast<size_t>(b)].thresholdDb = -30;
        bands[static_cast<size_t>(b)].ratio = 2.5;
        bands[static_cast<size_t>(b)].makeupDb = 3;
    }
    return bands;
}

// The preview's measuring passes: the advice (the bench's compressors, for a mix 3 dB wider than its
// reference in every band) corrected by one pass, the compressed mix written by the second. The mix's own
// band dynamics come from its import, so they are measured before `start` is set.
std::optional<CalibratedCompression> CompressForPreview(const std::string& in, const std::string& compressed,
                                                        std::chrono::steady_clock::time_point& start) {
    AudioDecoder decoder;
    if (!decoder.Open(in)) return std::nullopt;
    BandDynamicsMeter meter(decoder.Info().channels, decoder.Info().sampleRate);
    std::vector<float> block(static_cast<size_t>(65536 * decoder.Info().channels));
    for (std::int64_t got; (got = decoder.Read(block.data(), 65536)) > 0;) meter.AddFrames(block.data(), got);
    const BandDynamics mix = meter.Finish();
    DynamicsAdvice advice;
    const std::array<CompressorSettings, kDynamicsBands> bands = BenchCompressors();
    for (int b = 0; b < kDynamicsBands; ++b) {
        BandAdvice& band = advice[static_cast<size_t>(b)];
        band = {true, mix.Spread(b), mix.Spread(b) - 3, bands[static_cast<size_t>(b)]};
    }
    start = std::chrono::steady_clock::now();
    return CalibrateCompression(in, advice, mix, 100, compressed);
}

int ChildRender(const std::string& in, const std::string& out, RenderKind kind) {
    auto start = std::chrono::steady_clock::now();
    RenderJob job;
    job.mixPath = in;
    job.outPath = out;
    job.format.depth = SampleDepth::kInt16;
    job.targetLufs = -10;
    const bool midSide = kind != RenderKind::kPlain;
    job.design = [midSide](int, int channels) {
        RenderFilters filters;
        filters.taps.assign(static_cast<size_t>(channels), BenchFir());
        filters.latency = kTaps / 2;
        filters.midSide = midSide && channels == 2;
        return filters;
    };
    if (kind != RenderKind::kPlain) job.maxLimitingDb = kDefaultMaxLimitingDb;
    if (kind == RenderKind::kDynamics) job.dynamics = BenchCompressors();
    const std::string compressed = out + ".compressed.wav";
    const bool preview = kind == RenderKind::kPreview || kind == RenderKind::kLoudPreview;
    const MatchEq eq = BenchMatchEq();
    std::optional<ToneLoop> loop;
    if (preview) {
        const std::optional<CalibratedCompression> calibrated = CompressForPreview(in, compressed, start);
        if (!calibrated) return 1;
        job.mixPath = compressed;
        if (calibrated->compressed.compressedLoudness)
            job.equalizedLoudnessGuess = *calibrated->compressed.compressedLoudness +
                                         EqLoudnessChangeDb(calibrated->compressed.profile, eq);
        job.design = [&eq](int rate, int) { return MatchFilters(eq, rate); };
        loop.emplace(eq, ToneLoopSettings{});
        AddToneLoop(job, *loop);
        if (kind == RenderKind::kLoudPreview) job.targetLufs = kLoudTargetLufs;
    }
    const RenderResult result = RenderMix(job);
    ReportOperationTime(start);
    if (preview) std::remove(compressed.c_str());
    if (!result.ok) std::fprintf(stderr, "render: %s\n", result.error.c_str());
    std::fprintf(stderr,
                 "limiter passes %d, mix passes %d, tone corrections %d, limiter %.2f dB, %.2f LUFS\n",
                 result.writePasses, result.mixPasses, result.toneCorrections, result.largestReductionDb,
                 result.outputLoudness.value_or(-99));
    return result.ok ? 0 : 1;
}

// Music-like stereo audio (two tones per channel, noise, level steps) as 16-bit WAV, written by this
// program's writer in blocks.
bool MakeMusic(const std::string& path, double minutes) {
    AudioFileWriter writer;
    if (!writer.Open(path, 2, kRate, {false, SampleDepth::kInt16})) return false;
    const auto frames = static_cast<std::int64_t>(minutes * 60 * kRate);
    std::uint64_t noise = 12345;
    auto random = [&noise] {
        noise = noise * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(noise >> 11) * 0x1.0p-53 - 0.5;
    };
    std::vector<float> block;
    for (std::int64_t p = 0; p < frames; ++p) {
        const double w = 6.283185307179586 * static_cast<double>(p) / kRate;
        const double gain = 0.2 + 0.8 * static_cast<double>((p / 30000) % 5) / 4;
        block.push_back(static_cast<float>(gain * (0.27 * std::sin(w * 110) + 0.12 * std::sin(w * 3520)) +
                                           0.1 * random()));
        block.push_back(static_cast<float>(gain * (0.24 * std::sin(w * 220) + 0.09 * std::sin(w * 9000)) +
                                           0.15 * random()));
        if (block.size() >= 1 << 18 || p + 1 == frames) {
            if (!writer.Write(block.data(), static_cast<std::int64_t>(block.size() / 2))) return false;
            block.clear();
        }
    }
    return writer.Commit();
}

}  // namespace

bool WriteCoefficients(const std::string& path) {
    std::ofstream file(path);
    const std::vector<double> fir = BenchFir();
    for (size_t k = 1; k < fir.size(); ++k) file << fir[k] << '\n';  // tap 0 is zero: odd length, same centre
    return static_cast<bool>(file);
}

int RunRenderChild(int argc, char** argv) {
    const std::string what = argc > 0 ? argv[0] : "";
    if (what == "render" && argc == 3) return ChildRender(argv[1], argv[2], RenderKind::kPlain);
    if (what == "render-matched" && argc == 3) return ChildRender(argv[1], argv[2], RenderKind::kMatched);
    if (what == "render-dynamics" && argc == 3) return ChildRender(argv[1], argv[2], RenderKind::kDynamics);
    if (what == "render-preview" && argc == 3) return ChildRender(argv[1], argv[2], RenderKind::kPreview);
    if (what == "render-loud" && argc == 3) return ChildRender(argv[1], argv[2], RenderKind::kLoudPreview);
    // The benchmark's music alone, for a profiler run on the same file: make-music OUT MINUTES.
    if (what == "make-music" && argc == 3) return MakeMusic(argv[1], std::atof(argv[2])) ? 0 : 1;
    return -1;
}

bool RenderReport(double minutes, bool hour) {
    if (!RunProgramMeasured("sox", {"--version"}, true).ok) {
        std::printf("Render benchmark: sox is not installed (Debian package \"sox\")\n");
        return false;
    }
    TempFolder folder;
    std::printf("\nRender benchmark: %g min of 16-bit 44.1 kHz stereo, FIR of %d taps, %ld cores, load %s\n",
                minutes, kTaps, sysconf(_SC_NPROCESSORS_ONLN), LoadAverage().c_str());
    std::printf(
        "  (best of 3 runs each; the render decodes, filters, measures the loudness, limits and\n"
        "   writes 16-bit WAV in two passes; sox only filters and writes)\n");
    std::printf("  %-44s %8s %8s %8s %8s\n", "", "wall s", "in-op s", "CPU s", "peak MB");
    const std::string wav = folder.File("music.wav"), coefficients = folder.File("fir.txt");
    if (!MakeMusic(wav, minutes) || !WriteCoefficients(coefficients)) return false;
    const Measurement sox = BestProgramOf(3, "sox", {wav, folder.File("sox.wav"), "fir", coefficients});
    PrintRow("sox fir", sox);
    bool ok = sox.ok;
    const struct {
        const char* job;
        const char* label;
    } kinds[] = {{"render", "vorn render (FIR per channel, one pass)"},
                 {"render-matched", "vorn render (Mid/Side, loudness loop)"},
                 {"render-dynamics", "vorn render (+ four band compressors)"},
                 {"render-preview", "the whole preview with the compressors (*)"},
                 {"render-loud", "the same, 5 to 6 dB of limiting (*)"}};
    for (const auto& kind : kinds) {
        const Measurement render = BestOf(3, {kind.job, wav, folder.File("render.wav")});
        PrintRow(kind.label, render);
        std::printf("    %.2f times sox's wall time (%.2f times its CPU time), %.0f times real time\n",
                    render.wall / sox.wall, render.Cpu() / sox.Cpu(), minutes * 60 / render.wall);
        if (std::string(kind.job).rfind("render-preview", 0) == 0 || std::string(kind.job) == "render-loud")
            std::printf(
                "    (*) without the measure of the mix's band dynamics its import already made: %.2f s, "
                "%.2f times sox's wall time\n",
                render.operation, render.operation / sox.wall);
        ok = ok && render.ok;
    }
    if (hour) {
        const std::string hourWav = folder.File("hour.wav");
        ok = ok && MakeMusic(hourWav, 60);
        const Measurement hourRender = RunMeasured({"render", hourWav, folder.File("hour-render.wav")});
        PrintRow("vorn render, 60 min", hourRender);
        ok = ok && hourRender.ok;
    }
    return ok;
}

}  // namespace vorn::bench
