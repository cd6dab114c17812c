/*
 * Turns chunks of samples into levels at 1000 frequencies and averages them over the import.
 * PrepareSpectrum sets up the tables; then each chunk is measured, in parallel blocks of rows,
 * into a ChunkSpectrum that AddChunkSpectrum adds to the sums on the calling thread. Levels are
 * whole hundredths of a dB, so the sums are exact integers. WriteInitSums has to run before
 * FinishSpectrum, which reads the sums back from the table.
 */
#include "analysis/spectrum.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "analysis/analysis_state.h"
#include "analysis/correlation_sums.h"
#include "analysis/spectrum_patterns.h"
#include "analysis/worker_pool.h"
#include "core/freq_table.h"
#include "core/host.h"
#include "core/number_text.h"
#include "core/program_log.h"
#include "core/workspace.h"

namespace vorn {
namespace {

constexpr int kRows = 1000;
// 1000 / 40 = 25 rows; the task count must divide kRows evenly, or the remaining rows would belong
// to no task.
constexpr int kRowsPerTask = kRows / kSpectrumTasks;

// G = 10^(0 / 20), as PrepareSpectrum sets it.
double SpectrumGain() {
    // The power is exactly 1, which lets CorrelationHundredths take its short way.
    return std::pow(10.0, 0.0 / 20);
}

// The short number texts of FreqTable's 1000 frequencies (the same in every import).
const std::vector<std::string>& FrequencyTexts() {
    // Built once, on the first call; entry 0 stays empty so that the index is the row number.
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> all(kRows + 1);
        for (int row = 1; row <= kRows; ++row)
            all[static_cast<size_t>(row)] = ShortNumberText(FreqTable::Frequency(row));
        return all;
    }();
    return texts;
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
    // For -43.216 the scaled value is about -4321.6, its floor -4322 and the fraction 0.4, so the
    // result is -4322. The floor keeps the fraction in 0..1 for negative levels too.
    const double scaled = level * 100;
    const double below = std::floor(scaled);
    const double fraction = scaled - below;
    // Away from a half the nearest whole number is certain; near one the text decides.
    if (std::fabs(fraction - 0.5) > 1e-6)
        return static_cast<std::int64_t>(fraction < 0.5 ? below : below + 1);
    // The product with 100 can land just beside a whole number, so it is rounded, not cut off.
    return static_cast<std::int64_t>(std::llround(Val(PatternText(level, "##.00")) * 100));
}

double CorrelationLevel(double inPhase, double quadrature, int q, double gain) {
    inPhase = inPhase / (kChunkFrames - q - 501);
    inPhase = inPhase / 32768;
    quadrature = quadrature / (kChunkFrames - q - 501);
    quadrature = quadrature / 32768;
    double m = std::sqrt(inPhase * inPhase + quadrature * quadrature) * gain;
    // The logarithm of 0 would be minus infinity; 1e-12 gives -240 dB instead, a finite level that
    // can be summed.
    if (m == 0) m = 1e-12;
    return 20 * std::log10(m);
}

std::int64_t CorrelationHundredths(std::int64_t inPhase, std::int64_t quadrature, int q, double gain) {
    const double span = kChunkFrames - q - 501;
    // The short form leaves the gain out, so it holds only for a gain of 1, and it needs a divisor
    // above 0.
    if (gain == 1 && span > 0) {
        // m^2 (between 1e-17 and 2 when not 0) with one division instead of four: within a few units in
        // the 16th digit of the step-by-step value, far inside the margin below.
        const double in = static_cast<double>(inPhase), quad = static_cast<double>(quadrature);
        // 1073741824 is 32768 squared: both divisions of CorrelationLevel are applied at once to
        // the squared sums.
        const double power = (in * in + quad * quad) * (1 / (span * span * 1073741824.0));
        // Silence, with both sums 0, goes on to the full calculation and its 1e-12 floor.
        if (power > 0) {
            // 2000 log10(m) = 1000 log10(m^2), from the single-precision logarithm: within 0.002 of the
            // double one (0.82 ulp of a value below 60, times 434), so away from a half it decides alone.
            const double approximate =
                434.29448190325182 * static_cast<double>(std::log(static_cast<float>(power)));
            // A power of 0.25 gives about -602.06: the floor is -603, the fraction 0.94 and the
            // result -602, which is -6.02 dB.
            const double below = std::floor(approximate);
            const double fraction = approximate - below;
            // The margin is ten times the error bound of 0.002, so a value this far from a half
            // cannot round the other way.
            if (std::fabs(fraction - 0.5) > 0.02)
                return static_cast<std::int64_t>(fraction < 0.5 ? below : below + 1);
        }
    }
    return LevelHundredths(
        CorrelationLevel(static_cast<double>(inPhase), static_cast<double>(quadrature), q, gain));
}

void PrepareSpectrum(Workspace& ws, Host& host) {
    ws.ui.Text("Progress1") = "Updating 1";
    host.Yield();
    ws.analysis.gain = SpectrumGain();
    ws.freq.Fill();
    const std::vector<std::string>& texts = FrequencyTexts();
    for (int row = 1; row <= kRows; ++row) {
        const std::string& text = texts[static_cast<size_t>(row)];
        // Rows that already hold the right text, as after an earlier import, are not written
        // again.
        if (ws.spectrum.Text(row, kFrequency, kBuffer) != text)
            ws.spectrum.SetText(row, kFrequency, kBuffer, text);
    }
}

void SpectrumTaskRows(int task, int& first, int& last) {
    // Task 0 gets rows 976..1000 and task 39 rows 1..25.
    first = (kSpectrumTasks - 1 - task) * kRowsPerTask + 1;
    last = first + kRowsPerTask - 1;
}

// Writes only entries first..last of `out`, so tasks with separate row ranges can fill one
// ChunkSpectrum at the same time without a lock.
void MeasureSpectrumRows(const ChunkSamples& samples, int first, int last, ChunkSpectrum& out) {
    const std::vector<FrequencyPattern>& patterns = SpectrumPatterns();
    const double gain = SpectrumGain();
    const auto store = [&](size_t r, const CorrelationSums& sums) {
        const int q = patterns[r].quarter;
        out.right[r] = CorrelationHundredths(sums.inRight, sums.quadRight, q, gain);
        out.left[r] = CorrelationHundredths(sums.inLeft, sums.quadLeft, q, gain);
    };
    for (int row = first; row <= last; ++row) {
        const size_t r = static_cast<size_t>(row);
        const FrequencyPattern& pattern = patterns[r];
        // Two neighbouring sign-form rows with the same quarter period are summed in one go. The
        // test row < last comes first: the partner must lie in this task's range, since the next
        // row otherwise belongs to another task.
        if (row < last && pattern.useSigns && patterns[r + 1].useSigns &&
            patterns[r + 1].quarter == pattern.quarter) {
            CorrelationSums sums, next;
            SumsOverSignsPair(pattern, patterns[r + 1], samples, sums, next);
            store(r, sums);
            store(r + 1, next);
            // Together with the loop's own step this passes over both rows of the pair.
            ++row;
            continue;
        }
        store(r, MeasureCorrelation(pattern, samples));
    }
}

void AnalyseChunk(Workspace& ws, Host& host, WorkerPool& pool) {
    const auto samples = std::make_unique<ChunkSamples>();
    samples->Fill(ws.analysis.left, ws.analysis.right);
    ChunkSpectrum levels;
    // The tasks use `samples` and `levels` of this call by reference, so all of them must be done
    // before the levels are added.
    pool.ParallelFor(kSpectrumTasks, [&](int task) {
        int first = 0, last = 0;
        SpectrumTaskRows(task, first, last);
        MeasureSpectrumRows(*samples, first, last, levels);
    });
    AddChunkSpectrum(ws, host, levels);
}

void AddChunkSpectrum(Workspace& ws, Host& host, const ChunkSpectrum& levels) {
    AnalysisState& state = ws.analysis;
    ShowAnalysingStatus(ws, host);
    // analysedChunks is only read here; the caller has to raise it after each chunk, or the next
    // one would replace the sums instead of adding to them.
    const bool first = state.analysedChunks == 0;
    for (int row = 1; row <= kRows; ++row) {
        ws.run.progress = row / 1000.0 * 99.9;
        const size_t r = static_cast<size_t>(row);
        state.initLeft[r] = first ? levels.left[r] : state.initLeft[r] + levels.left[r];
        state.initRight[r] = first ? levels.right[r] : state.initRight[r] + levels.right[r];
        host.Yield();
    }
}

void WriteInitSums(Workspace& ws) {
    for (int row = 1; row <= kRows; ++row) {
        const size_t r = static_cast<size_t>(row);
        // The sums are in hundredths: -12966 is written as -129.66.
        ws.spectrum.SetNumber(row, kLeft, kInit, static_cast<double>(ws.analysis.initLeft[r]) / 100);
        ws.spectrum.SetNumber(row, kRight, kInit, static_cast<double>(ws.analysis.initRight[r]) / 100);
    }
}

void FinishSpectrum(Workspace& ws, Host& host) {
    const double chunks = ws.analysis.analysedChunks;
    if (chunks > 0) {
        for (int row = 1; row <= kRows; ++row) {
            // The mean is taken from the number in the Init cell, not from the integer sums:
            // -129.66 over 3 chunks gives -43.22. With no analysed chunk the Buffer cells keep
            // what they hold.
            ws.spectrum.SetNumber(row, kLeft, kBuffer, ws.spectrum.Value(row, kLeft, kInit) / chunks);
            ws.spectrum.SetNumber(row, kRight, kBuffer, ws.spectrum.Value(row, kRight, kInit) / chunks);
        }
    }
    host.Yield();
}

}  // namespace vorn
