// Loading a source and a reference with the whole recompute chain and refresh, and the single steps of
// that chain, on analyzer files written by the program itself.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "charts/refresh_charts.h"
#include "core/command_map.h"
#include "eq/comparison_files.h"
#include "eq/eq_final.h"
#include "eq/eq_layouts.h"
#include "eq/eq_suggestion.h"
#include "eq/plugin_preset.h"

namespace vorn {
namespace {

// Two analyzer files in a folder of their own, removed at the end.
struct Comparison {
    std::string folder;
    std::string source;
    std::string reference;

    Comparison() {
        folder =
            (std::filesystem::temp_directory_path() / ("vorn-bench-" + std::to_string(::getpid()))).string() +
            "/";
        std::filesystem::create_directories(folder);
        source = testing::WriteComparisonFile(
            folder + "mix.vrn", {[](int row, int channel) { return -40 + row % 17 + channel * 0.37; }, -30});
        reference = testing::WriteComparisonFile(
            folder + "master.vrn", {[](int row, int) { return -35 + (row * 7919) % 13 * 0.5; }, -20});
    }
    ~Comparison() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    Comparison(const Comparison&) = delete;
    Comparison& operator=(const Comparison&) = delete;

    void Prepare(Workspace& ws, Host& host) const {
        ws.folders.program = folder;
        ws.folders.sources = folder;
        ws.folders.references = folder;
        ws.ui.Text("QFinal") = " 9";
        InitScales(ws, host);
        SetCurrentLayout(ws, MakeFixedLayout(FixedLayout::kStandard31));
    }
};

void BM_LoadBothAndRecompute(benchmark::State& state) {
    const Comparison comparison;
    const CommandMap commands = BuildCommandMap();
    for (auto _ : state) {
        state.PauseTiming();
        auto ws = std::make_unique<Workspace>();
        testing::FakeHost host;
        comparison.Prepare(*ws, host);
        state.ResumeTiming();
        host.AnswerDialog(comparison.source);
        commands.Run("File|Load Source", *ws, host);
        host.AnswerDialog(comparison.reference);
        commands.Run("File|Load Reference", *ws, host);
        benchmark::DoNotOptimize(ws->eq.bandGainLeft[1]);
    }
}
BENCHMARK(BM_LoadBothAndRecompute)->Unit(benchmark::kMillisecond);

// One step of the chain on a loaded comparison.
template <void (*Step)(Workspace&, Host&)>
void BM_Step(benchmark::State& state) {
    const Comparison comparison;
    const CommandMap commands = BuildCommandMap();
    Workspace ws;
    testing::FakeHost host;
    comparison.Prepare(ws, host);
    host.AnswerDialog(comparison.source);
    commands.Run("File|Load Source", ws, host);
    host.AnswerDialog(comparison.reference);
    commands.Run("File|Load Reference", ws, host);
    ws.ui.Text("QFinal") = state.range(0) == 0 ? "0" : " 9";
    for (auto _ : state) Step(ws, host);
}
BENCHMARK_TEMPLATE(BM_Step, RecalcEqSuggestion)->Arg(9)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Step, CalcEqFinal)->Arg(9)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Step, CalcPluginPreset)->Arg(9)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Step, RefreshCharts)->Arg(9)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorn

// main() is in import_bench.cpp: it runs these after the import report (--compare-only skips that).
