/*
 * Gathers what the workspace currently shows into an ordered list of blocks (title, lines,
 * headings, tables, charts), has them laid out and lets the host save the result as a PDF. The
 * button handler and the path-taking entry both go through BuildMasteringReport, which checks that
 * there is something to report, and then through SaveReport. Most values are looked up by control
 * name in the workspace's texts, grids and canvases, so they must already have been filled in.
 * Grids, the advice, the dynamics and the Match EQ drop out together with their heading when they
 * have nothing to show, while charts are added regardless.
 */
#include "exports/mastering_report.h"

#include <array>
#include <cmath>
#include <map>

#include "charts/chart_names.h"
#include "core/buffer_info_table.h"
#include "core/host.h"
#include "core/number_text.h"
#include "core/program_log.h"
#include "core/workspace.h"
#include "database/file_choice.h"
#include "dynamics/dynamics_choice.h"
#include "dynamics/loudness_advice.h"
#include "eq/eq_amount.h"
#include "eq/eq_final_curve.h"
#include "eq/match_eq_choice.h"
#include "exports/advice_summary.h"

namespace vorn {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Spectrum columns of the buffer descriptions.
constexpr int kSourceInfo = 1;
constexpr int kReferenceInfo = 2;

// Sets only the kind and the text; rows, chart and legend keep their defaults until the caller
// fills them in.
ReportBlock Block(ReportBlock::Kind kind, std::string text = {}) {
    ReportBlock block;
    block.kind = kind;
    block.text = std::move(text);
    return block;
}

// The block's text stays empty, so a table's heading has to be a separate block pushed just before
// it.
ReportBlock TableBlock(Rows rows) {
    ReportBlock block = Block(ReportBlock::Kind::kTable);
    block.rows = std::move(rows);
    return block;
}

// A control of the workspace, or an empty one when it was never made.
template <typename T>
const T& Named(const std::map<std::string, T>& controls, const std::string& name) {
    // One static empty object per control type, because the function returns a reference and a
    // local would be gone by then. The lookup uses find, so asking for an unknown name adds
    // nothing to the map.
    static const T kNone{};
    const auto found = controls.find(name);
    return found == controls.end() ? kNone : found->second;
}

// A control that was never made reads as an empty text, which leaves a blank cell in the report
// instead of stopping it.
const std::string& TextOf(const Workspace& ws, const std::string& control) {
    return Named(ws.ui.Texts(), control);
}

// The picture is the stored canvas of that name, while the legend is worked out from the workspace
// by ChartLegend. An unknown canvas name still gives a block, with an empty chart.
ReportBlock ChartBlock(const Workspace& ws, const char* canvas) {
    ReportBlock block = Block(ReportBlock::Kind::kChart);
    block.chart = Named(ws.ui.Canvases(), canvas);
    block.legend = ChartLegend(ws, canvas);
    return block;
}

// The grid's texts: rows and columns in which every cell is empty are left out; with `bandsOnly` the
// rows end at the first one (after the headings) whose first cell is empty, as the band gains do.
Rows GridRows(const Grid& grid, bool bandsOnly = false) {
    // The columns are chosen before any row is built, so that every row gets the same cells in the
    // same order. With headings "Hz", "", "Left" and nothing below the middle one, each row ends
    // up with two cells.
    std::vector<int> cols;
    for (int c = 0; c < grid.Cols(); ++c)
        for (int r = 0; r < grid.Rows(); ++r)
            if (!grid.Text(r, c).empty()) {
                cols.push_back(c);
                // One filled cell is enough; without leaving the row loop here the column would be
                // listed once per filled cell.
                break;
            }
    Rows rows;
    for (int r = 0; r < grid.Rows(); ++r) {
        // The r > 0 test spares the heading row, whose first cell may be blank.
        if (bandsOnly && r > 0 && grid.Text(r, 0).empty()) break;
        std::vector<std::string> row;
        bool empty = true;
        for (const int c : cols) {
            row.push_back(grid.Text(r, c));
            empty = empty && row.back().empty();
        }
        // Row 0 is kept even when empty, so that the first row of the result is the heading row
        // and callers can judge by the row count whether data follows.
        if (!empty || r == 0) rows.push_back(std::move(row));
    }
    return rows;
}

void AddGrid(std::vector<ReportBlock>& blocks, const Workspace& ws, const std::string& heading,
             const char* grid, bool bandsOnly = false) {
    Rows rows = GridRows(Named(ws.ui.Grids(), grid), bandsOnly);
    // The size test has to come first: a grid without rows gives an empty list, which has no
    // rows[0].
    if (rows.size() < 2 || rows[0].empty()) return;  // nothing but headings
    blocks.push_back(Block(ReportBlock::Kind::kHeading, heading));
    blocks.push_back(TableBlock(std::move(rows)));
}

void AddChart(std::vector<ReportBlock>& blocks, const Workspace& ws, const std::string& heading,
              const char* canvas) {
    blocks.push_back(Block(ReportBlock::Kind::kHeading, heading));
    blocks.push_back(ChartBlock(ws, canvas));
}

// Splits a text at its line breaks (CR LF, LF or CR).
std::vector<std::string> TextLines(const std::string& text) {
    // Starting with one empty line keeps lines.back() valid from the first character. An empty
    // text therefore gives one empty line, and a text that ends in a break gives an empty last
    // line.
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            // Steps over the LF of a CR LF pair so that the pair counts as one break: "a\r\nb"
            // gives "a" and "b" with no empty line between.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else {
            lines.back() += text[i];
        }
    }
    return lines;
}

