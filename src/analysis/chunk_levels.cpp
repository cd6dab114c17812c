/*
 * Turns the samples of one chunk into four dB figures, a 200 Hz band level and a mean absolute
 * level for each channel, and puts them on show. Measuring only reads its arguments, while
 * ShowChunkLevels writes the boxes and the workspace state, so the two halves can run at different
 * times. The measuring form that takes the state relies on the reference signs and quarter period
 * kept there, so PrepareChunkLevels has to run first and again after a rate change. ChunkLevels
 * does the whole sequence for the chunk in the sample buffers.
 */
#include "analysis/chunk_levels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "analysis/analysis_state.h"
#include "analysis/sample_kernels.h"
#include "core/host.h"
#include "core/number_text.h"
#include "core/program_log.h"
#include "core/workspace.h"

namespace vorn {
namespace {

constexpr double kTwoPi = 6.283185307179586;

int Sign(double v) {
    // Gives 1, 0 or -1, and 0 for a NaN because both comparisons are then false.
    return (v > 0) - (v < 0);
}

double Decibels(double magnitude) {
    // The logarithm of 0 is minus infinity, so silence is reported as 20 * log10(1e-12) = -240 dB
    // instead.
    if (magnitude == 0) magnitude = 1e-12;
    return 20 * std::log10(magnitude);
}

void ShowChunkStatus(Workspace& ws, Host& host) {
    const AnalysisState& state = ws.analysis;
    std::string status;  // built in one piece: it is shown for every chunk
    status.reserve(96);
    status += "RMS Chunk : ";
    // analysedChunks counts finished chunks, so the one in hand is one more. chunkNumber starts at
    // 0 and is shifted to a 1-based position in the same way.
    status += SignedPlainText(state.analysedChunks + 1);
    status += "  Position : ";
    status += SignedPlainText(static_cast<double>(state.chunkNumber) + 1);
    status += "  Max : ";
    status += SignedPlainText(std::floor(state.chunkCount));
    status += "  File Lenth : ";
    status += SignedPlainText(static_cast<double>(state.fileLength));
    ws.ui.Text("Progress1") = std::move(status);
    host.Yield();
}

// The 200 Hz reference for the sample rate in lblSR, rebuilt only when the rate changes.
void PrepareBandReference(Workspace& ws) {
    AnalysisState& state = ws.analysis;
    const double rate = StrictNumber(ws.ui.Text("lblSR")).value_or(0);
    // The signs and the quarter period belong to one rate and are replaced together. The empty
    // check forces the first build even if the rate happens to equal the initial bandRate.
    if (rate == state.bandRate && !state.bandSigns.empty()) return;
    state.bandRate = rate;
    state.bandSigns = BandSigns(rate);
    state.bandQuarter = BandQuarter(rate);
}

}  // namespace

std::vector<std::int8_t> BandSigns(double rate) {
    std::vector<std::int8_t> signs(kCorrelationEnd + 1);
    // At 44100 Hz a period is 220.5 samples: index 0 gives 0, indices 1 to 110 give 1 and index
    // 111 starts the negative half. A rate of 0 makes every sine a NaN and so every sign 0.
    for (int a = 0; a <= kCorrelationEnd; ++a)
        signs[static_cast<size_t>(a)] =
            static_cast<std::int8_t>(Sign(32768 * std::sin(((kTwoPi * 200) * a) / rate)));
    return signs;
}

int BandQuarter(double rate) {
    // 44100 Hz gives 55.125 and so 55 samples; 48000 Hz gives exactly 60.
    return static_cast<int>(RoundHalfEven(((rate / 44100) * 11025) / 200));
}

double BandLevelOfSums(std::int32_t inPhase, std::int32_t quadrature, int q, double gain) {
    double in = static_cast<double>(inPhase), quad = static_cast<double>(quadrature);
    in = in / (kChunkFrames - q - 501);
    in = in / 32768;
    // With q = 55 the divisor is 7444. It reaches 0 at q = 7499, so q has to stay below that.
    quad = quad / (kChunkFrames - q - 501);
    quad = quad / 32768;
    // The root of both squares combines the two sums, so the level depends little on where in its
    // period the tone starts.
    return Decibels(std::sqrt(in * in + quad * quad) * gain);
}

double MeanLevelOfSum(std::int32_t sum, double gain) {
    double level = sum == 0 ? 1e-12 : static_cast<double>(sum);
    level = gain * level / 32768;
    return 20 * std::log10(level / (kChunkFrames - 1001));
}

double BandLevel(const std::vector<std::int32_t>& x, const std::vector<std::int8_t>& signs, int q,
                 double gain) {
    std::int32_t inPhase = 0, quadrature = 0;
    // The range starts at q, or at 0 when q is negative.
    BandSums(x.data(), signs.data(), std::max(q, 0), kCorrelationEnd, q, inPhase, quadrature);
    return BandLevelOfSums(inPhase, quadrature, q, gain);
}

double MeanAbsoluteLevel(const std::vector<std::int32_t>& x, double gain) {
    return MeanLevelOfSum(AbsoluteSum(x.data(), 500, kCorrelationEnd), gain);
}

// Ends in the same two formulas as BandLevel and MeanAbsoluteLevel, so equal sums give identical
// levels whichever way they were gathered.
ChunkLevelValues LevelsOfSums(const LevelSums& sums, int q, double gain) {
    ChunkLevelValues values;
    values.bandRight = BandLevelOfSums(sums.inRight, sums.quadRight, q, gain);
    values.bandLeft = BandLevelOfSums(sums.inLeft, sums.quadLeft, q, gain);
    values.meanLeft = MeanLevelOfSum(sums.absoluteLeft, gain);
    values.meanRight = MeanLevelOfSum(sums.absoluteRight, gain);
    return values;
}

void PrepareChunkLevels(Workspace& ws) {
    PrepareBandReference(ws);
}

ChunkLevelValues MeasureChunkLevels(const std::vector<std::int8_t>& signs, int q, double gain,
                                    const std::vector<std::int32_t>& left,
                                    const std::vector<std::int32_t>& right) {
    ChunkLevelValues values;
    values.bandRight = BandLevel(right, signs, q, gain);
    values.bandLeft = BandLevel(left, signs, q, gain);
    values.meanLeft = MeanAbsoluteLevel(left, gain);
    values.meanRight = MeanAbsoluteLevel(right, gain);
    return values;
}

ChunkLevelValues MeasureChunkLevels(const AnalysisState& state, const std::vector<std::int32_t>& left,
                                    const std::vector<std::int32_t>& right) {
    return MeasureChunkLevels(state.bandSigns, state.bandQuarter, state.gain, left, right);
}

void ShowChunkLevels(Workspace& ws, Host& host, const ChunkLevelValues& values) {
    AnalysisState& state = ws.analysis;
    // Stays set on return; the import commands clear it when they finish.
    ws.run.busyFlag = 1.0f;
    ShowChunkStatus(ws, host);
    // The values are already measured, so this affects only the reference kept in the state.
    PrepareBandReference(ws);
    state.bandRightText = PatternText(values.bandRight, "##.00");
    ws.ui.Text("txtRdB") = state.bandRightText;
    state.bandLeftText = PatternText(values.bandLeft, "##.00");
    ws.ui.Text("txtLdB") = state.bandLeftText;
    // The means are kept as numbers and as texts, the band levels as texts only.
    state.meanLeft = values.meanLeft;
    state.meanRight = values.meanRight;
    state.meanLeftText = PatternText(state.meanLeft, "##.00");
    ws.ui.Text("txtBBLdB") = state.meanLeftText;
    state.meanRightText = PatternText(state.meanRight, "##.00");
    ws.ui.Text("txtBBRdB") = state.meanRightText;
}

void ChunkLevels(Workspace& ws, Host& host) {
    PrepareBandReference(ws);
    ShowChunkLevels(ws, host, MeasureChunkLevels(ws.analysis, ws.analysis.left, ws.analysis.right));
}

}  // namespace vorn
