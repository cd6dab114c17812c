/*
 * Builds the mastering report as a list of text lines and prints it. BuildMasteringDocument makes
 * its checks first and then lets AddHeader, AddMultiband and AddLoudness append to one shared
 * list, so the call order is the order on paper. Captions, info text and grids are copied from the
 * interface state rather than computed again, so the report shows what they hold at that moment.
 * The bands come from the caller; MasteringDocumentLines passes those of the current layout.
 */
#include "exports/mastering_document.h"

#include <array>

#include "core/host.h"
#include "core/number_text.h"
#include "core/program_log.h"
#include "core/workspace.h"
#include "dynamics/loudness_advice.h"

namespace vorn {
namespace {

constexpr const char* kNoFinalEq = "No Final EQ Loaded, can't calculate preset";
constexpr const char* kCrossoverNotNumber = "Multiband crossover is not a number.";

void AddEmpty(std::vector<std::string>& lines, int count) {
    for (int i = 0; i < count; ++i) lines.emplace_back();
}

// Splits a multi-line text at its line breaks (CR LF, LF or CR); the text after the last break is a line
// of its own, empty when the text ends with a break.
void AddTextLines(std::vector<std::string>& lines, const std::string& text) {
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '\r' || ch == '\n') {
            lines.push_back(line);
            line.clear();
            // Takes CR LF as one break: "a", CR, LF, "b" gives two lines, where counting both
            // characters would add an empty one between them.
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += ch;
        }
    }
    lines.push_back(line);
}

void AddHeader(Workspace& ws, std::vector<std::string>& lines, const std::vector<DocumentBand>& bands) {
    AddEmpty(lines, 1);
    lines.emplace_back("VORN Ostrevanic V1.0 Text Output File");
    AddEmpty(lines, 3);
    lines.push_back("Source : \t" + ws.ui.Text("Chart1Label"));
    lines.push_back("Reference : \t" + ws.ui.Text("Chart2Label"));
    AddEmpty(lines, 2);
    lines.emplace_back("Equalizer :");
    AddEmpty(lines, 1);
    lines.push_back("EQ Final : \t" + ws.ui.Text("Chart7label"));
    lines.push_back("EQ Bands : \t" + SignedPlainText(static_cast<double>(bands.size())));
    AddEmpty(lines, 1);
    for (size_t b = 0; b < bands.size(); ++b) {
        const DocumentBand& band = bands[b];
        // Bands are numbered from 1, and Mono is the mean of the two sides: left 2 and right -1
        // give 0.5.
        lines.push_back("Band : " + SignedPlainText(static_cast<double>(b + 1)) +
                        "\tFreq : " + ShortNumberText(band.freq) +
                        "\tMono : " + ShortNumberText((band.gainLeft + band.gainRight) / 2) + "\tLeft : " +
                        ShortNumberText(band.gainLeft) + "\tRight : " + ShortNumberText(band.gainRight));
    }
    AddEmpty(lines, 2);
}

void AddMultiband(Workspace& ws, std::vector<std::string>& lines, const std::array<double, 5>& limits) {
    lines.emplace_back("Multiband Compression :");
    AddEmpty(lines, 1);
    // Band b runs from limits[b - 1] to limits[b]: crossovers of 120, 2000 and 6000 give 0 to 120,
    // 120 to 2000, 2000 to 6000 and 6000 to 20000 Hz.
    for (int b = 1; b <= 4; ++b)
        lines.push_back("Band " + std::to_string(b) + " : \t" + SignedPlainText(limits[b - 1]) +
                        " Hz\t to \t" + SignedPlainText(limits[b]) + " Hz");
    AddEmpty(lines, 1);
    AddTextLines(lines, ws.ui.Text("InfoTxt"));
    AddEmpty(lines, 2);
    const Grid& grid4 = ws.ui.GridOf("MSFlexGrid4");
    // Row 0 and column 0 are included, and each cell is followed by a tab, the last one too.
    for (int r = 0; r < grid4.Rows(); ++r) {
        std::string line;
        for (int c = 0; c < grid4.Cols(); ++c) line += grid4.Text(r, c) + "\t";
        lines.push_back(line);
    }
    AddEmpty(lines, 3);
}

void AddLoudness(Workspace& ws, std::vector<std::string>& lines) {
    lines.emplace_back("Loudness Gain :");
    AddEmpty(lines, 1);
    // The gains come from row 1, columns 1 to 3 of this grid, the timeline differences from
    // ws.dynamics.
    const Grid& grid9 = ws.ui.GridOf("MSFlexGrid9");
    lines.push_back("Loudness\tMono : " + SignedPlainText(Val(grid9.Text(1, 1))) +
                    "\tLeft : " + SignedPlainText(Val(grid9.Text(1, 2))) +
                    "\tRight : " + SignedPlainText(Val(grid9.Text(1, 3))));
    const DynamicsState& dyn = ws.dynamics;
    lines.push_back("Differences in timeline Source and Reference : \t" +
                    ShortNumberText(dyn.timelineDiffMono) + " % RMS Diviation\t" +
                    ShortNumberText(dyn.timelineDiffLeft) + " % L Diviation\t" +
                    ShortNumberText(dyn.timelineDiffRight) + " % R Diviation");
    AddEmpty(lines, 2);
}

}  // namespace

std::optional<std::vector<std::string>> BuildMasteringDocument(Workspace& ws,
                                                               const std::vector<DocumentBand>& bands) {
    // The caption text itself is the flag for a missing EQ Final, so this wording must match the
    // caption to the letter.
    if (ws.ui.Text("Chart7label") == "EQ Final not Loaded") {
        RaiseError(ws, kNoFinalEq);
        return std::nullopt;
    }
    // The outer edges 0 and 20000 Hz are fixed; elements 1 to 3 are filled from the boxes
    // Multiband1 to Multiband3.
    std::array<double, 5> limits{0, 0, 0, 0, 20000};
    for (int k = 1; k <= 3; ++k) {
        const auto value = StrictNumber(ws.ui.Text("Multiband" + std::to_string(k)));
        if (!value) {
            // One box that is not a number refuses the whole document before a line is built, so
            // the caller gets a full list or none.
            RaiseError(ws, kCrossoverNotNumber);
            return std::nullopt;
        }
        limits[k] = *value;
    }
    std::vector<std::string> lines;
    AddHeader(ws, lines, bands);
    AddMultiband(ws, lines, limits);
    AddLoudness(ws, lines);
    // The loudness by the standard follows where a loaded file carries those figures.
    if (HasStandardLoudness(ws)) {
        for (const std::string& line : StandardLoudnessLines(ws)) lines.push_back(line);
        AddEmpty(lines, 2);
    }
    return lines;
}

std::optional<std::vector<std::string>> MasteringDocumentLines(Workspace& ws) {
    return BuildMasteringDocument(ws, CurrentLayoutBands(ws));
}

std::string MasteringDocumentText(const std::vector<std::string>& lines) {
    std::string text;
    // The last line gets its break too, so a list of two lines gives two breaks and an empty list
    // gives an empty text.
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

void mnuPrintEqtrpr1_Click(Workspace& ws, Host& host) {
    const auto lines = MasteringDocumentLines(ws);
    // BuildMasteringDocument has already raised the error for a refusal, so there is nothing more
    // to report here.
    if (!lines) return;
    std::string error;
    if (!host.PrintLines(*lines, &error)) RaiseError(ws, "The mastering document was not printed. " + error);
    host.Yield();
}

void SaveToTextDOc111ad_Click(Workspace& ws, Host& host) {
    mnuPrintEqtrpr1_Click(ws, host);
    host.Yield();
}

}  // namespace vorn
