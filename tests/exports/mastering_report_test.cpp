/*
 * Loads two generated analyzer files through the menu commands, builds the mastering report from
 * the resulting workspace and compares its tables and charts with the grids and canvases of the
 * window. The save command is then run against a host that records reports instead of writing
 * them, which shows the order of its steps: refuse, ask for a path, save, set the status line. The
 * helpers in front put tables together again that the layout has cut over pages or by columns. A
 * last test covers how a file name selects the picture format.
 */
#include "exports/mastering_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "charts/chart_names.h"
#include "charts/snapshots.h"
#include "cli/headless_session.h"
#include "core/command_map.h"
#include "core/number_text.h"
#include "dynamics/loudness_figures_standard.h"
#include "eq/comparison_files.h"
#include "eq/eq_final_curve.h"
#include "eq/match_eq_choice.h"
#include "support/fake_host.h"
#include "support/profile_maker.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

using testing::FakeHost;
using testing::TempFolder;

// Records the reports the commands hand over instead of painting them.
class ReportHost : public FakeHost {
  public:
    // Holds copies, so a recorded report stays readable after the command that built it has
    // returned.
    std::vector<std::pair<MasteringReport, std::string>> reports;
    std::string failure;  // when set, saving fails with this reason
    bool SaveReportAsPdf(const MasteringReport& report, const std::string& path,
                         std::string* error) override {
        // A failed save records nothing, so the size of `reports` counts the successful saves.
        if (!failure.empty()) {
            *error = failure;
            return false;
        }
        reports.emplace_back(report, path);
        return true;
    }
};

// A comparison loaded as `vorn compare` loads it, from two generated analyzer files.
struct LoadedComparison {
    // Declared before the session, so the folder is destroyed after it and the session's home
    // folder exists as long as the session does.
    TempFolder folder;
    HeadlessSession session;

    explicit LoadedComparison(const StandardLoudness& referenceLoudness = {}) {
        // The levels depend on row and channel, so the curves are not flat: row 20 on channel 1
        // gives -40 + 3 + 1 = -36. This file names no artist, the reference names "Ann", and the
        // Files table is checked for both.
        const std::string source = testing::WriteComparisonFile(
            folder.File("mix.vrn"), {[](int row, int channel) { return -40 + row % 17 + channel; }, -30});
        const std::string reference = testing::WriteComparisonFile(
            folder.File("master.vrn"), {[](int row, int) { return -33 + row % 5 * 0.5; }, -20, "Ann"},
            referenceLoudness);
        session.host.quiet = true;
        // EXPECT rather than ASSERT, because the ASSERT macros return from the function and cannot
        // be used in a constructor. A failed start is therefore reported and the loading below
        // still runs.
        EXPECT_TRUE(StartHeadless(session, folder.File("home")));
        const CommandMap commands = BuildCommandMap();
        // The load command takes its path from a file dialog, so the answer has to be queued
        // before the command runs.
        session.host.QueueDialogAnswer(source);
        commands.Run("File|Load Source", session.ws, session.host);
        session.host.QueueDialogAnswer(reference);
        commands.Run("File|Load Reference", session.ws, session.host);
        EXPECT_EQ(session.ws.run.errorFlag, 0) << session.ws.run.errorMessage;
    }
};

std::vector<const ReportItem*> ItemsOf(const MasteringReport& report, ReportItem::Kind kind) {
    // The pointers lead into the report passed in. They are valid only while that report lives and
    // its pages are not changed.
    std::vector<const ReportItem*> items;
    for (const ReportPage& page : report.pages)
        for (const ReportItem& item : page.items)
            if (item.kind == kind) items.push_back(&item);
    return items;
}

// The page (from 0) of the first text item `text`, or -1.
int PageOfText(const MasteringReport& report, const std::string& text) {
    for (size_t p = 0; p < report.pages.size(); ++p)
        for (const ReportItem& item : report.pages[p].items)
            if (item.kind == ReportItem::Kind::kText && item.text == text) return static_cast<int>(p);
    return -1;
}

