// Import benchmark: generates its own WAV files, runs the literal oracle and the program's import side by
// side, checks that the analyzer files are identical byte for byte, and prints the ratio, the wall and
// CPU times and the peak memory. Every measurement runs in a child process of its own (this program
// started again with --child), so peaks and times never mix. The comparison benchmarks (Google
// Benchmark) follow unless --import-only is given.
//
//   cmake --preset bench && cmake --build build-bench --target vorn_bench && ./build-bench/vorn_bench
//
// Options: --minutes M (length of the main file, default 10), --literal-seconds S (length of the file
// the literal form is timed on, default 20; its time is scaled to M minutes), --no-hour (skip the
// 1-hour memory check), --import-only (no comparison benchmarks), --compare-only (no import report),
// --convert-only (only the conversion and loudness reports of audio_bench.cpp), --match-only (only the
// Match EQ report of match_bench.cpp), --dynamics-only (only the dynamics report of dynamics_bench.cpp),
// --listen-only (only the listening report of listen_bench.cpp, which needs a sound server and is not
// part of the full run).

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/import_commands.h"
#include "analysis/spectrum_patterns.h"
#include "audio_bench.h"
#include "child_process.h"
#include "core/workspace.h"
#include "dynamics_bench.h"
#include "listen_bench.h"
#include "match_bench.h"
#include "real_music_bench.h"
#include "render_bench.h"
#include "support/analyzer_parts.h"
#include "support/fake_host.h"
#include "support/literal_import.h"
#include "support/temp_folder.h"
#include "support/wav_maker.h"

