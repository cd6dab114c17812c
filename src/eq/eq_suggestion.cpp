/*
 * Computes what must be added to the source to reach the reference, in one pass or with a level
 * correction between two passes. CreateEqSuggestion fills the EQS column, lets the correction
 * shift the source or the reference by the column's mean, then fills it again from the shifted
 * data. The columns are shared through the workspace, so the order of these steps matters.
 */
#include "eq/eq_suggestion.h"

#include "core/host.h"
#include "core/number_text.h"
#include "core/program_log.h"
#include "core/workspace.h"
#include "eq/reference_range.h"

namespace vorn {
namespace {

void FillSuggestion(Workspace& ws) {
    SpectrumTable& t = ws.spectrum;
    // Frequencies include row 0, while the differences below start at row 1.
    for (int row = 0; row <= 1000; ++row) t.Cell(row, kFrequency, kEQS) = t.Cell(row, kFrequency, kSource);
    for (int channel : {kLeft, kRight}) {
        for (int row = 1; row <= 1000; ++row)
            t.SetNumber(row, channel, kEQS, t.Value(row, channel, kRef) - t.Value(row, channel, kSource));
        ws.ui.Text("Chart3label") = "EQ Suggestion : Loaded";
        ws.run.progress = 99.9 * channel / 1000;
    }
}

// Adds `offset` to every analysis row of both channels of one column, as short number text.
void ShiftColumn(Workspace& ws, int column, double offset) {
    for (int row = 1; row <= 1000; ++row)
        for (int channel : {kLeft, kRight})
            ws.spectrum.SetNumber(row, channel, column, ws.spectrum.Value(row, channel, column) + offset);
}

void CorrectSource(Workspace& ws, Host& host) {
    SetStatus(ws, host, "Automatic Diviation correction Source RMS.");
    const double mean = FormMeanDeviation(ws);
    const bool small = ShowDeviation(ws, mean);
    ws.ui.Text("DFG") = ShortNumberText(Val(ws.ui.Text("DFG")) + mean);
    // Since EQS is reference minus source, raising the source by the mean cancels it: a mean of 3
    // dB becomes 0 after the next fill. A mean shown as "0" moves nothing.
    if (!small) ShiftColumn(ws, kSource, mean);
}

void CorrectReference(Workspace& ws, Host& host) {
    SetStatus(ws, host, "Automatic Diviation correction Reference RMS.");
    const double mean = FormMeanDeviation(ws);
    // The sign is opposite to the source case, because lowering the reference by the mean lowers
    // the difference by the same amount.
    if (!ShowDeviation(ws, mean)) ShiftColumn(ws, kRef, -mean);
}

}  // namespace

bool SourceAndReferenceLoaded(Workspace& ws) {
    return IsLoaded(ws, "Chart1Label", "Source not Loaded") &&
           IsLoaded(ws, "Chart2Label", "Reference not Loaded");
}

void RecalcEqSuggestion(Workspace& ws, Host& host) {
    CreateEqSuggestion(ws, host);
    host.Yield();
    ShowComparisonTitles(ws, host);
}

void CreateEqSuggestion(Workspace& ws, Host& host) {
    if (!SourceAndReferenceLoaded(ws)) return;
    SetStatus(ws, host, "Creating EQ Suggestion Buffer");
    // The correction averages the EQS column, so it has to be filled before the mean is formed.
    FillSuggestion(ws);
    host.Yield();
    // The source correction wins when both boxes are checked; the two are never applied together.
    if (ws.ui.Checked("AutoDiviation"))
        CorrectSource(ws, host);
    else if (ws.ui.Checked("AutoDiviation1"))
        CorrectReference(ws, host);
    // Recomputes the differences from the shifted column. The range step must come after this
    // fill, which would otherwise overwrite its result.
    FillSuggestion(ws);
    ApplyReferenceRange(ws);
    ComposeEqNames(ws);
}

double FormMeanDeviation(Workspace& ws) {
    double sumLeft = 0;
    double sumRight = 0;
    for (int row = 1; row <= 1000; ++row) {
        sumLeft += ws.spectrum.Value(row, kLeft, kEQS);
        sumRight += ws.spectrum.Value(row, kRight, kEQS);
    }
    ws.eq.meanDeviation = (sumLeft / 1000 + sumRight / 1000) / 2;
    return ws.eq.meanDeviation;
}

bool ShowDeviation(Workspace& ws, double mean) {
    std::string& label = ws.ui.Text("DiviationSR1");
    label = ShortNumberText(mean);
    // The test uses the number as displayed, not the exact mean: -0.04 falls inside the limits and
    // is shown as "0", while 0.1 itself does not.
    const double shown = Val(label);
    if (shown > -0.1 && shown < 0.1) {
        label = "0";
        return true;
    }
    return false;
}

void ComposeEqNames(Workspace& ws) {
    BufferInfoTable& info = ws.bufferInfo;
    for (int kind = kInfoFileName; kind <= kInfoText; ++kind) {
        info.At(kEQS, kind) = "S: " + info.At(kSource, kind) + "  R: " + info.At(kRef, kind);
        for (int column : {kEQF, kPreset, kMulti}) info.At(column, kind) = info.At(kEQS, kind);
    }
}

void ShowComparisonTitles(Workspace& ws, Host& host) {
    if (SourceAndReferenceLoaded(ws)) {
        const std::string pair = ws.ui.Text("Chart1Label") + "    " + ws.ui.Text("Chart2Label");
        ws.ui.Text("Chart8label") = "EQ Suggestion :   " + pair;
        ws.ui.Text("Signal1label1") = "Signals :   " + pair;
        ws.ui.Text("Chart9Label") = "Multiband :   " + pair;
    }
    host.Yield();
}

}  // namespace vorn