// The body rows of the tables that follow the heading `heading`, over every page they take and every
// part of columns they are cut into.
std::vector<std::vector<std::string>> TableAfter(const MasteringReport& report, const std::string& heading) {
    // Stays empty when the heading or a table behind it is not found, which the tests use to show
    // that a section is missing.
    std::vector<std::vector<std::string>> rows;
    // Kept outside the page loop, so a table that goes on over a page break still belongs to its
    // heading.
    bool after = false;
    for (const ReportPage& page : report.pages) {
        for (const ReportItem& item : page.items) {
            // Text above 9 points counts as a heading and opens or closes the section. Smaller
            // text leaves the flag alone, so a line between two parts of a table does not end it.
            if (item.kind == ReportItem::Kind::kText && item.fontPoints > 9) after = item.text == heading;
            if (!after || item.kind != ReportItem::Kind::kTable) continue;
            // A part with as many rows as collected so far, another heading row and the same first
            // row name holds further columns, not further rows. The test reads part[1], so it
            // expects tables with at least one body row.
            const auto& part = item.table.rows;
            if (!rows.empty() && part.size() == rows.size() && part[0] != rows[0] &&
                part[1][0] == rows[1][0]) {
                // The next columns of a table too wide for the page, its row names repeated.
                for (size_t r = 0; r < rows.size(); ++r)
                    rows[r].insert(rows[r].end(), part[r].begin() + 1, part[r].end());
                continue;
            }
            // The heading row is taken once, from the first part, and dropped from later ones.
            // Parts of 20 and 13 rows, each with its heading, give 20 + 12 = 32 rows.
            if (rows.empty()) rows.push_back(part[0]);
            rows.insert(rows.end(), part.begin() + 1, part.end());
        }
    }
    return rows;
}

// The caller gives the row count because a grid can have more rows than are filled. The heading
// row counts as one of them.
std::vector<std::vector<std::string>> GridTexts(const Grid& grid, int rows) {
    std::vector<std::vector<std::string>> texts;
    for (int r = 0; r < rows; ++r) {
        texts.emplace_back();
        for (int c = 0; c < grid.Cols(); ++c) texts.back().push_back(grid.Text(r, c));
    }
    return texts;
}

TEST(MasteringReport, PagesHoldTheFilesTheWindowsChartsAndTheBandGains) {
    LoadedComparison loaded;
    Workspace& ws = loaded.session.ws;
    // Gives the fixed date and time that the "Made" line is compared with.
    FakeHost clock;
    const std::optional<MasteringReport> report = BuildMasteringReport(ws, clock);
    ASSERT_TRUE(report);
    ASSERT_GE(report->pages.size(), 4u);

    EXPECT_EQ(PageOfText(*report, kReportTitle), 0);
    EXPECT_EQ(PageOfText(*report, "Made 12-11-2026 18:46:05"), 0);
    const auto files = TableAfter(*report, "Files");
    // Eight lines of facts below the heading row. The check stops the test before the rows are
    // indexed.
    ASSERT_EQ(files.size(), 9u);
    EXPECT_EQ(files[1],
              (std::vector<std::string>{"Loaded", ws.ui.Text("Chart1Label"), ws.ui.Text("Chart2Label")}));
    EXPECT_EQ(files[3], (std::vector<std::string>{"Artist", "None", "Ann"}));
    EXPECT_EQ(TableAfter(*report, "Comparison")[5],
              (std::vector<std::string>{"Smooth Q", ws.ui.Text("QFinal")}));

    // The charts are the window's display lists, in the order of the tabs; the spectrum starts page 2.
    const std::vector<const ReportItem*> charts = ItemsOf(*report, ReportItem::Kind::kChart);
    const std::vector<const char*> names = {chart::kSpectrum,  chart::kEqSuggestionDisplay, chart::kEqFinal,
                                            chart::kGraphicEq, chart::kMultiband,           chart::kSignals};
    ASSERT_EQ(charts.size(), names.size());
    // Charts are compared by number of drawing operations and by pixel size, not operation by
    // operation. The lower bound of 10 keeps two empty canvases from passing as equal.
    for (size_t i = 0; i < names.size(); ++i) {
        const Canvas& canvas = ws.ui.CanvasOf(names[i]);
        EXPECT_GT(canvas.ops.size(), 10u) << names[i];
        EXPECT_EQ(charts[i]->chart.ops.size(), canvas.ops.size()) << names[i];
        EXPECT_EQ(charts[i]->chart.PixelWidth(), canvas.PixelWidth()) << names[i];
        EXPECT_EQ(charts[i]->chart.PixelHeight(), canvas.PixelHeight()) << names[i];
    }
    EXPECT_EQ(PageOfText(*report, "Spectrum"), 1);

    // The band gains as the grid shows them: the heading row and one row per band of the layout.
    const Grid& bands = ws.ui.GridOf("MSFlexGrid7");
    // Starts behind the heading row and stops at the first row without a name: 1 heading + 31
    // bands = 32.
    int bandRows = 1;
    while (bandRows < bands.Rows() && !bands.Text(bandRows, 0).empty()) ++bandRows;
    EXPECT_EQ(bandRows, 32);  // Standard 31
    EXPECT_EQ(TableAfter(*report, "Band gains dB"), GridTexts(bands, bandRows));
    EXPECT_EQ(TableAfter(*report, "Multiband analysis"), GridTexts(ws.ui.GridOf("MSFlexGrid4"), 6));
    EXPECT_FALSE(TableAfter(*report, "Effectiveness").empty());
    EXPECT_FALSE(TableAfter(*report, "Loudness, Gain").empty());
}

