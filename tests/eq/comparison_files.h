#pragma once
// Analyzer files for comparison tests, written by the program's own writer from generated levels.

#include <functional>
#include <string>

#include "charts/refresh_charts.h"
#include "core/number_text.h"
#include "core/workspace.h"
#include "database/analyzer_file.h"
#include "support/fake_host.h"

namespace vorn::testing {

struct AnalyzerContent {
    std::function<double(int row, int channel)> spectrum;  // dB of rows 1..1000
    double signalLevel = -20;                              // every signal row
    std::string artist = "None";
    bool emptyEdgeRows = false;  // rows 0 and 1001 written as empty lines
};

// Writes `path` with the axis frequency texts and the given levels (and the loudness block of `loudness`
// when it is measured); returns the path.
inline std::string WriteComparisonFile(const std::string& path, const AnalyzerContent& content,
                                       const StandardLoudness& loudness = {}) {
    Workspace ws;
    FakeHost host;
    InitScales(ws, host);
    for (int row = 1; row <= 1000; ++row)
        for (int channel : {kLeft, kRight})
            ws.spectrum.SetNumber(row, channel, kBuffer, content.spectrum(row, channel));
    if (!content.emptyEdgeRows) {
        for (int channel : {kFrequency, kLeft, kRight}) {
            ws.spectrum.Cell(0, channel, kBuffer) = ws.spectrum.Cell(1, channel, kBuffer);
            ws.spectrum.Cell(1001, channel, kBuffer) = ws.spectrum.Cell(1000, channel, kBuffer);
        }
    }
    for (int row = 0; row <= 1000; ++row)
        for (int signal = 0; signal < SignalsTable::kSignals; ++signal)
            ws.signals.SetText(row, signal, kSignalBuffer, PatternText(content.signalLevel, "##.00"));
    ws.ui.Text("NewFileName1") = path;
    ws.ui.Text("NewArtistName1") = content.artist;
    ws.loudness.buffer = loudness;
    SaveAnalyzerFile(ws, host, path);
    return path;
}

}  // namespace vorn::testing
