/*
 * Derives the charts' dB scales from the loaded tables and stores them in the shared chart state,
 * where the zero lines, corner labels and later drawing steps find them.
 */
#include "charts/chart_scales.h"

#include <cmath>

#include "charts/chart_geometry.h"
#include "charts/chart_names.h"
#include "charts/eq_charts.h"
#include "charts/pipeline_steps.h"
#include "core/workspace.h"

namespace vorn {

double SpectrumScaleNow(Workspace& ws) {
    double max = 0;
    if (IsLoaded(ws, "Chart1Label", chart::kSourceNotLoaded))
        max = MaxAbsSpectrum(ws.spectrum, {{kLeft, kSource}, {kRight, kSource}}, max);
    if (IsLoaded(ws, "Chart2Label", chart::kReferenceNotLoaded))
        max = MaxAbsSpectrum(ws.spectrum, {{kLeft, kRef}, {kRight, kRef}}, max);
    if (ws.ui.Checked("EQDSPpref")) return 100;
    // Rounds max + 1 down to a whole ten: 59.2 gives 60, 58.9 gives 50, and anything below 9 gives
    // 0.
    return 10 * std::floor((max + 1) / 10);
}

double BipolarScaleOf(Workspace& ws, int column) {
    // The result stays more than 1 dB above the largest value: 6.4 gives 8.
    return std::floor(MaxAbsSpectrum(ws.spectrum, {{kLeft, column}, {kRight, column}}) + 2);
}

double SignalsScaleNow(Workspace& ws) {
    double max = 0;
    if (IsLoaded(ws, "Chart1Label", chart::kSourceNotLoaded))
        max = MaxAbsSignals(ws.signals, kSignalSource, max);
    if (IsLoaded(ws, "Chart2Label", chart::kReferenceNotLoaded))
        max = MaxAbsSignals(ws.signals, kSignalRef, max);
    return 10 * std::floor((max + 1) / 10);
}

void CalcChartScales(Workspace& ws, Host&) {
    ChartsState& charts = ws.charts;
    charts.spectrumScale = SpectrumScaleNow(ws);
    charts.eqSuggScale = BipolarScaleOf(ws, kEQS);
    charts.eqSuggDisplayScale = charts.eqSuggScale;
    // Must follow the suggestion display scale, which EqFinalChartScale reads when "EQFinalRef" is
    // checked.
    charts.eqFinalScale = EqFinalChartScale(ws, ChartedMatchEq(ws));
    charts.eqPresetRealScale = BipolarScaleOf(ws, kPreset);
    charts.multibandScale = BipolarScaleOf(ws, kMulti);
    charts.graphicEqScale = GraphicEqScaleNow(ws);
}

}  // namespace vorn
