#pragma once
// The signals time line of an import: rows 1..1000 of the Buffer column of the SignalsTable, from the
// start to the end of the audio, each holding the levels of the chunk that falls at that point in time.

#include <cstdint>

namespace vorn {

struct Workspace;
class Host;

// The time-line row of chunk c of M chunks: the integer part of ((c / (M - 1)) * 1000), kept to
// 1..1000; 1 when M - 1 is 0.
int TimeLinePosition(std::int64_t chunk, double chunkCount);

// Writes the levels of the chunk in hand into every row from the previous position up to its own (both
// included), or into its own row when the position did not move.
void WriteChunkToTimeLine(Workspace& ws);

// After the last chunk: fills the rows from the previous position up to row 1000 with the last levels.
void CompleteTimeLine(Workspace& ws);

// Status "Initsignals" (logged), then the progress bar walks 0..99.9 in 10001 steps; no table changes.
void InitSignals(Workspace& ws, Host& host);

}  // namespace vorn
