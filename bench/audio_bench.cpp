/*
 * Generates synthetic stereo files and times conversion, import and loudness measurement on them.
 * The two reports run in the parent process: they make the input in a temporary folder, start jobs
 * as child processes through BestOf and RunMeasured, and print the measurements with ratios
 * between them. In a child, RunConvertChild picks the job by name; the job does its work, prints
 * its own duration with ReportOperationTime and gives success back as its exit code. Some rows
 * read files that earlier runs wrote, so the order of the runs matters.
 */
#include "audio_bench.h"

#include <ebur128.h>
#include <sndfile.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/import_commands.h"
#include "analysis/spectrum_patterns.h"
#include "audio/loudness_meter.h"
#include "audio/wav16_converter.h"
#include "child_process.h"
#include "core/workspace.h"
#include "support/fake_host.h"
#include "support/temp_folder.h"

namespace vorn::bench {
namespace {

using vorn::testing::FakeHost;
using vorn::testing::TempFolder;

constexpr int kRate = 48000;

// Music-like stereo audio (two tones per channel, noise, level steps) written in blocks as `format`.
bool MakeAudio(const std::string& path, int format, double minutes) {
    // The noise starts from a fixed seed, so equal `minutes` feed the same samples to the encoder
    // whatever the `format`: the WAV and the FLAC of one report are made from the same audio. A
    // length of zero frames skips the loop and leaves a file without audio.
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 2;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return false;
    const auto frames = static_cast<std::int64_t>(minutes * 60 * kRate);
    std::vector<float> block;
    std::uint64_t noise = 12345;
    auto random = [&noise] {
        // A linear congruential generator that relies on unsigned arithmetic wrapping modulo 2^64.
        // The upper 53 bits fit a double exactly; scaled by 2^-53 they give [0, 1), shifted here
        // to [-0.5, 0.5).
        noise = noise * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(noise >> 11) * 0x1.0p-53 - 0.5;
    };
    bool ok = true;
    for (std::int64_t p = 0; p < frames && ok; ++p) {
        const double t = static_cast<double>(p) / kRate;
        // The level climbs in five steps of 30000 frames (0.625 s each): 0.2, 0.4, 0.6, 0.8, 1.0,
        // then starts again. At gain 1 the left channel stays within 0.27 + 0.12 + 0.05 = 0.44 and
        // the right within 0.405, so nothing clips.
        const double gain = 0.2 + 0.8 * static_cast<double>((p / 30000) % 5) / 4;
        const double w = 6.283185307179586 * t;
        block.push_back(static_cast<float>(gain * (0.27 * std::sin(w * 110) + 0.12 * std::sin(w * 3520)) +
                                           0.1 * random()));
        block.push_back(static_cast<float>(gain * (0.24 * std::sin(w * 220) + 0.09 * std::sin(w * 9000)) +
                                           0.15 * random()));
        // 1 << 18 floats are 131072 stereo frames, which bounds the memory for long files. The
        // second condition writes the shorter rest at the last frame.
        if (block.size() >= 1 << 18 || p + 1 == frames) {
            const sf_count_t count = static_cast<sf_count_t>(block.size() / 2);
            ok = sf_writef_float(file, block.data(), count) == count;
            block.clear();
        }
    }
    // sf_close stands on the left of && so that the file is closed after a failed write too.
    return sf_close(file) == 0 && ok;
}

int ChildConvert(const std::string& in, const std::string& out) {
    const auto start = std::chrono::steady_clock::now();
    const ConversionResult result = ConvertToWav16(in, out);
    // The time is printed after a failed conversion as well; the failure travels in the exit code.
    ReportOperationTime(start);
    return result.ok ? 0 : 1;
}

int ChildImportAudio(const std::string& in, const std::string& out) {
    // Set up before the clock starts, like the workspace and the host: the operation time leaves
    // this out, while the child's wall time includes it.
    const SpectrumPatternsAhead patterns;
    Workspace ws;
    FakeHost host;
    ws.analysis.conversion = AudioConversion::kAlways;
    const auto start = std::chrono::steady_clock::now();
    const bool imported = ImportWavFile(ws, host, in, out);
    ReportOperationTime(start);
    return imported ? 0 : 1;
}

// Reads the 16-bit 44.1 kHz WAV at `path` (44-byte header) in blocks into `add` as float frames.
template <typename Add>
bool ReadWav16(const std::string& path, Add add) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::fseek(file, 44, SEEK_SET);
    std::vector<std::int16_t> samples(2 * 16384);
    std::vector<float> frames(samples.size());
    // fread counts in units of 4 bytes, one 16-bit stereo frame, so `got` is in frames and 2 * got
    // in samples. An incomplete frame at the end is not passed on.
    for (size_t got; (got = std::fread(samples.data(), 4, 16384, file)) > 0;) {
        for (size_t i = 0; i < 2 * got; ++i) frames[i] = static_cast<float>(samples[i]) / 32768.0f;
        add(frames.data(), got);
    }
    std::fclose(file);
    return true;
}

int ChildMeter(const std::string& wav) {
    // The clock also covers reading the file and turning it into floats. ChildEbur128 pays the
    // same cost through the same reader, which keeps the two operation times comparable.
    const auto start = std::chrono::steady_clock::now();
    LoudnessMeter meter(2, 44100);
    const bool read =
        ReadWav16(wav, [&](const float* f, size_t n) { meter.AddFrames(f, static_cast<std::int64_t>(n)); });
    const bool measured = meter.IntegratedLoudness() && meter.LoudnessRange() && meter.TruePeak(0);
    ReportOperationTime(start);
    return read && measured ? 0 : 1;
}

int ChildEbur128(const std::string& wav) {
    const auto start = std::chrono::steady_clock::now();
    ebur128_state* state = ebur128_init(2, 44100, EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_TRUE_PEAK);
    const bool read =
        ReadWav16(wav, [&](const float* f, size_t n) { ebur128_add_frames_float(state, f, n); });
    double integrated = 0, range = 0, peak = 0;
    const bool measured = ebur128_loudness_global(state, &integrated) == EBUR128_SUCCESS &&
                          ebur128_loudness_range(state, &range) == EBUR128_SUCCESS &&
                          ebur128_true_peak(state, 0, &peak) == EBUR128_SUCCESS;
    ebur128_destroy(&state);
    ReportOperationTime(start);
    return read && measured ? 0 : 1;
}

bool SoxIsThere() {
    // Without sox on the PATH the exec fails and the child exits with 127, so `ok` is false.
    return RunProgramMeasured("sox", {"--version"}, true).ok;
}

double Megabytes(const std::string& path) {
    return static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}

// sox and the program on one input; returns the program's wall time over sox's.
double CompareWithSox(const TempFolder& folder, const std::string& input, const std::string& label) {
    const Measurement sox =
        BestProgramOf(3, "sox", {input, "-b", "16", folder.File("sox.wav"), "rate", "-h", "44100"});
    PrintRow("sox, " + label, sox);
    const Measurement vorn = BestOf(3, {"convert", input, folder.File("vorn.wav")});
    PrintRow("vorn convert, " + label, vorn);
    // 1.5 s against sox's 3 s gives 0.5. The -1 marks a failed run, which ConvertReport tells
    // apart by asking for a ratio above 0.
    return vorn.ok && sox.ok ? vorn.wall / sox.wall : -1;
}

}  // namespace