// The Match EQ page lists the nominal 1/3 octaves from 20 Hz to 20 kHz: the corrections of the highs are on
// it, as the exports and the preview apply them.
TEST(MasteringReport, TheMatchEqTableReachesTwentyKilohertz) {
    LoadedComparison loaded;
    Workspace& ws = loaded.session.ws;
    using testing::Shelf;
    // Source and reference differ by nothing but a 6 dB shelf at 8 kHz, so the correction to be
    // listed lies in the highs, where a table that ended too early would lose it.
    ws.profile.source = testing::ShapedProfile([](double) { return -30.0; }, [](double) { return -40.0; });
    ws.profile.reference = testing::ShapedProfile([](double f) { return -30 + Shelf(f, 6, 8000); },
                                                  [](double f) { return -40 + Shelf(f, 6, 8000); });
    FakeHost clock;
    const std::optional<MasteringReport> report = BuildMasteringReport(ws, clock);
    ASSERT_TRUE(report);
    const auto rows = TableAfter(*report, "Match EQ");
    // One heading row and the 31 frequencies below.
    ASSERT_EQ(rows.size(), 32u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"Hz", "Mid dB", "Side dB"}));
    const std::vector<std::string> expected = {
        "20",   "25",   "31.5", "40",   "50",   "63",    "80",    "100",   "125",  "160",  "200",
        "250",  "315",  "400",  "500",  "630",  "800",   "1000",  "1250",  "1600", "2000", "2500",
        "3150", "4000", "5000", "6300", "8000", "10000", "12500", "16000", "20000"};
    const MatchEq eq = MatchEqAsShown(ws);
    for (size_t r = 1; r < rows.size(); ++r) {
        // Frequencies are compared as numbers, so the way the table writes them does not matter.
        // The gains are compared as text and so must have two decimals.
        EXPECT_EQ(Val(rows[r][0]), Val(expected[r - 1]));
        EXPECT_EQ(rows[r][1], FixedText(GainAt(eq.freqHz, eq.midDb, Val(expected[r - 1])), 2));
    }
    // The shelf's top is in the table.
    EXPECT_GT(Val(rows[30][1]), 4) << rows[30][1];
}

