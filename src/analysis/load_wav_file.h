#pragma once
// The public import procedure: analyses the WAV file in ws.currentPath into the Buffer and Init columns
// of the SpectrumTable and the Buffer column of the SignalsTable, with its counters, level boxes,
// statuses and log lines. Nothing is saved here; the caller runs FinishSpectrum afterwards and saves
// the analyzer file while ws.run.importFailed is 0.

namespace vorn {

struct Workspace;
class Host;

void LoadWavFile(Workspace& ws, Host& host);

}  // namespace vorn