int RunConvertChild(int argc, char** argv) {
    // `argv[0]` is the job's name here, not the program's, and `argc` counts it: "convert IN OUT"
    // is 3. A known name with the wrong number of arguments also ends in -1, distinct from the
    // jobs' own 0 and 1.
    const std::string what = argc > 0 ? argv[0] : "";
    if (what == "convert" && argc == 3) return ChildConvert(argv[1], argv[2]);
    if (what == "import-audio" && argc == 3) return ChildImportAudio(argv[1], argv[2]);
    if (what == "meter" && argc == 2) return ChildMeter(argv[1]);
    if (what == "ebur128" && argc == 2) return ChildEbur128(argv[1]);
    return -1;
}

bool ConvertReport(double minutes, bool hour) {
    if (!SoxIsThere()) {
        std::printf("Conversion benchmark: sox is not installed (Debian package \"sox\")\n");
        return false;
    }
    TempFolder folder;
    std::printf(
        "\nConversion benchmark: %g min of 24-bit 48 kHz stereo to 16-bit 44.1 kHz, %ld cores, load %s\n",
        minutes, sysconf(_SC_NPROCESSORS_ONLN), LoadAverage().c_str());
    std::printf(
        "  (best of 3 runs each; sox with its high-quality rate effect, as the program's resampler)\n");
    std::printf("  %-44s %8s %8s %8s %8s\n", "", "wall s", "in-op s", "CPU s", "peak MB");
    const std::string wav = folder.File("in24.wav"), flac = folder.File("in24.flac");
    if (!MakeAudio(wav, SF_FORMAT_WAV | SF_FORMAT_PCM_24, minutes) ||
        !MakeAudio(flac, SF_FORMAT_FLAC | SF_FORMAT_PCM_24, minutes))
        return false;
    char label[96];
    std::snprintf(label, sizeof label, "WAV (%.0f MB)", Megabytes(wav));
    const double wavRatio = CompareWithSox(folder, wav, label);
    std::snprintf(label, sizeof label, "FLAC (%.0f MB)", Megabytes(flac));
    const double flacRatio = CompareWithSox(folder, flac, label);
    // Has to run before the import below, which reads the converted.wav it leaves behind. Its wall
    // time also enters the last ratio.
    const Measurement convert = BestOf(3, {"convert", flac, folder.File("converted.wav")});
    const Measurement plain =
        BestOf(3, {"import-audio", folder.File("converted.wav"), folder.File("plain.vrn")});
    PrintRow("import of the converted WAV (16-bit 44.1 kHz)", plain);
    const Measurement whole = BestOf(3, {"import-audio", flac, folder.File("flac.vrn")});
    PrintRow("import of the FLAC (conversion + import)", whole);
    std::printf("vorn against sox: %.2f times sox's wall time for the WAV, %.2f for the FLAC\n", wavRatio,
                flacRatio);
    // With 4 s for the conversion, 3 s for the plain import and 6 s for the whole, this prints
    // 0.86: under 1, the combined import beats the two steps run in turn.
    std::printf("import of the FLAC: %.2f times the conversion plus today's import\n",
                whole.wall / (convert.wall + plain.wall));
    bool ok = wavRatio > 0 && flacRatio > 0 && plain.ok && whole.ok;
    if (hour) {
        const std::string hourFlac = folder.File("hour.flac");
        // The && skips generating an hour of audio when an earlier row has already failed.
        ok = ok && MakeAudio(hourFlac, SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 60);
        const Measurement hourConvert = RunMeasured({"convert", hourFlac, folder.File("hour.wav")});
        std::snprintf(label, sizeof label, "vorn convert, 60 min FLAC (%.0f MB)", Megabytes(hourFlac));
        PrintRow(label, hourConvert);
        ok = ok && hourConvert.ok;
    }
    return ok;
}