TEST(MasteringReport, StandardLoudnessOnlyWhereAFileCarriesIt) {
    // Given to the reference file alone. One file with measured figures is enough for the section
    // to appear.
    StandardLoudness measured;
    measured.measured = true;
    measured.integrated = -9.5;
    measured.truePeak = -0.3;
    struct Case {
        StandardLoudness reference;
        bool shown;
    };
    for (const Case& c : {Case{{}, false}, Case{measured, true}}) {
        LoadedComparison loaded(c.reference);
        FakeHost clock;
        const auto report = BuildMasteringReport(loaded.session.ws, clock);
        ASSERT_TRUE(report);
        const auto figures = TableAfter(*report, "Loudness by the standard (BS.1770-4, EBU R128)");
        EXPECT_EQ(!figures.empty(), c.shown);
        if (!c.shown) continue;
        // Three rows: the headings and one row for each of the two files, the reference last.
        EXPECT_EQ(figures, GridTexts(loaded.session.ws.ui.GridOf("LoudnessGrid"), 3));
        ASSERT_EQ(figures[2][0], "Reference");
        EXPECT_EQ(figures[2][1], "-9.50");
        EXPECT_EQ(TableAfter(*report, "Loudness goals").size(), 6u);
    }
}

TEST(MasteringReport, RefusesWithoutFilesOrEqFinalBeforeAskingForAPath) {
    struct Case {
        const char* source;  // caption of Chart1Label ("" leaves the start caption)
        const char* eqFinal;
        const char* refusal;
    };
    // The first case lacks both the files and the final EQ and must name the missing files, which
    // fixes the order of the two checks.
    for (const Case& c :
         {Case{"", "", kReportNothingLoaded}, Case{"Source : mix.vrn", "", kReportNoEqFinal}}) {
        Workspace ws;
        ReportHost host;
        if (*c.source) ws.ui.Text("Chart1Label") = c.source;
        if (*c.eqFinal) ws.ui.Text("Chart7label") = c.eqFinal;
        // An answer is waiting, so a command that asked too early would get a path and go on to
        // save. The empty lists below show that it stopped before the dialog.
        host.AnswerDialog("/tmp/never.pdf");
        ASSERT_TRUE(BuildCommandMap().Run("Print|Save Report as PDF", ws, host));
        EXPECT_EQ(ws.run.errorMessage, c.refusal);
        EXPECT_TRUE(host.dialogsShown.empty());
        EXPECT_TRUE(host.reports.empty());
        // The writing function has to refuse by itself as well, since it can be called with a path
        // and without the menu command.
        EXPECT_FALSE(WriteMasteringReport(ws, host, "/tmp/never.pdf"));
        EXPECT_TRUE(host.reports.empty());
    }
}

TEST(MasteringReport, MenuAsksForThePathThenSavesOrReportsTheFailure) {
    LoadedComparison loaded;
    Workspace& ws = loaded.session.ws;
    // The save dialog is expected to open in the folder of the source files.
    ws.database.sourceFolder.path = "/data/VORN Files/Sources/";
    ReportHost host;
    const CommandMap commands = BuildCommandMap();

    // A cancelled dialog is not an error: nothing is saved and the error flag stays 0.
    host.CancelDialog();
    commands.Run("Print|Save Report as PDF", ws, host);
    ASSERT_EQ(host.dialogsShown.size(), 1u);
    EXPECT_EQ(host.dialogsShown[0].mode, FileDialogRequest::Mode::kSave);
    EXPECT_EQ(host.dialogsShown[0].filter, "PDF Document (*.pdf)|*.pdf|");
    EXPECT_EQ(host.dialogsShown[0].startFolder, "/data/VORN Files/Sources/");
    EXPECT_TRUE(host.reports.empty());
    EXPECT_EQ(ws.run.errorFlag, 0);

    host.AnswerDialog("/out/report.pdf");
    commands.Run("Print|Save Report as PDF", ws, host);
    ASSERT_EQ(host.reports.size(), 1u);
    EXPECT_EQ(host.reports[0].second, "/out/report.pdf");
    EXPECT_EQ(host.reports[0].first.title, kReportTitle);
    EXPECT_EQ(ws.run.errorFlag, 0);

    // The message is the path, two blanks and the reason given by the host.
    host.failure = "Permission denied";
    host.AnswerDialog("/out/locked.pdf");
    commands.Run("Print|Save Report as PDF", ws, host);
    EXPECT_EQ(ws.run.errorMessage, "/out/locked.pdf  Permission denied");
}

