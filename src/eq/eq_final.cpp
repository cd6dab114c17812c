/*
 * Smooths the suggestion (EQS) into EQ Final, takes the difference of the two as the multiband
 * curve, smooths that in turn and ends with the preset curve. The stages share ws.spectrum and
 * build on columns filled earlier, so their order is fixed. Rows 0 and 1001 repeat the first and
 * last data row as edges for the smoothing.
 */
#include "eq/eq_final.h"

#include "core/host.h"
#include "core/number_text.h"
#include "core/program_log.h"
#include "core/workspace.h"
#include "eq/eq_preset_curve.h"
#include "eq/eq_suggestion.h"
#include "eq/window_smooth.h"

namespace vorn {

// Limits Q to 0.1 to 20000 and rewrites the box when it had to: "0" becomes 0.1, while a Q in
// range keeps its typed text.
double ReadQBox(Workspace& ws, const std::string& box) {
    double q = Val(ws.ui.Text(box));
    if (q < 0.1) {
        q = 0.1;
        ws.ui.Text(box) = ShortNumberText(q);
    }
    if (q > 20000) {
        q = 20000;
        ws.ui.Text(box) = ShortNumberText(q);
    }
    return q;
}

void CopyEqsEdgeRows(Workspace& ws) {
    for (int channel : {kFrequency, kLeft, kRight}) {
        ws.spectrum.Cell(0, channel, kEQS) = ws.spectrum.Cell(1, channel, kEQS);
        ws.spectrum.Cell(1001, channel, kEQS) = ws.spectrum.Cell(1000, channel, kEQS);
    }
}

void CalcEqFinal(Workspace& ws, Host& host) {
    if (!IsLoaded(ws, "Chart8label", "EQ Suggestion not Loaded")) return;
    SetStatus(ws, host, "Calculating EQ Final");
    ws.ui.Text("Chart7label") = "EQ Final : Parametric Equalizer";
    CopyEqsEdgeRows(ws);
    const double q = ReadQBox(ws, "QFinal");
    SpectrumTable& t = ws.spectrum;
    WindowSmoothPass(t, kEQS, kEQS, kEQF, q, [&](int k) {
        t.Cell(k, kFrequency, kEQF) = t.Cell(k, kFrequency, kEQS);
        // Row 500 gives 49.95, and row 1000 stops at 99.9, short of 100.
        ws.run.progress = 99.9 * k / 1000;
    });
    host.Yield();
    ShowDeviation(ws, FormMeanDeviation(ws));
    for (int row = 1; row <= 1000; ++row)
        for (int channel : {kLeft, kRight})
            t.SetNumber(row, channel, kMulti, t.Value(row, channel, kEQF) - t.Value(row, channel, kEQS));
    RecalcMulti(ws, host);
    ws.ui.Text("Chart9Label") =
        "Multiband :   " + ws.ui.Text("Chart1Label") + "    " + ws.ui.Text("Chart2Label");
    CalcEqPresetCurve(ws, host);
}

void RecalcMulti(Workspace& ws, Host& host) {
    SetStatus(ws, host, "Re-Calculating Multi");
    SpectrumTable& t = ws.spectrum;
    for (int channel : {kLeft, kRight}) {
        t.Cell(0, channel, kMulti) = t.Cell(1, channel, kMulti);
        t.Cell(1001, channel, kMulti) = t.Cell(1000, channel, kMulti);
    }
    // Smoothing a row draws on its neighbours, so reading Multi while writing it would mix in rows
    // already smoothed. The copy prevents that, at the price of overwriting the Buffer column; the
    // edge rows must be set before it.
    for (int row = 0; row <= 1001; ++row)
        for (int channel : {kFrequency, kLeft, kRight})
            t.Cell(row, channel, kBuffer) = t.Cell(row, channel, kMulti);
    const double q = ReadQBox(ws, "Qmulti");
    WindowSmoothPass(t, kBuffer, kBuffer, kMulti, q, [&](int k) {
        t.Cell(k, kFrequency, kMulti) = t.Cell(k, kFrequency, kBuffer);
        ws.run.progress = 99.9 * k / 1000;
    });
    host.Yield();
}

}  // namespace vorn
