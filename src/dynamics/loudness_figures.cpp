/*
 * Compares the level time lines of source and reference and writes the results to two grids and to
 * ws.dynamics. CalcLoudnessFigures runs the steps in a fixed order: time-line differences, grid
 * layout, difference cells, scaled means, level rows and last the gain rows. The gain rows read
 * their input back from the level cells of MSFlexGrid5, so the level rows must be written first.
 * Both calculations read the same signals table and always divide by the full 1000 rows.
 */
#include "dynamics/loudness_figures.h"

#include "core/number_text.h"
#include "core/workspace.h"
#include "dynamics/grid_cells.h"

namespace vorn {
namespace {

// Applied to maxima and means alike, so it cancels out in the time-line differences, but it does
// show in the scaled means and in the gains taken from them.
constexpr double kLevelScale = 0.7205;
// Start value for the maximum search. It lies far below zero because the levels can be negative; a
// start of 0 would never be replaced by them.
constexpr double kMaxStart = -200.0;
constexpr int kTimelineRows = 1000;

// Highest level over mean level of the source minus the same of the reference (in %) for the mono,
// left and right RMS time lines; all 0 when the source peak or any mean is 0.
void CalcTimelineDifferences(Workspace& ws) {
    const SignalsTable& sig = ws.signals;
    double maxSrcL = kMaxStart, maxSrcR = kMaxStart, maxRefL = kMaxStart, maxRefR = kMaxStart;
    double maxSrcMono = kMaxStart, maxRefMono = kMaxStart;
    double sumSrcMono = 0, sumRefMono = 0, sumSrcL = 0, sumSrcR = 0, sumRefL = 0, sumRefR = 0;
    for (int r = 1; r <= kTimelineRows; ++r) {
        const double srcL = sig.Value(r, kRmsLeft, kSignalSource);
        const double srcR = sig.Value(r, kRmsRight, kSignalSource);
        const double refL = sig.Value(r, kRmsLeft, kSignalRef);
        const double refR = sig.Value(r, kRmsRight, kSignalRef);
        // Mono is the average of the two channel levels in the same row, so its maximum is not the
        // average of the channel maxima. With left/right at -10/-20 in one row and -20/-10 in
        // another, mono is -15 in both while each channel peaks at -10.
        const double srcMono = (srcL + srcR) / 2;
        const double refMono = (refL + refR) / 2;
        if (srcL > maxSrcL) maxSrcL = srcL;
        if (srcR > maxSrcR) maxSrcR = srcR;
        if (refL > maxRefL) maxRefL = refL;
        if (refR > maxRefR) maxRefR = refR;
        if (srcMono > maxSrcMono) maxSrcMono = srcMono;
        if (refMono > maxRefMono) maxRefMono = refMono;
        sumSrcMono += srcMono;
        sumRefMono += refMono;
        sumSrcL += srcL;
        sumSrcR += srcR;
        sumRefL += refL;
        sumRefR += refR;
    }
    // Rows without a value read as 0 and still count, which pulls the mean of negative levels
    // towards 0.
    auto scaledMean = [](double sum) { return sum / kTimelineRows * kLevelScale; };
    const double meanSrcMono = scaledMean(sumSrcMono), meanRefMono = scaledMean(sumRefMono);
    const double meanSrcL = scaledMean(sumSrcL), meanSrcR = scaledMean(sumSrcR);
    const double meanRefL = scaledMean(sumRefL), meanRefR = scaledMean(sumRefR);
    maxSrcL *= kLevelScale;
    maxSrcR *= kLevelScale;
    maxRefL *= kLevelScale;
    maxRefR *= kLevelScale;
    maxSrcMono *= kLevelScale;
    maxRefMono *= kLevelScale;

    DynamicsState& dyn = ws.dynamics;
    // Cleared before the check below, so an early return leaves zeros and not the figures of an
    // earlier run.
    dyn.timelineDiffMono = dyn.timelineDiffLeft = dyn.timelineDiffRight = 0;
    // The six means are divisors further down, so a zero in one of them has to stop the
    // calculation for all three differences.
    if (maxSrcMono == 0 || meanSrcMono == 0 || meanRefMono == 0 || meanSrcL == 0 || meanSrcR == 0 ||
        meanRefL == 0 || meanRefR == 0)
        return;
    // With negative levels a lower percentage means a peak further above the mean. A source
    // maximum of -10 over a mean of -20 gives 50, a reference of -12 over -16 gives 75, and the
    // difference is -25.
    dyn.timelineDiffMono = maxSrcMono / meanSrcMono * 100 - maxRefMono / meanRefMono * 100;
    dyn.timelineDiffLeft = maxSrcL / meanSrcL * 100 - maxRefL / meanRefL * 100;
    dyn.timelineDiffRight = maxSrcR / meanSrcR * 100 - maxRefR / meanRefR * 100;
}

void CalcScaledMeans(Workspace& ws) {
    const SignalsTable& sig = ws.signals;
    double sums[8] = {};
    for (int r = 1; r <= kTimelineRows; ++r) {
        // Restarts in every row and counts through the two columns and four records, so sums[0..3]
        // belong to the source and sums[4..7] to the reference.
        int i = 0;
        for (int column : {kSignalSource, kSignalRef})
            for (int record : {kRmsLeft, kRmsRight, kBbLeft, kBbRight})
                sums[i++] += sig.Value(r, record, column);
    }
    auto scaled = [&](int i) { return sums[i] / kTimelineRows * kLevelScale; };
    ScaledMeanLevels& m = ws.dynamics.scaledMeans;
    // The indices follow the loop order above; reordering the records or columns there means
    // reassigning these eight lines.
    m.srcRmsLeft = scaled(0);
    m.srcRmsRight = scaled(1);
    m.srcBbLeft = scaled(2);
    m.srcBbRight = scaled(3);
    m.refRmsLeft = scaled(4);
    m.refRmsRight = scaled(5);
    m.refBbLeft = scaled(6);
    m.refBbRight = scaled(7);
}

// Sets sizes, widths and captions only. The column positions are relied on by number in
// WriteLevelRow, WriteGainRow and CalcLoudnessFigures, so a moved caption needs its figures moved
// too.
void LayOutGrids(Grid& grid5, Grid& grid9) {
    grid5.Resize(4, 9);
    grid9.Resize(4, 4);
    for (int c = 0; c < 9; ++c) grid5.SetColWidth(c, 1465);
    const int widths9[] = {1800, 1610, 1610, 1610};
    for (int c = 0; c < 4; ++c) grid9.SetColWidth(c, widths9[c]);
    const char* rows9[] = {"RMS", "BB", "SR Diff %"};
    for (int r = 1; r <= 3; ++r) WriteCentered(grid9, r, 0, rows9[r - 1]);
    const char* cols9[] = {"Mono", "Left", "Right"};
    for (int c = 1; c <= 3; ++c) WriteCentered(grid9, 0, c, cols9[c - 1]);
    const char* cols5[] = {"Diviation", "Source Mono", "Source Left", "Source Right",
                           "Ref. Mono", "Ref. Left",   "Ref. Right"};
    for (int c = 1; c <= 7; ++c) WriteCentered(grid5, 0, c, cols5[c - 1]);
    WriteCentered(grid5, 1, 0, "RMS");
    WriteCentered(grid5, 2, 0, "BB");
    WriteCentered(grid5, 0, 8, "SR Diff %");
}

// Columns 2 to 4 take the source and 5 to 7 the reference, each as mono, left, right. Column 1
// stays free for the gain that WriteGainRow derives from this row.
void WriteLevelRow(Grid& grid5, int row, double srcLeft, double srcRight, double refLeft, double refRight) {
    WriteCentered(grid5, row, 2, ShortNumberText((srcLeft + srcRight) / 2));
    WriteCentered(grid5, row, 3, ShortNumberText(srcLeft));
    WriteCentered(grid5, row, 4, ShortNumberText(srcRight));
    WriteCentered(grid5, row, 5, ShortNumberText((refLeft + refRight) / 2));
    WriteCentered(grid5, row, 6, ShortNumberText(refLeft));
    WriteCentered(grid5, row, 7, ShortNumberText(refRight));
}

// The gains (reference minus source) of one level row, from the two-decimal cells of MSFlexGrid5.
void WriteGainRow(Grid& grid5, Grid& grid9, int row) {
    // Taken from the shown text so that the gain matches the visible figures. Levels of -10.126
    // and -12.464 show as -10.13 and -12.46 and give 2.33, where the full values would give 2.34.
    // A positive gain means the reference is louder.
    const double mono = CellNumber(grid5, row, 5) - CellNumber(grid5, row, 2);
    WriteCentered(grid5, row, 1, ShortNumberText(mono));
    WriteCentered(grid9, row, 1, ShortNumberText(mono));
    WriteCentered(grid9, row, 2, ShortNumberText(CellNumber(grid5, row, 6) - CellNumber(grid5, row, 3)));
    WriteCentered(grid9, row, 3, ShortNumberText(CellNumber(grid5, row, 7) - CellNumber(grid5, row, 4)));
}

}  // namespace

// The Host is not used; the parameter is part of the declared signature.
void CalcLoudnessFigures(Workspace& ws, Host&) {
    CalcTimelineDifferences(ws);
    Grid& grid5 = ws.ui.GridOf("MSFlexGrid5");
    Grid& grid9 = ws.ui.GridOf("MSFlexGrid9");
    LayOutGrids(grid5, grid9);

    const DynamicsState& dyn = ws.dynamics;
    // The stored differences are source minus reference; the minus sign turns them round, so a
    // stored -25 is shown as 25.
    WriteCentered(grid5, 1, 8, ShortNumberText(-dyn.timelineDiffMono));
    // The average of the left and right differences, not the mono one: 10 and 20 give -15.
    WriteCentered(grid5, 2, 8, ShortNumberText(-(dyn.timelineDiffLeft + dyn.timelineDiffRight) / 2));
    WriteCentered(grid9, 3, 1, ShortNumberText(-dyn.timelineDiffMono));
    WriteCentered(grid9, 3, 2, ShortNumberText(-dyn.timelineDiffLeft));
    WriteCentered(grid9, 3, 3, ShortNumberText(-dyn.timelineDiffRight));

    CalcScaledMeans(ws);
    // A reference into ws.dynamics, so it shows the values CalcScaledMeans has just stored.
    const ScaledMeanLevels& m = dyn.scaledMeans;
    WriteLevelRow(grid5, 1, m.srcRmsLeft, m.srcRmsRight, m.refRmsLeft, m.refRmsRight);
    WriteLevelRow(grid5, 2, m.srcBbLeft, m.srcBbRight, m.refBbLeft, m.refBbRight);
    // Has to follow both WriteLevelRow calls, because the gains are computed from the cells those
    // calls fill.
    WriteGainRow(grid5, grid9, 1);
    WriteGainRow(grid5, grid9, 2);
}

}  // namespace vorn