void AddFiles(std::vector<ReportBlock>& blocks, const Workspace& ws) {
    static constexpr std::array<std::pair<const char*, int>, 7> kFields = {{{"File", kInfoFileName},
                                                                            {"Artist", kInfoArtist},
                                                                            {"Album", kInfoAlbum},
                                                                            {"Song", kInfoSong},
                                                                            {"Style", kInfoStyle},
                                                                            {"Date", kInfoDate},
                                                                            {"Info", kInfoText}}};
    Rows rows = {{"", "Source", "Reference"},
                 {"Loaded", TextOf(ws, "Chart1Label"), TextOf(ws, "Chart2Label")}};
    for (const auto& [name, kind] : kFields) {
        // A multi-line info text shows as one line.
        std::string source = ws.bufferInfo.At(kSourceInfo, kind),
                    reference = ws.bufferInfo.At(kReferenceInfo, kind);
        // Works on the two local copies, so the stored descriptions keep their line breaks. Each
        // character is replaced singly, so a CR LF becomes two spaces.
        for (std::string* text : {&source, &reference})
            for (char& c : *text)
                if (c == '\r' || c == '\n' || c == '\t') c = ' ';
        rows.push_back({name, source, reference});
    }
    blocks.push_back(Block(ReportBlock::Kind::kHeading, "Files"));
    blocks.push_back(TableBlock(std::move(rows)));
}

// The advice in a few plain lines, before the tables.
void AddAdvice(std::vector<ReportBlock>& blocks, Workspace& ws) {
    const std::vector<std::string> lines = AdviceSummaryLines(ws);
    if (lines.empty()) return;
    blocks.push_back(Block(ReportBlock::Kind::kHeading, kAdviceHeading));
    for (const std::string& line : lines) blocks.push_back(Block(ReportBlock::Kind::kLine, line));
}

void AddSettings(std::vector<ReportBlock>& blocks, const Workspace& ws) {
    // The cells are the box texts as they stand, not parsed or rounded. Crossover boxes holding
    // 120, 2000 and 8000 show as "120, 2000, 8000".
    Rows rows = {{"Setting", "Value"},
                 {"EQ Suggestion", TextOf(ws, "Chart3label")},
                 {"EQ Final", TextOf(ws, "Chart7label")},
                 {"Deviation dB", TextOf(ws, "DiviationSR1")},
                 {"Corrected deviation dB", TextOf(ws, "DFG")},
                 {"Smooth Q", TextOf(ws, "QFinal")},
                 {"EQ amount %", TextOf(ws, kAmountBox)},
                 {"Multiband Q", TextOf(ws, "Qmulti")},
                 {"Crossovers Hz", TextOf(ws, "Multiband1") + ", " + TextOf(ws, "Multiband2") + ", " +
                                       TextOf(ws, "Multiband3")},
                 {"Graphic EQ", TextOf(ws, "LabelEQpreset")}};
    blocks.push_back(Block(ReportBlock::Kind::kHeading, "Comparison"));
    blocks.push_back(TableBlock(std::move(rows)));
}

void AddLoudness(std::vector<ReportBlock>& blocks, const Workspace& ws) {
    // The standard's grids depend on this check and not only on their content, so rows left in
    // them do not appear without standard figures.
    if (HasStandardLoudness(ws)) {
        AddGrid(blocks, ws, "Loudness by the standard (BS.1770-4, EBU R128)", "LoudnessGrid");
        AddGrid(blocks, ws, "Loudness goals", "LoudnessTargets");
    }
    AddGrid(blocks, ws, "Loudness, Gain", "MSFlexGrid9");
    const DynamicsState& dyn = ws.dynamics;
    // Added even when the grid above was left out for having no data rows.
    blocks.push_back(
        Block(ReportBlock::Kind::kLine,
              "Differences in timeline Source and Reference: " + ShortNumberText(dyn.timelineDiffMono) +
                  " % RMS deviation, " + ShortNumberText(dyn.timelineDiffLeft) + " % L deviation, " +
                  ShortNumberText(dyn.timelineDiffRight) + " % R deviation"));
}