bool LoudnessReport(double minutes) {
    TempFolder folder;
    std::printf("\nLoudness benchmark: %g min of 16-bit 44.1 kHz stereo, %ld cores, load %s\n", minutes,
                sysconf(_SC_NPROCESSORS_ONLN), LoadAverage().c_str());
    std::printf(
        "  (best of 3 runs each; the import at \"Good and Slow\" measures the loudness beside its passes)\n");
    std::printf("  %-44s %8s %8s %8s %8s\n", "", "wall s", "in-op s", "CPU s", "peak MB");
    const std::string flac = folder.File("music.flac"), wav = folder.File("music.wav");
    // MakeAudio writes 48 kHz, while the meter jobs assume 44.1 kHz and a 16-bit WAV, so the audio
    // is converted first. This happens in the parent and enters none of the rows.
    if (!MakeAudio(flac, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, minutes) || !ConvertToWav16(flac, wav).ok)
        return false;
    const Measurement import = BestOf(3, {"import-audio", wav, folder.File("music.vrn")});
    PrintRow("import with the loudness measurement", import);
    const Measurement meter = BestOf(3, {"meter", wav});
    PrintRow("the loudness meter alone (one thread)", meter);
    const Measurement oracle = BestOf(3, {"ebur128", wav});
    PrintRow("libebur128: integrated, range, true peak", oracle);
    // Operation times, not wall times: starting and ending the child processes would otherwise
    // blur the comparison.
    std::printf("the meter takes %.2f times libebur128's time\n", meter.operation / oracle.operation);
    return import.ok && meter.ok && oracle.ok;
}

}  // namespace vorn::bench