namespace {

using namespace vorn;
using namespace vorn::testing;
using namespace vorn::bench;

struct Accuracy {
    const char* name;
    int baseStep;
    int toggle;  // 1..4: ChunksFast1..ChunksFast4
};

constexpr Accuracy kFast{"Fast but Inaccurate", 100, 1};
constexpr Accuracy kAverage{"Average", 10, 2};
constexpr Accuracy kGood{"Good and Slow", 3, 3};
constexpr Accuracy kBest{"Best and Slowest", 1, 4};

const Accuracy& AccuracyOf(int toggle) {
    static const Accuracy all[] = {kFast, kAverage, kGood, kBest};
    return all[toggle - 1];
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string BaseNameOf(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

// ---- What a child process measures -------------------------------------------------------------

// Reads the whole file once in 1 MB pieces.
int ChildRead(const std::string& wav) {
    const auto start = std::chrono::steady_clock::now();
    std::ifstream in(wav, std::ios::binary);
    std::vector<char> buffer(1 << 20);
    std::uint64_t total = 0, check = 0;
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
        total += static_cast<std::uint64_t>(in.gcount());
        check += static_cast<unsigned char>(buffer[0]);
    }
    ReportOperationTime(start);
    return total > 0 && check != 1 ? 0 : 1;
}

// The program's import of `wav` into `out` at one accuracy, as the Options tab would hold it.
int ChildImport(const std::string& wav, const std::string& out, const Accuracy& accuracy) {
    const SpectrumPatternsAhead patterns;  // as the program starts them: before its workspace
    Workspace ws;
    FakeHost host;
    ws.settings.chunkBaseStep = accuracy.baseStep;
    for (int t = 1; t <= 4; ++t) ws.ui.Value("ChunksFast" + std::to_string(t)) = t == accuracy.toggle ? 1 : 0;
    const auto start = std::chrono::steady_clock::now();
    const bool imported = ImportWavFile(ws, host, wav, out);
    ReportOperationTime(start);
    return imported ? 0 : 1;
}

// The literal steps on the same file; writes what the program would write for it.
int ChildLiteral(const std::string& wav, const std::string& out, const Accuracy& accuracy) {
    LiteralImportOptions options;
    options.baseStep = accuracy.baseStep;
    options.best = accuracy.toggle == 4;
    options.fileNameText = BaseNameOf(wav);
    const std::optional<std::string> content = LiteralImport(ReadFile(wav), options).Run();
    if (!content) return 1;
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file.write(content->data(), static_cast<std::streamsize>(content->size()));
    return file ? 0 : 1;
}

std::string MakeTestWavAt(const std::string& path, double minutes);

int RunChild(int argc, char** argv) {
    const std::string what = argc > 0 ? argv[0] : "";
    if (what == "read" && argc == 2) return ChildRead(argv[1]);
    // Writes a test file to profile the import on by hand: --child make PATH MINUTES.
    if (what == "make" && argc == 3) return MakeTestWavAt(argv[1], std::atof(argv[2])).empty() ? 1 : 0;
    if ((what == "import" || what == "literal") && argc == 4) {
        const Accuracy& accuracy = AccuracyOf(std::atoi(argv[3]));
        return what == "import" ? ChildImport(argv[1], argv[2], accuracy)
                                : ChildLiteral(argv[1], argv[2], accuracy);
    }
    const int converted = RunConvertChild(argc, argv);
    if (converted >= 0) return converted;
    const int rendered = RunRenderChild(argc, argv);
    if (rendered >= 0) return rendered;
    std::fprintf(stderr, "vorn_bench: unknown child job\n");
    return 2;
}

// ---- Test audio --------------------------------------------------------------------------------

// Writes a music-like stereo WAV of `minutes` in pieces (two sines per channel, noise, level steps).
std::string MakeTestWavAt(const std::string& path, double minutes) {
    const std::int64_t frames = static_cast<std::int64_t>(minutes * 60 * 44100);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string header = WavHeader(2, 44100, 16, static_cast<std::uint32_t>(frames * 4));
    out.write(header.data(), static_cast<std::streamsize>(header.size()));
    std::uint64_t noise = 12345;
    std::string block;
    for (std::int64_t p = 0; p < frames; ++p) {
        const double gain = 0.2 + 0.8 * static_cast<double>((p / 30000) % 5) / 4;
        const int l =
            static_cast<int>(gain * (Sine(p, 110, 9000) + Sine(p, 3520, 4000))) + Noise(noise, 3000);
        const int r =
            static_cast<int>(gain * (Sine(p, 220, 8000) + Sine(p, 9000, 3000))) + Noise(noise, 5000);
        PutLe(block, static_cast<std::uint16_t>(static_cast<std::int16_t>(l)), 2);
        PutLe(block, static_cast<std::uint16_t>(static_cast<std::int16_t>(r)), 2);
        if (block.size() >= (1 << 20)) {
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
            block.clear();
        }
    }
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
    return out ? path : "";
}

std::string MakeTestWav(const TempFolder& folder, const std::string& name, double minutes) {
    return MakeTestWavAt(folder.File(name), minutes);
}

// A long file made of `copies` copies of the audio of `wav` (quick to write, same kind of content).
std::string RepeatWav(const TempFolder& folder, const std::string& wav, const std::string& name, int copies) {
    const std::string source = ReadFile(wav);
    const std::string audio = source.substr(44);
    const std::string path = folder.File(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string header =
        WavHeader(2, 44100, 16, static_cast<std::uint32_t>(audio.size() * static_cast<size_t>(copies)));
    out.write(header.data(), static_cast<std::streamsize>(header.size()));
    for (int i = 0; i < copies; ++i) out.write(audio.data(), static_cast<std::streamsize>(audio.size()));
    return path;
}

double FileMegabytes(const std::string& path) {
    return static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}

// Imports `wav` with both the literal steps and the program at `accuracy` and compares the files up to their
// end line (the program adds its loudness, profile and band dynamics after it, which the literal steps do
// not make).
bool SameAsLiteral(const TempFolder& folder, const std::string& wav, const std::string& label,
                   const Accuracy& accuracy, Measurement* literalTime, Measurement* importTime) {
    const std::string toggle = std::to_string(accuracy.toggle);
    const std::string expected = folder.File("literal.vrn"), actual = folder.File("import.vrn");
    const Measurement literal = RunMeasured({"literal", wav, expected, toggle});
    const Measurement program = RunMeasured({"import", wav, actual, toggle});
    const bool same = literal.ok && program.ok && ReadFile(expected) == FixedPart(ReadFile(actual));
    PrintRow(std::string("literal  ") + accuracy.name + ", " + label, literal);
    PrintRow(std::string("import   ") + accuracy.name + ", " + label, program,
             same ? "identical: yes" : "identical: NO");
    if (literalTime) *literalTime = literal;
    if (importTime) *importTime = program;
    return same;
}

struct Options {
    double minutes = 10;
    double literalSeconds = 20;
    bool hour = true;
    bool importOnly = false;
    bool compareOnly = false;
    bool convertOnly = false;
    bool renderOnly = false;
    bool matchOnly = false;
    bool dynamicsOnly = false;
    bool listenOnly = false;
    std::string realMusic;  // a folder of mastered tracks
};

// Reads the bench's own options and leaves the rest for Google Benchmark.
Options ReadOptions(int& argc, char** argv) {
    Options o;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--minutes" && i + 1 < argc)
            o.minutes = std::atof(argv[++i]);
        else if (a == "--literal-seconds" && i + 1 < argc)
            o.literalSeconds = std::atof(argv[++i]);
        else if (a == "--no-hour")
            o.hour = false;
        else if (a == "--import-only")
            o.importOnly = true;
        else if (a == "--compare-only")
            o.compareOnly = true;
        else if (a == "--convert-only")
            o.convertOnly = true;
        else if (a == "--render-only")
            o.renderOnly = true;
        else if (a == "--match-only")
            o.matchOnly = true;
        else if (a == "--dynamics-only")
            o.dynamicsOnly = true;
        else if (a == "--listen-only")
            o.listenOnly = true;
        else if (a == "--real-music" && i + 1 < argc)
            o.realMusic = argv[++i];
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return o;
}

bool ImportReport(const Options& o) {
    TempFolder folder;
    std::printf("Import benchmark: generated 44.1 kHz 16-bit stereo audio, %ld cores, load average %s\n",
                sysconf(_SC_NPROCESSORS_ONLN), LoadAverage().c_str());
    std::printf("Each row is a child process of its own; the file is in the page cache (warm).\n");
    std::printf(
        "wall s: the whole process; in-op s: the read or the import alone, timed inside it (without the\n"
        "process start and the workspace a running program already has); CPU s: the whole process.\n");
    std::printf("  %-44s %8s %8s %8s %8s\n", "", "wall s", "in-op s", "CPU s", "peak MB");
    bool allSame = true;

    // Identity at every accuracy against the literal steps, on short files.
    const std::string minute = MakeTestWav(folder, "minute.wav", 1);
    for (const Accuracy* a : {&kFast, &kAverage, &kGood})
        allSame &= SameAsLiteral(folder, minute, "1 min", *a, nullptr, nullptr);
    const std::string shortWav = MakeTestWav(folder, "short.wav", o.literalSeconds / 60);
    Measurement literalBest, importShortBest;
    const std::string shortLabel = std::to_string(static_cast<int>(o.literalSeconds)) + " s";
    allSame &= SameAsLiteral(folder, shortWav, shortLabel, kBest, &literalBest, &importShortBest);

    // The main file: read once, then the import at "Good and Slow" and "Best and Slowest".
    const std::string mainWav = MakeTestWav(folder, "main.wav", o.minutes);
    char label[64];
    std::snprintf(label, sizeof label, "%g min (%.0f MB)", o.minutes, FileMegabytes(mainWav));
    std::printf(
        "  (best of 5 runs for the read and \"Good and Slow\", 3 otherwise; of 3 for the 1-hour file but "
        "its\n"
        "  \"Best and Slowest\", which runs once)\n");
    const Measurement read = BestOf(5, {"read", mainWav});
    PrintRow(std::string("read the file once, ") + label, read);
    const Measurement good = BestOf(5, {"import", mainWav, folder.File("main.vrn"), "3"});
    PrintRow(std::string("import   Good and Slow, ") + label, good);
    const Measurement best = BestOf(3, {"import", mainWav, folder.File("main.vrn"), "4"});
    PrintRow(std::string("import   Best and Slowest, ") + label, best);

    double hourRatio = 0, hourOperationRatio = 0;
    if (o.hour) {
        const std::string hourWav = RepeatWav(folder, mainWav, "hour.wav", static_cast<int>(60 / o.minutes));
        std::snprintf(label, sizeof label, "%g min (%.0f MB)", 60 / o.minutes * o.minutes,
                      FileMegabytes(hourWav));
        const Measurement hourRead = BestOf(3, {"read", hourWav});
        PrintRow(std::string("read the file once, ") + label, hourRead);
        const Measurement hourGood = BestOf(3, {"import", hourWav, folder.File("hour.vrn"), "3"});
        PrintRow(std::string("import   Good and Slow, ") + label, hourGood);
        PrintRow(std::string("import   Best and Slowest, ") + label,
                 RunMeasured({"import", hourWav, folder.File("hour.vrn"), "4"}));
        hourRatio = hourGood.wall / hourRead.wall;
        hourOperationRatio = hourGood.operation / hourRead.operation;
        std::filesystem::remove(hourWav);
    }

    const double scale = o.minutes * 60 / o.literalSeconds;
    std::printf("\nBest and Slowest, literal form timed on the %s file and scaled by %.0f to %g minutes:\n",
                shortLabel.c_str(), scale, o.minutes);
    std::printf("  literal %.1f s wall (%.1f s CPU)  import %.3f s wall (%.3f s CPU)\n",
                literalBest.wall * scale, literalBest.Cpu() * scale, best.wall, best.Cpu());
    std::printf("  ratio: %.0f times faster in wall time, %.0f times in CPU time\n",
                literalBest.wall * scale / best.wall, literalBest.Cpu() * scale / best.Cpu());
    std::printf("  on the same %s file: %.0f times faster in wall time\n", shortLabel.c_str(),
                literalBest.wall / importShortBest.wall);
    std::printf(
        "Good and Slow against reading the file once: %.1f times the time inside the process, %.1f times\n"
        "  the wall time of the whole process, %.1f times the CPU time\n",
        good.operation / read.operation, good.wall / read.wall, good.Cpu() / read.Cpu());
    if (hourRatio > 0)
        std::printf(
            "  for the 1-hour file: %.1f times the time inside the process, %.1f times the process wall "
            "time\n",
            hourOperationRatio, hourRatio);
    std::printf("Analyzer files identical to the literal form at every accuracy: %s\n\n",
                allSame ? "yes" : "NO");
    return allSame && read.ok && good.ok && best.ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--child") return RunChild(argc - 2, argv + 2);
    const Options options = ReadOptions(argc, argv);
    if (options.renderOnly) return RenderReport(options.minutes, options.hour) ? 0 : 1;
    if (options.matchOnly) return MatchReport(options.minutes) ? 0 : 1;
    if (options.dynamicsOnly) return DynamicsReport() ? 0 : 1;
    if (options.listenOnly) return ListenReport() ? 0 : 1;
    if (!options.realMusic.empty()) return RealMusicReport(options.realMusic) ? 0 : 1;
    if (options.convertOnly)
        return ConvertReport(options.minutes, options.hour) && LoudnessReport(options.minutes) ? 0 : 1;
    if (!options.compareOnly && !ImportReport(options)) {
        std::printf("FAILED: an import failed or differs from the literal form\n");
        return 1;
    }
    if (!options.compareOnly &&
        (!ConvertReport(options.minutes, options.hour) || !LoudnessReport(options.minutes))) {
        std::printf("FAILED: a conversion failed\n");
        return 1;
    }
    if (!options.compareOnly && !MatchReport(options.minutes)) {
        std::printf("FAILED: a matched render failed\n");
        return 1;
    }
    if (!options.compareOnly && !DynamicsReport()) {
        std::printf("FAILED: a render with dynamics failed\n");
        return 1;
    }
    if (!options.compareOnly && !RenderReport(options.minutes, options.hour)) {
        std::printf("FAILED: a render failed\n");
        return 1;
    }
    if (options.importOnly) return 0;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
