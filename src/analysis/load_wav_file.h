#pragma once
// The public import procedure: analyses the WAV file in ws.currentPath into the Buffer and Init columns
// of the SpectrumTable and the Buffer column of the SignalsTable, with its counters, level boxes,
// statuses and log lines. Nothing is saved here; the caller runs FinishSpectrum afterwards and saves
// the analyzer file while ws.run.importFailed is 0.

namespace vorn {

struct Workspace;
class Host;

void LoadWavFile(Workspace& ws, Host& host);

// The "Offset in bytes to chunk" box as the import reads it: the byte (counted from 1) at which its first
// frame starts in a WAV file with a plain 44-byte header.
long long DataOffsetBox(Workspace& ws);

}  // namespace vorn
