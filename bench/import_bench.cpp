// Import benchmark: generates its own WAV files, runs the literal oracle and the program's import side by
// side, checks that the analyzer files are identical byte for byte, and prints the ratio, the wall times
// and the peak memory. Then Google Benchmark times the import at each accuracy.
//
//   cmake --preset bench && cmake --build --preset bench && ./build-bench/vorn_bench

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "analysis/import_commands.h"
#include "core/workspace.h"
#include "support/fake_host.h"
#include "support/literal_import.h"
#include "support/temp_folder.h"
#include "support/wav_maker.h"

namespace {

using namespace vorn;
using namespace vorn::testing;

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Peak resident memory of the process so far, in MB (VmHWM).
double PeakMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    return 0;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// One import of `wav` by the program with the accuracy's base step; returns the analyzer file.
std::string ProgramImport(const TempFolder& folder, const std::string& wav, int baseStep, bool best) {
    Workspace ws;
    FakeHost host;
    ws.ui.Text("Dir2") = folder.Path();
    ws.settings.chunkBaseStep = baseStep;
    ws.ui.Value("ChunksFast3") = best ? 0 : 1;
    ws.ui.Value("ChunksFast4") = best ? 1 : 0;
    const std::string out = folder.File("bench.vrn");
    ImportWavFile(ws, host, wav, out);
    return ReadFile(out);
}

// Writes a music-like stereo WAV of `minutes` in pieces, so that even an hour needs little memory.
std::string MakeTestWav(const TempFolder& folder, const std::string& name, double minutes) {
    const std::string path = folder.File(name);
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
    return path;
}

// The oracle check: the literal steps against the import on one file, same bytes, with the times.
bool CompareWithOracle(const TempFolder& folder, const std::string& wavPath, double minutes, int baseStep,
                       bool best, const char* accuracy) {
    auto start = std::chrono::steady_clock::now();
    const std::string actual = ProgramImport(folder, wavPath, baseStep, best);
    const double programSeconds = Seconds(start);
    LiteralImportOptions options;
    options.baseStep = baseStep;
    options.best = best;
    options.fileNameText = "bench";
    start = std::chrono::steady_clock::now();
    const std::optional<std::string> expected = LiteralImport(ReadFile(wavPath), options).Run();
    const double literalSeconds = Seconds(start);
    const bool same = expected && *expected == actual;
    std::printf("%-18s %5.2f min  literal %8.2f s  import %7.3f s  ratio %7.1f  identical: %s\n", accuracy,
                minutes, literalSeconds, programSeconds, literalSeconds / programSeconds,
                same ? "yes" : "NO");
    return same;
}

void BM_Import(benchmark::State& state, double minutes, int baseStep, bool best) {
    static TempFolder folder;
    const std::string name = "bm" + std::to_string(static_cast<int>(minutes * 100)) + ".wav";
    static std::string lastName, lastPath;
    if (lastName != name) {
        lastPath = MakeTestWav(folder, name, minutes);
        lastName = name;
    }
    for (auto _ : state) benchmark::DoNotOptimize(ProgramImport(folder, lastPath, baseStep, best));
    state.counters["peak_MB"] = PeakMegabytes();
}

void BM_ReadFileOnce(benchmark::State& state) {
    TempFolder folder;
    const std::string path = MakeTestWav(folder, "read.wav", 10);
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::string buffer(1 << 20, '\0');
        std::size_t total = 0;
        while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0)
            total += static_cast<std::size_t>(in.gcount());
        benchmark::DoNotOptimize(total);
    }
}

}  // namespace

BENCHMARK_CAPTURE(BM_Import, ten_minutes_good, 10.0, 3, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Import, ten_minutes_best, 10.0, 1, true)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ReadFileOnce)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    TempFolder folder;
    // Peak memory of imports alone: a 1-hour file at "Good and Slow" (imports read the audio in pieces).
    const double before = PeakMegabytes();
    {
        const std::string hour = MakeTestWav(folder, "hour.wav", 60);
        const auto start = std::chrono::steady_clock::now();
        ProgramImport(folder, hour, 3, false);
        std::printf(
            "1-hour file (635 MB), Good and Slow: import %.2f s; peak memory of the process %.0f MB "
            "before it, %.0f MB after it\n",
            Seconds(start), before, PeakMegabytes());
        std::remove(hour.c_str());
    }
    std::printf("Literal oracle against the import (analyzer files compared byte for byte):\n");
    bool allSame = true;
    const std::string oneMinute = MakeTestWav(folder, "one.wav", 1.0);
    allSame &= CompareWithOracle(folder, oneMinute, 1.0, 3, false, "Good and Slow");
    allSame &= CompareWithOracle(folder, oneMinute, 1.0, 10, false, "Average");
    const std::string short20 = MakeTestWav(folder, "short.wav", 1.0 / 3);
    allSame &= CompareWithOracle(folder, short20, 1.0 / 3, 1, true, "Best and Slowest");

    if (!allSame) {
        std::printf("MISMATCH: the import differs from the literal oracle\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
