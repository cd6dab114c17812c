#pragma once
// The spectrum analysis of the import: every analysed chunk is measured at the 1000 frequencies of
// FreqTable per channel (correlation with a square wave and its quarter-period shift, in dB relative to
// full scale); the per-chunk levels, each rounded to two decimals, are summed in the Init column and
// their mean becomes the Buffer column at the end of the import.

#include <array>
#include <cstdint>

namespace vorn {

struct Workspace;
class Host;
class WorkerPool;
class ChunkSamples;

// The levels of one chunk at the 1000 frequencies, in whole hundredths of a dB (rows 1..1000).
struct ChunkSpectrum {
    std::array<std::int64_t, 1001> left{};
    std::array<std::int64_t, 1001> right{};
};

// A chunk's spectrum splits into kSpectrumTasks tasks of consecutive rows for a worker pool, the
// costliest (highest rows) first so that the threads finish together; task t covers rows first..last.
inline constexpr int kSpectrumTasks = 40;
void SpectrumTaskRows(int task, int& first, int& last);

// Measures rows first..last of the chunk in `samples` into `out` (with the import's gain, 1).
void MeasureSpectrumRows(const ChunkSamples& samples, int first, int last, ChunkSpectrum& out);

// Status "Updating 1" (not logged); G = 1; fills FreqTable and writes the short number text of each
// frequency into the Frequency record of the Buffer column, rows 1..1000.
void PrepareSpectrum(Workspace& ws, Host& host);

// Analyses the chunk in the sample buffers at all 1000 frequencies and adds its levels to the Init sums
// (the first analysed chunk of an import starts them). `pool` spreads the frequencies over its threads;
// statuses, progress and yields come in row order on the calling thread.
void AnalyseChunk(Workspace& ws, Host& host, WorkerPool& pool);

// What AnalyseChunk shows and adds, for levels measured ahead of the chunk's turn: the status, the
// progress and yields in row order, and the Init sums.
void AddChunkSpectrum(Workspace& ws, Host& host, const ChunkSpectrum& levels);

// Writes the Init sums of the running import into the Init column as short number texts.
void WriteInitSums(Workspace& ws);

// After LoadWavFile: Buffer Left/Right = Init Left/Right / the number of analysed chunks (when above 0).
void FinishSpectrum(Workspace& ws, Host& host);

// The level text "##.00" of `level` read back as a number, in whole hundredths (-43.216 -> -4322).
std::int64_t LevelHundredths(double level);

// The level in dB of the correlation sums I and Q (whole numbers) at quarter period q: I and Q are
// divided by (8000 - q - 501) and then by 32768; m = sqrt(I^2 + Q^2) * gain, 1e-12 when 0; 20 log10 m.
double CorrelationLevel(double inPhase, double quadrature, int q, double gain);

// LevelHundredths(CorrelationLevel(I, Q, q, gain)), the same whole number, with the double logarithm
// taken only where a single-precision one leaves the rounding in doubt.
std::int64_t CorrelationHundredths(std::int64_t inPhase, std::int64_t quadrature, int q, double gain);

}  // namespace vorn
