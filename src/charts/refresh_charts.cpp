/*
 * Redraws the charts from the workspace in a fixed sequence, and holds two helpers: one writes the
 * band layout as a text, the other fills the frequency table and its columns. RefreshCharts clears
 * the charts and works out scales before it draws, and yields to the host between most steps. At
 * the end it stores the signature of the band layout in ws.eq.drawnLayout.
 */
#include "charts/refresh_charts.h"

#include "charts/pipeline_steps.h"
#include "core/host.h"
#include "core/number_text.h"
#include "core/program_log.h"
#include "core/workspace.h"
#include "dynamics/dynamics_choice.h"
#include "exports/advice_summary.h"
#include "render/loaded_dynamics_calibration.h"

namespace vorn {

// The loop also stops at kMaxBands so the band arrays are not read past that limit. Two bands at
// 100 and 200 labelled A and B give "2|100=A|200=B".
std::string BandLayoutSignature(const Workspace& ws) {
    const EqState& eq = ws.eq;
    std::string text = std::to_string(eq.bandCount);
    for (int k = 1; k <= eq.bandCount && k <= EqState::kMaxBands; ++k) {
        const auto band = static_cast<size_t>(k);
        text += '|' + PlainText(eq.bandFreq[band]) + '=' + eq.bandLabel[band];
    }
    return text;
}

void RefreshCharts(Workspace& ws, Host& host) {
    host.Yield();
    LayoutEqPanes(ws, host);
    ClearCharts(ws, host);
    host.Yield();
    CalcChartScales(ws, host);
    host.Yield();
    DrawFrequencyGrid(ws, host);
    host.Yield();
    DrawMultibandFrames(ws, host);
    DrawZeroLinesAndScales(ws, host);
    for (auto* step :
         {ShowBufferProperties, ShowBufferData, DrawSourceSpectrum, DrawReferenceSpectrum, DrawEqSuggestion,
          DrawEqSuggestionDisplay, DrawEqFinal, MultibandAnalysis, DrawMultiband, DrawSignals}) {
        step(ws, host);
        host.Yield();
    }
    // The exact caption decides: with any other text in this label, the preset steps run.
    if (ws.ui.Text("Chart9Label") != "EQ Multiband not Loaded") {
        ApplyBandLayout(ws, host);
        host.Yield();
        CalcPluginPreset(ws, host);
        host.Yield();
    }
    CalibrateLoadedDynamics(ws, host);
    FillDynamicsGrid(ws);
    RefreshListingForActiveMode(ws, host);
    for (int i = 0; i < 5; ++i) host.Yield();
    ProcessResults(ws, host);
    ShowAdviceSummary(ws);
    host.Yield();
    // Taken after ApplyBandLayout, so the signature covers whatever that step leaves in ws.eq.
    ws.eq.drawnLayout = BandLayoutSignature(ws);
}

void InitScales(Workspace& ws, Host& host) {
    SetStatus(ws, host, "Init DB Grid");
    for (int i = 1; i <= 1000; ++i) ws.run.progress = i / 1000.0 * 99.99;
    SetStatus(ws, host, "Init VORN Scales");
    ws.freq.Fill();
    ws.run.progress = 99.99;
    // Row n takes its text from ws.freq[n], so Fill must have run before this loop.
    for (int n = 1; n <= 1000; ++n) {
        const std::string text = ShortNumberText(ws.freq[n]);
        for (int column : {kBuffer, kSource, kRef, kEQS, kEQF, kMulti})
            ws.spectrum.SetText(n, kFrequency, column, text);
    }
}

}  // namespace vorn
