// The two read-only grids of the DB Info tab: "Properties Buffers" (MSFlexGrid1, the descriptive texts of
// each column) and "Buffers Info" (MSFlexGrid3, every number of the tables for rows 1..1000, transposed).

#include <array>
#include <string>

#include "charts/pipeline_steps.h"
#include "core/color.h"
#include "core/host.h"
#include "core/number_text.h"
#include "core/program_log.h"
#include "core/workspace.h"

namespace vorn {
namespace {

// Only the source and reference series are coloured, in their spectrum, RMS and BB rows alike; the
// other series use black.
constexpr Rgb kBlack = MakeRgb(0, 0, 0);
constexpr Rgb kSourceColor = MakeRgb(255, 0, 0);       // red
constexpr Rgb kSourceRightColor = MakeRgb(0, 0, 255);  // blue
constexpr Rgb kRefColor = MakeRgb(0, 255, 0);          // green
constexpr Rgb kRefRightColor = MakeRgb(255, 255, 0);   // yellow

// One series row of MSFlexGrid3: its name, where its numbers come from and its text colour.
struct Series {
    const char* name;
    bool spectrum;  // SpectrumTable (channel, column) or SignalsTable (record, column)
    // The two tables have their own index constants, so this and `column` mean something only
    // together with `spectrum`: kLeft with kSource for one, kRmsLeft with kSignalSource for the
    // other.
    int channel;
    int column;
    // Colours the series name in column 0 as well as its numbers.
    Rgb color;
};

// Grid rows 1..31 (row 0, "Count", is the column number).
constexpr std::array<Series, 31> kSeries = {{
    {"Frequency", true, kFrequency, kBuffer, kBlack},
    {"Buffer Left", true, kLeft, kBuffer, kBlack},
    {"Buffer Right", true, kRight, kBuffer, kBlack},
    {"Source Left", true, kLeft, kSource, kSourceColor},
    {"Source Right", true, kRight, kSource, kSourceRightColor},
    {"Ref Left", true, kLeft, kRef, kRefColor},
    {"Ref Right", true, kRight, kRef, kRefRightColor},
    {"EQS Left", true, kLeft, kEQS, kBlack},
    {"EQS Right", true, kRight, kEQS, kBlack},
    {"EQF Left", true, kLeft, kEQF, kBlack},
    {"EQF Right", true, kRight, kEQF, kBlack},
    {"Multi Left", true, kLeft, kMulti, kBlack},
    {"Multi Right", true, kRight, kMulti, kBlack},
    {"Init Left", true, kLeft, kInit, kBlack},
    {"Init Right", true, kRight, kInit, kBlack},
    {"Buffer RMS L", false, kRmsLeft, kSignalBuffer, kBlack},
    {"Buffer RMS R", false, kRmsRight, kSignalBuffer, kBlack},
    {"Source RMS L", false, kRmsLeft, kSignalSource, kSourceColor},
    {"Source RMS R", false, kRmsRight, kSignalSource, kSourceRightColor},
    {"Ref RMS L", false, kRmsLeft, kSignalRef, kRefColor},
    {"Ref RMS R", false, kRmsRight, kSignalRef, kRefRightColor},
    {"Multi RMS L", false, kRmsLeft, kSignalMulti, kBlack},
    {"Multi RMS R", false, kRmsRight, kSignalMulti, kBlack},
    {"Buffer BB L", false, kBbLeft, kSignalBuffer, kBlack},
    {"Buffer BB R", false, kBbRight, kSignalBuffer, kBlack},
    {"Source BB L", false, kBbLeft, kSignalSource, kSourceColor},
    {"Source BB R", false, kBbRight, kSignalSource, kSourceRightColor},
    {"Ref BB L", false, kBbLeft, kSignalRef, kRefColor},
    {"Ref BB R", false, kBbRight, kSignalRef, kRefRightColor},
    {"Multi BB L", false, kBbLeft, kSignalMulti, kBlack},
    {"Multi BB R", false, kBbRight, kSignalMulti, kBlack},
}};

// Text and alignment are overwritten each time, but a call without a colour keeps the one the cell
// already has. A caller that needs black must therefore pass it.
void SetCell(Grid& grid, int row, int col, std::string text, CellAlign align, Rgb color = kDefaultColor) {
    GridCell& cell = grid.At(row, col);
    cell.text = std::move(text);
    cell.align = align;
    if (color != kDefaultColor) cell.foreColor = color;
}

// Fills grid column n from row n of the tables, which turns each series into a grid row. The same
// n indexes both tables, so it must be a row that both of them hold.
void FillDataColumn(const Workspace& ws, Grid& grid, int n) {
    SetCell(grid, 0, n, SignedPlainText(n), CellAlign::kCenter, kBlack);
    // The heading row shifts the series by one: index 0, Frequency, lands in grid row 1 and index
    // 30, Multi BB R, in row 31.
    for (size_t i = 0; i < kSeries.size(); ++i) {
        const Series& s = kSeries[i];
        const std::string& text =
            s.spectrum ? ws.spectrum.Text(n, s.channel, s.column) : ws.signals.Text(n, s.channel, s.column);
        SetCell(grid, static_cast<int>(i) + 1, n, text, CellAlign::kCenter, s.color);
    }
}

}  // namespace

// Shows one grid row for each of six buffer columns and one grid column for each kind of
// descriptive text. The texts are copied first, then the headings and row names are laid around
// them; row 0 and column 0 are not touched by the copying loop.
void ShowBufferProperties(Workspace& ws, Host& host) {
    static constexpr const char* kHeadings[] = {"Filename", "Artist", "Album", "Song",
                                                "Style",    "Date",   "Info"};
    // Entry i names bufferInfo column i, so this order must follow the column indexes: entry 2,
    // Reference, labels grid row 3.
    static constexpr const char* kColumns[] = {"Buffer",        "Source",   "Reference",
                                               "EQ Suggestion", "EQ Final", "EQ Multiband"};
    Grid& grid = ws.ui.GridOf("MSFlexGrid1");
    // Six buffers and the heading row make 7 rows; kinds 1 to 9 and the name column make 10
    // columns.
    grid.Resize(7, 10);
    SetStatus(ws, host, "Properties Buffers");
    for (int column = 0; column <= 5; ++column) {
        for (int kind = 1; kind <= 9; ++kind)
            SetCell(grid, column + 1, kind, ws.bufferInfo.At(column, kind), CellAlign::kLeft);
        SetProgress(ws, host, column, 5);
    }
    grid.SetColWidth(0, 1500);
    grid.SetColWidth(1, 3500);
    for (int col = 2; col <= 6; ++col) grid.SetColWidth(col, 2000);
    grid.SetColWidth(7, 5000);
    for (int kind = 1; kind <= 7; ++kind) SetCell(grid, 0, kind, kHeadings[kind - 1], CellAlign::kLeft);
    for (int row = 1; row <= 6; ++row) SetCell(grid, row, 0, kColumns[row - 1], CellAlign::kLeft);
    // The corner and the headings over kinds 8 and 9 are written as empty texts, so a refresh
    // replaces whatever stood there.
    SetCell(grid, 0, 0, "", CellAlign::kLeft);
    SetCell(grid, 0, 8, "", CellAlign::kLeft);
    SetCell(grid, 0, 9, "", CellAlign::kLeft);
}

// Lays out the fixed parts first, the names in column 0 with their colours, and then fills one
// grid column per table row. Names and widths do not depend on the row, so they stay outside the
// long loop.
void ShowBufferData(Workspace& ws, Host& host) {
    Grid& grid = ws.ui.GridOf("MSFlexGrid3");
    // 31 series and the "Count" row make 32 rows, so a series added to kSeries needs a larger grid
    // here.
    grid.Resize(32, 1002);
    grid.SetColWidth(0, 1200);
    for (int col = 1; col <= 1001; ++col) grid.SetColWidth(col, 700);
    SetCell(grid, 0, 0, "Count", CellAlign::kCenter, kBlack);
    for (size_t i = 0; i < kSeries.size(); ++i)
        SetCell(grid, static_cast<int>(i) + 1, 0, kSeries[i].name, CellAlign::kCenter, kSeries[i].color);
    SetStatus(ws, host, "Buffers Info Refresh");
    // Starts at 1 because grid column 0 holds the names, which also leaves table row 0 out. Each
    // pass writes 32 cells, 32000 in all, and reports its progress.
    for (int n = 1; n <= 1000; ++n) {
        FillDataColumn(ws, grid, n);
        SetProgress(ws, host, n, 1000);
    }
    // Comes after the last column, when the numbers of all the series are in place.
    host.Yield();
}

}  // namespace vorn
