/*
 * Spreads the levels of an import's chunks over the 1000 rows of the time line. A chunk number is
 * turned into a row, and the level texts held in the analysis state fill the rows from the last
 * position to that one. timeLinePosition carries the position between calls, so CompleteTimeLine
 * has to follow the last chunk.
 */
#include "analysis/signals_timeline.h"

#include <algorithm>
#include <string>

#include "analysis/analysis_state.h"
#include "core/number_text.h"
#include "core/program_log.h"
#include "core/workspace.h"

namespace vorn {
namespace {

void WriteRows(Workspace& ws, int from, int to) {
    const AnalysisState& state = ws.analysis;
    // Every row gets the same four cells: each text is read once.
    TableCell rmsLeft, rmsRight, bandLeft, bandRight;
    rmsLeft.SetText(state.meanLeftText);
    rmsRight.SetText(state.meanRightText);
    bandLeft.SetText(state.bandLeftText);
    bandRight.SetText(state.bandRightText);
    for (int row = from; row <= to; ++row) {
        ws.signals.Cell(row, kRmsLeft, kSignalBuffer) = rmsLeft;
        ws.signals.Cell(row, kRmsRight, kSignalBuffer) = rmsRight;
        ws.signals.Cell(row, kBbLeft, kSignalBuffer) = bandLeft;
        ws.signals.Cell(row, kBbRight, kSignalBuffer) = bandRight;
    }
}

}  // namespace

int TimeLinePosition(std::int64_t chunk, double chunkCount) {
    if (chunkCount - 1 == 0) return 1;
    // With 5 chunks, chunk 2 gives 2 / 4 * 1000 = 500 and chunk 4 gives 1000; chunk 0 gives 0,
    // which the clamp lifts to row 1.
    const long long p = FloorToWhole((static_cast<double>(chunk) / (chunkCount - 1)) * 1000);
    return static_cast<int>(std::clamp<long long>(p, 1, 1000));
}

void WriteChunkToTimeLine(Workspace& ws) {
    AnalysisState& state = ws.analysis;
    const int p = TimeLinePosition(state.chunkNumber, state.chunkCount);
    // Taking the smaller position first keeps the range valid when the position moves back.
    if (p != state.timeLinePosition)
        WriteRows(ws, std::min(state.timeLinePosition, p), std::max(state.timeLinePosition, p));
    else
        WriteRows(ws, p, p);
    state.timeLinePosition = p;
}

void CompleteTimeLine(Workspace& ws) {
    AnalysisState& state = ws.analysis;
    WriteRows(ws, state.timeLinePosition, 1000);
    state.timeLinePosition = 1000;
}

void InitSignals(Workspace& ws, Host& host) {
    SetStatus(ws, host, "Initsignals");
    for (int p = 0; p <= 10000; ++p) SetProgress(ws, host, p, 10000);
}

}  // namespace vorn