TEST(MasteringReport, EachLaterSaveReplacesReportSavedAndACancelEndsTheSaving) {
    struct Case {
        const char* command;
        const char* file;
        const char* saved;      // the status line after the save: this text + the file's path
        const char* cancelled;  // the status line after a Cancel in the save dialog
    };
    const Case cases[] = {
        {"File|Save Full Data", "all.vfd", "Full Data saved: ", "Saving Full Data cancelled"},
        {"FiriumSave111a_Click", "eq.frm", "Firium Preset saved: ", "Saving Firium Preset cancelled"},
        {"ExportEQ_Click", "eq.csv", "EQ exported to ", "Saving EQ Export cancelled"},
        {"ComSaveMultiband_Click", "bands.vmp",
         "Multiband preset saved: ", "Saving Multiband Preset cancelled"},
        {"Database|Save Database Directory as textdocument", "files.txt",
         "Directory Printout saved: ", "Saving Directory Printout cancelled"},
    };
    LoadedComparison loaded;
    Workspace& ws = loaded.session.ws;
    ReportHost host;
    const CommandMap commands = BuildCommandMap();
    // ReportHost just records this path and writes no file there. The files of the other commands
    // are really written, as the exists check shows.
    const std::string report = loaded.folder.File("report.pdf");
    for (const Case& c : cases) {
        // A report is saved anew in each round, so the status line holds the report's text before
        // the next command has to replace it.
        host.AnswerDialog(report);
        commands.Run("Print|Save Report as PDF", ws, host);
        ASSERT_EQ(ws.ui.Text("Progress1"), "Report saved: " + report);

        const std::string path = loaded.folder.File(c.file);
        host.AnswerDialog(path);
        ASSERT_TRUE(commands.Run(c.command, ws, host)) << c.command;
        EXPECT_EQ(ws.run.errorFlag, 0) << c.command << ": " << ws.run.errorMessage;
        EXPECT_TRUE(std::filesystem::exists(path)) << c.command;
        EXPECT_EQ(ws.ui.Text("Progress1"), c.saved + path) << c.command;

        host.CancelDialog();
        commands.Run(c.command, ws, host);
        EXPECT_EQ(ws.ui.Text("Progress1"), c.cancelled) << c.command;
    }
    host.CancelDialog();
    commands.Run("Print|Save Report as PDF", ws, host);
    EXPECT_EQ(ws.ui.Text("Progress1"), "Saving Report cancelled");
    // One report per case. The cancelled save at the end adds none.
    EXPECT_EQ(host.reports.size(), std::size(cases));
}

TEST(Snapshots, PictureFormatFollowsTheFileNameEnding) {
    struct Case {
        const char* path;
        PictureFormat format;
    };
    // Upper and lower case are alike, and the last ending decides, so "d.png.bmp" is a BMP. A name
    // without the dot, such as "png", has no ending and falls back to BMP too.
    for (const Case& c : {Case{"a.png", PictureFormat::kPng}, Case{"/x/A.PNG", PictureFormat::kPng},
                          Case{"b.Png", PictureFormat::kPng}, Case{".png", PictureFormat::kPng},
                          Case{"c.bmp", PictureFormat::kBmp}, Case{"png", PictureFormat::kBmp},
                          Case{"d.png.bmp", PictureFormat::kBmp}, Case{"e.pngx", PictureFormat::kBmp},
                          Case{"", PictureFormat::kBmp}})
        EXPECT_EQ(PictureFormatOf(c.path), c.format) << c.path;
}

}  // namespace
}  // namespace vorn
