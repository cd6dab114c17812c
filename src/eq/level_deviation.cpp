/*
 * Shifts the source or reference level on request and brings everything derived from it up to
 * date. The click handlers choose a column and sign, and the two shift helpers refuse without an
 * EQ Final, change rows 1 to 1000 of both channels and call RecomputeComparison. The shift edits
 * the loaded column itself, so repeated clicks build on the earlier result.
 */
#include "eq/level_deviation.h"

#include <algorithm>

#include "charts/refresh_charts.h"
#include "core/host.h"
#include "core/number_text.h"
#include "core/program_log.h"
#include "core/workspace.h"
#include "eq/eq_final.h"
#include "eq/eq_suggestion.h"

namespace vorn {
namespace {

bool RequireEqFinal(Workspace& ws) {
    if (IsLoaded(ws, "Chart7label", "EQ Final not Loaded")) return true;
    RaiseError(ws, "Can't calculate, Source or Reference not Loaded");
    return false;
}

// Moves a column by the mean deviation of the current suggestion (also when it is shown as "0").
void ShiftByMeanDeviation(Workspace& ws, Host& host, int column, double sign, const char* status) {
    if (!RequireEqFinal(ws)) return;
    SetStatus(ws, host, status);
    // The mean is taken from the suggestion before the column moves; the loop below needs this one
    // fixed value for each row.
    const double mean = FormMeanDeviation(ws);
    ShowDeviation(ws, mean);
    for (int row = 1; row <= 1000; ++row)
        for (int channel : {kLeft, kRight})
            ws.spectrum.SetNumber(row, channel, column,
                                  ws.spectrum.Value(row, channel, column) + sign * mean);
    RecomputeComparison(ws, host);
}

// Adds the typed offset (limited to +-50 dB) unrounded, as signed plain text.
void ShiftByTypedOffset(Workspace& ws, Host& host, int column) {
    if (!RequireEqFinal(ws)) return;
    // Typing 80 therefore adds 50 dB.
    const double offset = std::clamp(Val(ws.ui.Text("Addsubstract1")), -50.0, 50.0);
    for (int row = 1; row <= 1000; ++row)
        for (int channel : {kLeft, kRight})
            ws.spectrum.SetText(row, channel, column,
                                SignedPlainText(ws.spectrum.Value(row, channel, column) + offset));
    RecomputeComparison(ws, host);
}

}  // namespace

void RecomputeComparison(Workspace& ws, Host& host) {
    // The order follows the data: the EQ Final is smoothed from the suggestion, and the charts are
    // refreshed once both are new.
    RecalcEqSuggestion(ws, host);
    host.Yield();
    CalcEqFinal(ws, host);
    host.Yield();
    RefreshCharts(ws, host);
    host.Yield();
}

void RMSsource1_Click(Workspace& ws, Host& host) {
    ShiftByMeanDeviation(ws, host, kSource, 1, "Automatic Diviation correction Source RMS.");
}

void RMSref1_Click(Workspace& ws, Host& host) {
    // The minus sign lowers the reference by the mean, which brings the average of reference minus
    // source towards zero.
    ShiftByMeanDeviation(ws, host, kRef, -1, "Automatic Diviation correction Reference RMS.");
}

void CalcSource1a_Click(Workspace& ws, Host& host) {
    ShiftByTypedOffset(ws, host, kSource);
}

void CalcReference1a_Click(Workspace& ws, Host& host) {
    ShiftByTypedOffset(ws, host, kRef);
}

void Plusmin1_Click(Workspace& ws, Host&) {
    std::string& box = ws.ui.Text("Addsubstract1");
    // Flips the sign of the typed offset, so 6 becomes -6. Text that StrictNumber does not accept
    // stays as typed.
    if (const std::optional<double> x = StrictNumber(box)) box = PlainText(-*x);
}

}  // namespace vorn
