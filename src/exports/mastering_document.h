#pragma once
// The mastering document: the advice for the current source and reference as plain text lines (the band
// gains of the current graphic EQ layout, the multiband bands and their analysis, the loudness gains and
// the time-line differences). The window sends the lines to the default printer; the command line writes
// them to a file, each ended by CR LF. Nothing is recomputed: the figures are those last shown.

#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct Workspace;
class Host;

// One band of the current layout: its centre frequency (Hz) and its two gains (dB).
struct DocumentBand {
    double freq = 0;
    double gainLeft = 0;
    double gainRight = 0;
};

// Bands 1..BandCount of the current layout.
std::vector<DocumentBand> CurrentLayoutBands(const Workspace& ws);

// The document's lines, without line ends, for the given bands. Without an EQ Final, or with a crossover
// box that is not a number, raises the error and returns nothing.
std::optional<std::vector<std::string>> BuildMasteringDocument(Workspace& ws,
                                                               const std::vector<DocumentBand>& bands);

// The document of the current layout.
std::optional<std::vector<std::string>> MasteringDocumentLines(Workspace& ws);

// The lines joined, each ended by CR LF.
std::string MasteringDocumentText(const std::vector<std::string>& lines);

// "Print" -> "Print Mastering Document": prints the document; a printer failure raises an error.
void mnuPrintEqtrpr1_Click(Workspace& ws, Host& host);
// "Print Mastering Document" on the EQ Preset tab: prints, then lets the window repaint.
void SaveToTextDOc111ad_Click(Workspace& ws, Host& host);

}  // namespace vorn
