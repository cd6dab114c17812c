#pragma once
// The two levels measured on every chunk: the 200 Hz band level (correlation with a 200 Hz square wave
// and its quarter-period shift) and the mean absolute level, per channel, in dB relative to full scale.

#include <cstdint>
#include <vector>

#include "analysis/sample_kernels.h"

namespace vorn {

struct Workspace;
struct AnalysisState;
class Host;

// Measures the chunk in the sample buffers: shows the "RMS Chunk" status, fills the level boxes
// (txtLdB, txtRdB, txtBBLdB, txtBBRdB) and keeps the levels for the time line in ws.analysis.
void ChunkLevels(Workspace& ws, Host& host);

// ChunkLevels in two steps, for chunks measured ahead of their turn (on other threads).
struct ChunkLevelValues {
    double bandLeft = 0, bandRight = 0;  // 200 Hz band levels in dB
    double meanLeft = 0, meanRight = 0;  // mean absolute levels in dB
};
// Makes the 200 Hz reference for the sample rate in lblSR (what MeasureChunkLevels reads).
void PrepareChunkLevels(Workspace& ws);
// The levels of samples left/right with the reference and gain of `state`; reads nothing else.
ChunkLevelValues MeasureChunkLevels(const AnalysisState& state, const std::vector<std::int32_t>& left,
                                    const std::vector<std::int32_t>& right);
// The same with the reference given apart: the signs and quarter period of BandSigns and BandQuarter.
ChunkLevelValues MeasureChunkLevels(const std::vector<std::int8_t>& signs, int q, double gain,
                                    const std::vector<std::int32_t>& left,
                                    const std::vector<std::int32_t>& right);
// What ChunkLevels shows and keeps, for levels measured ahead.
void ShowChunkLevels(Workspace& ws, Host& host, const ChunkLevelValues& values);

// 200 Hz band level in dB of 16-bit samples x[0..8000] (x[0] = 0) for the sign table `signs` (indices
// 0..7500) and quarter period q.
double BandLevel(const std::vector<std::int32_t>& x, const std::vector<std::int8_t>& signs, int q,
                 double gain);

// Mean absolute level in dB of 16-bit samples x[500..7500].
double MeanAbsoluteLevel(const std::vector<std::int32_t>& x, double gain);

// The levels of a chunk from its integer sums (what BandLevel and MeanAbsoluteLevel compute from them).
ChunkLevelValues LevelsOfSums(const LevelSums& sums, int q, double gain);

// The 200 Hz reference signs sgn(32768 * sin(((2 pi * 200) * a) / rate)) for a = 0..7500, and the quarter
// period ((rate / 44100) * 11025) / 200 rounded half to even.
std::vector<std::int8_t> BandSigns(double rate);
int BandQuarter(double rate);

}  // namespace vorn