// The measured dynamics and the compression advice of the Multiband tab's "Dynamics" grid; only when both
// files carry the measurement (otherwise the grid holds a heading and the note that says why). Figures not
// corrected on the mix's audio are said to be the estimate.
void AddDynamicsAdvice(std::vector<ReportBlock>& blocks, const Workspace& ws) {
    Rows rows = GridRows(Named(ws.ui.Grids(), kDynamicsGrid), false);
    // The limit is one row higher than in AddGrid, because the heading and the explaining note
    // already make two rows; a third row means real figures.
    if (rows.size() <= 2) return;
    blocks.push_back(Block(ReportBlock::Kind::kHeading, "Dynamics: compression advice"));
    blocks.push_back(Block(ReportBlock::Kind::kLine,
                           DynamicsAdviceIsEstimate(ws)
                               ? std::string("Compression figures: ") + kDynamicsEstimateNote +
                                     ". The preview corrects them on the mix when it renders."
                               : std::string("Compression figures: as the preview applies them, corrected on "
                                             "the mix's audio.")));
    blocks.push_back(TableBlock(std::move(rows)));
}

void AddMultiband(std::vector<ReportBlock>& blocks, const Workspace& ws) {
    AddChart(blocks, ws, "Multiband", chart::kMultiband);
    // Five limits enclose four bands: band b runs from limits[b - 1] to limits[b], so neighbours
    // share a crossover. With 120, 2000 and 8000, band 1 is 0 to 120 and band 4 is 8000 to 20000.
    const std::array<std::string, 5> limits = {"0", TextOf(ws, "Multiband1"), TextOf(ws, "Multiband2"),
                                               TextOf(ws, "Multiband3"), "20000"};
    Rows bands = {{"Band", "From Hz", "To Hz"}};
    for (size_t b = 1; b <= 4; ++b) bands.push_back({std::to_string(b), limits[b - 1], limits[b]});
    blocks.push_back(Block(ReportBlock::Kind::kHeading, "Multiband compression bands"));
    blocks.push_back(TableBlock(std::move(bands)));
    // TextLines yields empty entries for blank lines and for a closing line break; they are
    // skipped here.
    for (const std::string& line : TextLines(TextOf(ws, "InfoTxt")))
        if (!line.empty()) blocks.push_back(Block(ReportBlock::Kind::kLine, line));
    AddGrid(blocks, ws, "Multiband analysis", "MSFlexGrid4");
    AddGrid(blocks, ws, "Multiband compression", "MSFlexGrid6");
    AddDynamicsAdvice(blocks, ws);
}

// The Match EQ page: what the preview and the exports apply, at the nominal 1/3 octaves from 20 Hz to
// 20 kHz; only when both files carry a tonal profile.
void AddMatchEq(std::vector<ReportBlock>& blocks, const Workspace& ws) {
    static constexpr std::array<double, 31> kThirdOctaves = {
        20,  25,   31.5, 40,   50,   63,   80,   100,  125,  160,  200,  250,   315,   400,   500,  630,
        800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
    const MatchEq eq = MatchEqAsShown(ws);
    if (eq.Empty()) return;
    blocks.push_back(Block(ReportBlock::Kind::kHeading, "Match EQ"));
    // Any text other than "final" counts as the Match EQ being chosen, also an empty or missing
    // box.
    const bool chosen = Named(ws.ui.Texts(), kEqChoiceBox) != "final";
    blocks.push_back(Block(
        ReportBlock::Kind::kLine,
        std::string(chosen ? "Applied by the preview and the EQ exports" : "Not applied (EQ Final chosen)") +
            ": amount " + TextOf(ws, kAmountBox) + " %, width " + TextOf(ws, kWidthBox) + " %"));
    Rows rows = {{"Hz", "Mid dB", "Side dB"}};
    // Mid and Side are read at the same frequency from curves sharing one axis, eq.freqHz, so each
    // row compares like with like.
    for (const double hz : kThirdOctaves)
        rows.push_back({ShortNumberText(hz), FixedText(GainAt(eq.freqHz, eq.midDb, hz), 2),
                        FixedText(GainAt(eq.freqHz, eq.sideDb, hz), 2)});
    blocks.push_back(TableBlock(std::move(rows)));
}

}  // namespace

