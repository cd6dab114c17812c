#include "analysis/spectrum.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/analysis_state.h"
#include "analysis/spectrum_patterns.h"
#include "analysis/worker_pool.h"
#include "core/host.h"
#include "core/number_text.h"
#include "core/program_log.h"
#include "core/workspace.h"

namespace vorn {
namespace {

constexpr int kRows = 1000;
constexpr int kRowsPerTask = 25;

// Prefix sums of both channels side by side: P[j] = x[0] + ... + x[j - 1], j = 0..8001.
struct PrefixPair {
    std::int32_t left;
    std::int32_t right;
};

std::vector<PrefixPair> PrefixSums(const AnalysisState& state) {
    std::vector<PrefixPair> prefix(kChunkFrames + 2);
    prefix[0] = {0, 0};
    for (size_t j = 0; j <= kChunkFrames; ++j)
        prefix[j + 1] = {prefix[j].left + state.left[j], prefix[j].right + state.right[j]};
    return prefix;
}

struct RowLevels {
    std::int64_t left = 0;  // hundredths
    std::int64_t right = 0;
};

RowLevels MeasureRow(const FrequencyPattern& pattern, const std::vector<PrefixPair>& prefix, double gain) {
    std::int64_t inLeft = 0, inRight = 0, quadLeft = 0, quadRight = 0;
    const int q = pattern.quarter;
    const size_t count = pattern.positions.size();
    for (size_t k = 0; k < count; ++k) {
        const int w = pattern.weights[k];
        const PrefixPair& at = prefix[static_cast<size_t>(pattern.positions[k])];
        const PrefixPair& shifted = prefix[static_cast<size_t>(pattern.positions[k] - q)];
        inLeft += w * at.left;
        inRight += w * at.right;
        quadLeft += w * shifted.left;
        quadRight += w * shifted.right;
    }
    RowLevels levels;
    levels.right = LevelHundredths(
        CorrelationLevel(static_cast<double>(inRight), static_cast<double>(quadRight), q, gain));
    levels.left = LevelHundredths(
        CorrelationLevel(static_cast<double>(inLeft), static_cast<double>(quadLeft), q, gain));
    return levels;
}

void ShowAnalysingStatus(Workspace& ws, Host& host) {
    const AnalysisState& state = ws.analysis;
    ws.ui.Text("Progress1") =
        "Analyzing Chunk : " + SignedPlainText(state.analysedChunks + 1) +
        "  Position : " + SignedPlainText(static_cast<double>(state.chunkNumber) + 1) +
        "  Max : " + SignedPlainText(std::floor(state.chunkCount)) +
        "   Remaining Time : " + ShortNumberText(std::floor(state.remainingSeconds / 60)) + " Minutes.";
    host.Yield();
}

}  // namespace

std::int64_t LevelHundredths(double level) {
    if (!std::isfinite(level)) return 0;  // the "##.00" text of such a value is ".00"
    const double scaled = level * 100;
    const double below = std::floor(scaled);
    const double fraction = scaled - below;
    // Away from a half the nearest whole number is certain; near one the text decides.
    if (std::fabs(fraction - 0.5) > 1e-6)
        return static_cast<std::int64_t>(fraction < 0.5 ? below : below + 1);
    return static_cast<std::int64_t>(std::llround(Val(PatternText(level, "##.00")) * 100));
}

double CorrelationLevel(double inPhase, double quadrature, int q, double gain) {
    inPhase = inPhase / (kChunkFrames - q - 501);
    inPhase = inPhase / 32768;
    quadrature = quadrature / (kChunkFrames - q - 501);
    quadrature = quadrature / 32768;
    double m = std::sqrt(inPhase * inPhase + quadrature * quadrature) * gain;
    if (m == 0) m = 1e-12;
    return 20 * std::log10(m);
}

void PrepareSpectrum(Workspace& ws, Host& host) {
    ws.ui.Text("Progress1") = "Updating 1";
    host.Yield();
    ws.analysis.gain = std::pow(10.0, 0.0 / 20);
    ws.freq.Fill();
    for (int row = 1; row <= kRows; ++row) {
        const std::string text = ShortNumberText(ws.freq[row]);
        if (ws.spectrum.Text(row, kFrequency, kBuffer) != text)
            ws.spectrum.SetText(row, kFrequency, kBuffer, text);
    }
}

void AnalyseChunk(Workspace& ws, Host& host, WorkerPool& pool) {
    AnalysisState& state = ws.analysis;
    ShowAnalysingStatus(ws, host);
    const std::vector<FrequencyPattern>& patterns = SpectrumPatterns();
    const std::vector<PrefixPair> prefix = PrefixSums(state);
    std::array<RowLevels, kRows + 1> levels{};
    const double gain = state.gain;
    pool.ParallelFor(kRows / kRowsPerTask, [&](int task) {
        for (int row = task * kRowsPerTask + 1; row <= (task + 1) * kRowsPerTask; ++row)
            levels[static_cast<size_t>(row)] = MeasureRow(patterns[static_cast<size_t>(row)], prefix, gain);
    });
    const bool first = state.analysedChunks == 0;
    for (int row = 1; row <= kRows; ++row) {
        ws.run.progress = row / 1000.0 * 99.9;
        const RowLevels& level = levels[static_cast<size_t>(row)];
        const size_t r = static_cast<size_t>(row);
        state.initLeft[r] = first ? level.left : state.initLeft[r] + level.left;
        state.initRight[r] = first ? level.right : state.initRight[r] + level.right;
        host.Yield();
    }
}

void WriteInitSums(Workspace& ws) {
    for (int row = 1; row <= kRows; ++row) {
        const size_t r = static_cast<size_t>(row);
        ws.spectrum.SetNumber(row, kLeft, kInit, static_cast<double>(ws.analysis.initLeft[r]) / 100);
        ws.spectrum.SetNumber(row, kRight, kInit, static_cast<double>(ws.analysis.initRight[r]) / 100);
    }
}

void FinishSpectrum(Workspace& ws, Host& host) {
    const double chunks = ws.analysis.analysedChunks;
    if (chunks > 0) {
        for (int row = 1; row <= kRows; ++row) {
            ws.spectrum.SetNumber(row, kLeft, kBuffer, ws.spectrum.Value(row, kLeft, kInit) / chunks);
            ws.spectrum.SetNumber(row, kRight, kBuffer, ws.spectrum.Value(row, kRight, kInit) / chunks);
        }
    }
    host.Yield();
}

}  // namespace vorn
