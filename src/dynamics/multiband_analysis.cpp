// MultibandAnalysis: the four-band compression figures of the Multi columns (MSFlexGrid4), their summary
// lines (InfoTxt) and the band table of the Process tab (MSFlexGrid6).

#include <cmath>
#include <string>

#include "charts/pipeline_steps.h"
#include "core/color.h"
#include "core/host.h"
#include "core/number_text.h"
#include "core/workspace.h"
#include "dynamics/grid_cells.h"
#include "dynamics/multiband_bands.h"

namespace vorn {
namespace {

// Columns of MSFlexGrid4; column 0 holds the row names. The order is a contract: WriteBandRow
// fills kLEff to kRMax by position from its value list, WriteHeadings does the same with its
// names, and WriteDerivedColumns sums a range of neighbouring columns. A new column has to enter
// those lists at the same place.
enum Col4 : int {
    kLEff = 1,
    kREff,
    kLAve,
    kRAve,
    kLRmin,
    kRRmin,
    kLRms,
    kRRms,
    kLRmax,
    kRRmax,
    kLMax,
    kRMax,
    kAMono,
    kCMono,
    kCLeft,
    kCRight,
};
constexpr int kBandRows = 4;
constexpr int kAveragesRow = 5;

struct BandFigures {
    double lEff = 0, rEff = 0, lAve = 0, rAve = 0, lMax = 0, rMax = 0;
};

// Sizes, peaks and the mean EQ Final minus suggestion over the band's rows; all 0 for a band without rows.
BandFigures CalcBandFigures(const SpectrumTable& t, const BandRows& rows) {
    BandFigures fig;
    const int n = rows.Count();
    // An empty band leaves here, before n becomes a divisor.
    if (n == 0) return fig;
    double sumL = 0, sumR = 0, dL = 0, dR = 0;
    for (int r = rows.first; r <= rows.last; ++r) {
        // Sizes are taken row by row, so rows of +2 and -2 average to 2 instead of cancelling.
        const double multiL = std::fabs(t.Value(r, kLeft, kMulti));
        const double multiR = std::fabs(t.Value(r, kRight, kMulti));
        sumL += multiL;
        sumR += multiR;
        if (multiL > fig.lMax) fig.lMax = multiL;
        if (multiR > fig.rMax) fig.rMax = multiR;
        // These differences keep their sign until the mean is formed: +2 and -2 give an effect of
        // 0. The size is taken after the division.
        dL += t.Value(r, kLeft, kEQF) - t.Value(r, kLeft, kEQS);
        dR += t.Value(r, kRight, kEQF) - t.Value(r, kRight, kEQS);
    }
    fig.lAve = sumL / n;
    fig.rAve = sumR / n;
    fig.lEff = std::fabs(dL / n);
    fig.rEff = std::fabs(dR / n);
    return fig;
}

void WriteBandRow(Grid& grid, int row, const BandFigures& f) {
    // LRmin, LRms and LRmax, like their right partners, are fixed shares of the band's peak and
    // not measured over the rows: a peak of 10 gives 6.36, 7.07 and 7.86.
    const double values[] = {f.lEff,         f.rEff,         f.lAve,         f.rAve,
                             f.lMax * 0.636, f.rMax * 0.636, f.lMax * 0.707, f.rMax * 0.707,
                             f.lMax * 0.786, f.rMax * 0.786, f.lMax,         f.rMax};
    for (int c = kLEff; c <= kRMax; ++c) WriteCentered(grid, row, c, ShortNumberText(values[c - kLEff]));
}

void WriteHeadings(Grid& grid) {
    static const char* const kHeadings[] = {"LEff",  "REff",  "LAve",  "RAve",  "LRmin", "RRmin",
                                            "LRms",  "RRms",  "LRmax", "RRmax", "LMax",  "RMax",
                                            "AMono", "CMono", "CLeft", "CRight"};
    for (int c = kLEff; c <= kCRight; ++c) WriteCentered(grid, 0, c, kHeadings[c - 1]);
    static const char* const kNames[] = {"Multiband 1", "Multiband 2", "Multiband 3", "Multiband 4",
                                         "Averages "};
    static const Rgb kColors[] = {MakeRgb(0, 255, 0), MakeRgb(255, 255, 0), MakeRgb(255, 255, 255),
                                  MakeRgb(255, 0, 255), MakeRgb(0, 0, 0)};
    for (int r = 1; r <= kAveragesRow; ++r) {
        grid.SetText(r, 0, kNames[r - 1]);
        grid.At(r, 0).foreColor = kColors[r - 1];
    }
    for (int c = kLEff; c <= kRMax; ++c) grid.SetColWidth(c, 825);
    for (int c = kAMono; c <= kCRight; ++c) grid.SetColWidth(c, 1000);
}

// AMono, the compression columns and the averages row, all from the two-decimal texts of the grid.
void WriteDerivedColumns(Grid& grid) {
    // The band rows must be written already, since the figures here are read back from their
    // cells; the results agree with what the grid shows, not with the unrounded sums.
    for (int b = 1; b <= kBandRows; ++b) {
        double sum = 0;
        for (int c = kLAve; c <= kRMax; ++c) sum += CellNumber(grid, b, c);
        // Ten columns, kLAve to kRMax, enter the sum; kLEff and kREff stay out.
        WriteCentered(grid, b, kAMono, ShortNumberText(sum / 10));
    }
    for (int b = 1; b <= kBandRows; ++b) {
        // Compression is the peak less its 0.707 share, so a peak of 10 gives 10 - 7.07 = 2.93.
        const double cLeft = CellNumber(grid, b, kLMax) - CellNumber(grid, b, kLRms);
        const double cRight = CellNumber(grid, b, kRMax) - CellNumber(grid, b, kRRms);
        WriteCentered(grid, b, kCMono, ShortNumberText((cLeft + cRight) / 2));
        WriteCentered(grid, b, kCLeft, ShortNumberText(cLeft));
        WriteCentered(grid, b, kCRight, ShortNumberText(cRight));
    }
    // Runs last because it also averages the columns filled just above. A band without rows still
    // counts with its zeros: 4, 4, 4 and 0 give 3.
    for (int c = kLEff; c <= kCRight; ++c) {
        double sum = 0;
        for (int b = 1; b <= kBandRows; ++b) sum += CellNumber(grid, b, c);
        WriteCentered(grid, kAveragesRow, c, ShortNumberText(sum / kBandRows));
    }
}

std::string SummaryText(const Grid& grid4) {
    std::string text;
    for (int b = 1; b <= kBandRows; ++b)
        text += "Average Compression Band " + std::to_string(b) + " :   " +
                ShortNumberText(CellNumber(grid4, b, kCMono)) + " dB\r\n";
    return text;
}

void WriteProcessBandTable(Workspace& ws, const Grid& grid4) {
    Grid& grid6 = ws.ui.GridOf("MSFlexGrid6");
    grid6.Resize(6, 5);
    grid6.SetColWidth(0, 1800);
    for (int c = 1; c <= 4; ++c) grid6.SetColWidth(c, 1175);
    for (int b = 1; b <= 4; ++b) WriteCentered(grid6, 0, b, "Multiband " + std::to_string(b));
    const char* rowNames[] = {"From", "To", "Average Compression ", "Diviation"};
    for (int r = 1; r <= 4; ++r) WriteCentered(grid6, r, 0, rowNames[r - 1]);
    for (int b = 1; b <= 4; ++b) WriteCentered(grid6, 4, b, grid4.Text(b, kLEff) + " dB");
    // Five borders make four bands, b running from limits[b - 1] to limits[b]. They are display
    // texts: the crossovers appear as typed, and the row search uses 19950 Hz as its top where the
    // table shows 20000.
    const std::string limits[5] = {"0", ws.ui.Text("Multiband1"), ws.ui.Text("Multiband2"),
                                   ws.ui.Text("Multiband3"), "20000"};
    for (int b = 1; b <= 4; ++b) {
        WriteCentered(grid6, 1, b, limits[b - 1] + " Hz");
        WriteCentered(grid6, 2, b, limits[b] + " Hz");
    }
    for (int b = 1; b <= 4; ++b)
        WriteCentered(grid6, 3, b, SignedPlainText(CellNumber(grid4, b, kCMono)) + " dB");
}

}  // namespace

// Each step reads what an earlier one wrote: band rows from the spectrum table, derived columns
// from the band rows, then InfoTxt and the Process table from the finished grid. The EQF, EQS and
// Multi columns must be up to date on entry, as CalcEqFinal leaves them, and ProcessResults reads
// column 1 of this grid.
void MultibandAnalysis(Workspace& ws, Host& host) {
    host.Yield();
    ws.ui.Text("InfoTxt").clear();
    Grid& grid4 = ws.ui.GridOf("MSFlexGrid4");
    grid4.Resize(6, 17);
    const auto bands = FindMultibandRows(ws);
    for (int b = 1; b <= kBandRows; ++b) {
        WriteBandRow(grid4, b, CalcBandFigures(ws.spectrum, bands[b - 1]));
        host.Yield();
    }
    WriteHeadings(grid4);
    host.Yield();
    WriteDerivedColumns(grid4);
    ws.ui.Text("InfoTxt") = SummaryText(grid4);
    WriteProcessBandTable(ws, grid4);
    host.Yield();
}

}  // namespace vorn