// The order of the calls is the order of the report. The time is passed in, so the clock is not
// read here.
std::vector<ReportBlock> MasteringReportBlocks(Workspace& ws, const LocalDateTime& made) {
    std::vector<ReportBlock> blocks;
    blocks.push_back(Block(ReportBlock::Kind::kTitle, kReportTitle));
    blocks.push_back(Block(ReportBlock::Kind::kLine, "Made " + DateText(made) + " " + TimeText(made)));
    // Comes before the settings for more than layout: the summary may put the value in force back
    // into a box that holds no number, and the later sections then print the corrected text.
    AddAdvice(blocks, ws);
    AddFiles(blocks, ws);
    AddSettings(blocks, ws);
    AddLoudness(blocks, ws);
    // The sections follow each other without page breaks, so that no page is left nearly empty; a
    // heading stays with what follows it, a chart with its legend.
    AddChart(blocks, ws, "Spectrum", chart::kSpectrum);
    AddChart(blocks, ws, "EQ Suggestion", chart::kEqSuggestionDisplay);
    AddChart(blocks, ws, "EQ Final", chart::kEqFinal);
    AddMatchEq(blocks, ws);
    AddChart(blocks, ws, "Graphic EQ: " + TextOf(ws, "LabelEQpreset"), chart::kGraphicEq);
    // The last argument ends the table at the first row without a band, so rows further down the
    // grid are not printed.
    AddGrid(blocks, ws, "Band gains dB", "MSFlexGrid7", true);

    AddMultiband(blocks, ws);
    AddChart(blocks, ws, "Signals", chart::kSignals);
    AddGrid(blocks, ws, "Signal levels", "MSFlexGrid5");
    AddGrid(blocks, ws, "Equalizer regions average", "MSFlexGrid10");
    AddGrid(blocks, ws, "Effectiveness", "MSFlexGrid11");
    return blocks;
}

std::optional<MasteringReport> BuildMasteringReport(Workspace& ws, Host& host) {
    // Refused only when both files are missing; one loaded file passes this check. It precedes the
    // EQ Final check, so that with nothing loaded the more basic error is the one raised.
    if (!IsLoaded(ws, "Chart1Label", chart::kSourceNotLoaded) &&
        !IsLoaded(ws, "Chart2Label", chart::kReferenceNotLoaded)) {
        RaiseError(ws, kReportNothingLoaded);
        return std::nullopt;
    }
    if (!IsLoaded(ws, "Chart7label", chart::kEqFinalNotLoaded)) {
        RaiseError(ws, kReportNoEqFinal);
        return std::nullopt;
    }
    return LayOutReport(kReportTitle, MasteringReportBlocks(ws, host.Now()));
}

namespace {

// The host's own error text is appended to the path, so the message names the file that could not
// be written.
bool SaveReport(Workspace& ws, Host& host, const MasteringReport& report, const std::string& path) {
    std::string error;
    if (host.SaveReportAsPdf(report, path, &error)) return true;
    RaiseError(ws, path + "  " + error);
    return false;
}

}  // namespace

bool WriteMasteringReport(Workspace& ws, Host& host, const std::string& path) {
    const std::optional<MasteringReport> report = BuildMasteringReport(ws, host);
    // When the build was refused, its error is already raised; the short circuit then returns
    // false without touching the path.
    return report && SaveReport(ws, host, *report, path);
}

void SaveReportAsPdf_Click(Workspace& ws, Host& host) {
    // Built before the dialog opens, so a refusal comes before the user is asked for a file name,
    // and the report shows the state at the click.
    const std::optional<MasteringReport> report = BuildMasteringReport(ws, host);
    if (!report) return;
    SetStatus(ws, host, "Save Report as PDF");
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::kSave;
    request.title = "Save Report as PDF";
    request.startFolder = ws.database.sourceFolder.path;
    request.fileName = "Mastering Report";
    request.filter = "PDF Document (*.pdf)|*.pdf|";
    const std::optional<std::string> path = ChooseSaveFile(ws, host, request, "Report");
    if (!path) return;
    // Set before saving, so the chosen path stays current even when the write fails. A cancelled
    // dialog returns earlier and leaves it unchanged.
    ws.currentPath = *path;
    // The success status appears only after a completed save; on failure SaveReport has raised the
    // error, and the yield below runs in both cases.
    if (SaveReport(ws, host, *report, *path)) SetStatus(ws, host, "Report saved: " + *path);
    host.Yield();
}

}  // namespace vorn
