// ProcessResults: the region means of the EQ suggestion (MSFlexGrid10) and the deviations, totals and
// effectiveness of the advice (MSFlexGrid11) on the Process tab.

#include <cmath>
#include <string>

#include "charts/pipeline_steps.h"
#include "core/host.h"
#include "core/number_text.h"
#include "core/program_log.h"
#include "core/workspace.h"
#include "dynamics/grid_cells.h"

namespace vorn {
namespace {

// One line of MSFlexGrid10 with the table rows it averages, both ends included. The from and to
// members are display texts: the averages follow firstRow and lastRow, so moving a border means
// changing both pairs. No region uses gridRow 5, which leaves a blank line between the four broad
// regions and the nine finer ones.
struct Region {
    int gridRow;
    const char* name;
    const char* from;
    const char* to;
    int firstRow;
    int lastRow;
};

// Fixed ranges of table rows; neighbours that share a border row both count it.
constexpr Region kRegions[] = {
    {1, "Bottom End", "5 Hz", "120 Hz", 1, 380},      {2, "Low Mids", "120 Hz", "2 KHz", 381, 720},
    {3, "High Mids", "2 Khz", "10 KHz", 721, 916},    {4, "Highs", "10 Khz", "20 KHz", 916, 1000},
    {6, "Bottom Low", "5 hz", "60 hz", 1, 296},       {7, "Bottom Mid", "60 hz", "120 hz", 297, 381},
    {8, "Low High", "120 hz", "300 hz", 381, 491},    {9, "Mid Low", "300 hz", "1 Khz", 491, 637},
    {10, "Mid Mid", "1 Khz", "4 Khz", 637, 804},      {11, "Mid High", "4 Khz", "7 Khz", 805, 872},
    {12, "High Low", "7 Khz", "10 Khz", 872, 916},    {13, "High Mid", "10 Khz", "14 Khz", 917, 956},
    {14, "High High", "14 Khz", "20 Khz", 956, 1000},
};

// The data rows; rows 0 and 1001, which the smoothing uses as edges, stay out of the means.
constexpr int kRows = 1000;

void WriteRegionGrid(Workspace& ws) {
    Grid& grid = ws.ui.GridOf("MSFlexGrid10");
    grid.Resize(15, 6);
    const int widths[] = {1800, 750, 750, 1200, 1000, 1000};
    for (int c = 0; c < 6; ++c) grid.SetColWidth(c, widths[c]);
    const char* headings[] = {"From", "To", "Mono", "Left", "Right"};
    for (int c = 1; c <= 5; ++c) WriteCentered(grid, 0, c, headings[c - 1]);
    const SpectrumTable& t = ws.spectrum;
    for (const Region& region : kRegions) {
        double sumL = 0, sumR = 0, sumMono = 0;
        for (int r = region.firstRow; r <= region.lastRow; ++r) {
            const double left = t.Value(r, kLeft, kEQS);
            const double right = t.Value(r, kRight, kEQS);
            // Signed values are summed, so a boost of 3 and a cut of 3 within a region average to
            // 0.
            sumL += left;
            sumR += right;
            sumMono += (left + right) / 2;
        }
        // Both border rows count: Highs, 916 to 1000, has 85 rows.
        const int n = region.lastRow - region.firstRow + 1;
        WriteCentered(grid, region.gridRow, 0, region.name);
        WriteCentered(grid, region.gridRow, 1, region.from);
        WriteCentered(grid, region.gridRow, 2, region.to);
        WriteCentered(grid, region.gridRow, 3, ShortNumberText(sumMono / n) + " dB");
        WriteCentered(grid, region.gridRow, 4, ShortNumberText(sumL / n) + " dB");
        WriteCentered(grid, region.gridRow, 5, ShortNumberText(sumR / n) + " dB");
    }
}

// Size of the mean over rows 1..1000 of one column of the Left and of the Right record.
struct ChannelSizes {
    double left = 0;
    double right = 0;
};

// The sign is dropped after the mean: a column at -2 throughout gives 2, while +2 and -2 in equal
// number give 0. Callers get a size and cannot tell boost from cut.
ChannelSizes MeanSizes(const SpectrumTable& t, int column) {
    double sumL = 0, sumR = 0;
    for (int r = 1; r <= kRows; ++r) {
        sumL += t.Value(r, kLeft, column);
        sumR += t.Value(r, kRight, column);
    }
    return {std::fabs(sumL / kRows), std::fabs(sumR / kRows)};
}

// The mean spectrum levels LL and LR (sizes of the means of source and reference together) and whether
// the reference carries any level at all.
struct SpectrumLevels {
    double left = 0;
    double right = 0;
    // Mean of left plus right reference, sign kept; it is tested against 0 and not used as a
    // divisor.
    double refLevel = 0;
};

// Each row first takes the midpoint of source and reference: -40 and -50 throughout give -45 and
// so a level of 45. The returned values must follow the field order of SpectrumLevels.
SpectrumLevels MeanLevels(const SpectrumTable& t) {
    double sumL = 0, sumR = 0, sumRef = 0;
    for (int r = 1; r <= kRows; ++r) {
        const double refL = t.Value(r, kLeft, kRef);
        const double refR = t.Value(r, kRight, kRef);
        sumL += (t.Value(r, kLeft, kSource) + refL) / 2;
        sumR += (t.Value(r, kRight, kSource) + refR) / 2;
        sumRef += refL + refR;
    }
    return {std::fabs(sumL / kRows), std::fabs(sumR / kRows), sumRef / kRows};
}

// The three percentage cells of a deviation row; a cell whose level is 0 keeps its earlier text.
void WritePercentages(Grid& grid, int row, double left, double right, const SpectrumLevels& levels) {
    // The Mono cell is the mean of the two channel percentages, so it needs both divisors:
    // deviations of 2 and 4 on levels of 40 give 5 % and 10 %, hence 7.5. It also stays unwritten
    // without a reference level, a condition the side cells do not have.
    if (levels.refLevel != 0 && levels.left != 0 && levels.right != 0)
        WriteCentered(grid, row, 4,
                      ShortNumberText((left / levels.left * 100 + right / levels.right * 100) / 2));
    if (levels.left != 0) WriteCentered(grid, row, 5, ShortNumberText(left / levels.left * 100));
    if (levels.right != 0) WriteCentered(grid, row, 6, ShortNumberText(right / levels.right * 100));
}

void WriteDeviationRow(Grid& grid, int row, double mono, double left, double right) {
    WriteCentered(grid, row, 1, ShortNumberText(mono));
    WriteCentered(grid, row, 2, ShortNumberText(left));
    WriteCentered(grid, row, 3, ShortNumberText(right));
}

void WriteEffectivenessHeadings(Grid& grid) {
    grid.Resize(10, 7);
    const int widths[] = {1800, 725, 725, 725, 825, 825, 825};
    for (int c = 0; c < 7; ++c) grid.SetColWidth(c, widths[c]);
    const char* headings[] = {"Mono dB", "Left dB", "Right dB", "Mono %", "Left %", "Right %"};
    for (int c = 1; c <= 6; ++c) WriteCentered(grid, 0, c, headings[c - 1]);
    // These row numbers must match those used by WriteEffectivenessGrid and WriteTotals; rows 5
    // and 7 stay blank.
    const std::pair<int, const char*> names[] = {{1, "Spectral Diviation"}, {2, "Parametric Diviation"},
                                                 {3, "Graphic Diviation"},  {4, "Multiband Diviation"},
                                                 {6, "Total Diviation"},    {8, "Effectiveness"}};
    for (const auto& [row, name] : names) WriteCentered(grid, row, 0, name);
}

// Adds rows 1 to 4 from their cell texts, so those must be written first. Signs count until the
// sum is done: 3, -1, 0.5 and 0.5 give 3. Row 6 gets the total; row 8 repeats it in the dB columns
// and shows the rest to 100 in the percentage columns, 88 for a total of 12.
void WriteTotals(Grid& grid) {
    for (int c = 1; c <= 6; ++c) {
        double sum = 0;
        for (int r = 1; r <= 4; ++r) sum += CellNumber(grid, r, c);
        const double total = std::fabs(sum);
        if (c <= 3) {
            const std::string text = ShortNumberText(total) + " dB";
            WriteCentered(grid, 6, c, text);
            WriteCentered(grid, 8, c, text);
        } else {
            WriteCentered(grid, 6, c, ShortNumberText(total) + " %");
            WriteCentered(grid, 8, c, ShortNumberText(100 - total) + " %");
        }
    }
}

void WriteEffectivenessGrid(Workspace& ws) {
    Grid& grid = ws.ui.GridOf("MSFlexGrid11");
    WriteEffectivenessHeadings(grid);
    const SpectrumTable& t = ws.spectrum;
    const SpectrumLevels levels = MeanLevels(t);

    const ChannelSizes s = MeanSizes(t, kEQS);
    WriteDeviationRow(grid, 1, (s.left + s.right) / 2, s.left, s.right);
    WritePercentages(grid, 1, s.left, s.right, levels);

    int row = 2;
    // Rows 2 and 3 show in dB how far the column's size lies from the suggestion's, possibly
    // negative, but their percentages rest on the whole size: 3 against a suggestion of 2 gives 1
    // dB, and 7.5 % on a level of 40.
    for (int column : {kEQF, kPreset}) {
        const ChannelSizes p = MeanSizes(t, column);
        WriteDeviationRow(grid, row, (p.left + p.right) / 2 - (s.left + s.right) / 2, p.left - s.left,
                          p.right - s.right);
        WritePercentages(grid, row, p.left, p.right, levels);
        ++row;
    }

    // Column 1 is LEff of the band rows, so MultibandAnalysis must have filled MSFlexGrid4 before.
    // The mean of the four bands serves as mono, left and right.
    const Grid& grid4 = ws.ui.GridOf("MSFlexGrid4");
    double sumEff = 0;
    for (int b = 1; b <= 4; ++b) sumEff += CellNumber(grid4, b, 1);
    const double m = std::fabs(sumEff / 4);
    WriteDeviationRow(grid, 4, m, m, m);
    WritePercentages(grid, 4, m, m, levels);

    WriteTotals(grid);
}

}  // namespace

void ProcessResults(Workspace& ws, Host& host) {
    SetStatus(ws, host, "Process Results");
    WriteRegionGrid(ws);
    WriteEffectivenessGrid(ws);
    host.Yield();
}

}  // namespace vorn
