#pragma once
// The procedures RefreshCharts calls, in its order. Each checks its own loaded state and does nothing
// when its data is absent. Declared here, defined by the subsystem that owns each one.

namespace vorn {

struct Workspace;
class Host;

// Charts (spectrum, EQ, multiband, signals) and the chart layout steps of the pipeline.
void LayoutEqPanes(Workspace& ws, Host& host);
void ClearCharts(Workspace& ws, Host& host);
void CalcChartScales(Workspace& ws, Host& host);
void DrawFrequencyGrid(Workspace& ws, Host& host);
void DrawMultibandFrames(Workspace& ws, Host& host);
void DrawZeroLinesAndScales(Workspace& ws, Host& host);
void DrawSourceSpectrum(Workspace& ws, Host& host);
void DrawReferenceSpectrum(Workspace& ws, Host& host);
void DrawEqSuggestion(Workspace& ws, Host& host);
void DrawEqSuggestionDisplay(Workspace& ws, Host& host);
void DrawEqFinal(Workspace& ws, Host& host);
void DrawMultiband(Workspace& ws, Host& host);
void DrawSignals(Workspace& ws, Host& host);

// Buffer grids of the DB Info tab.
void ShowBufferProperties(Workspace& ws, Host& host);
void ShowBufferData(Workspace& ws, Host& host);

// Multiband analysis and process results.
void MultibandAnalysis(Workspace& ws, Host& host);
void ProcessResults(Workspace& ws, Host& host);

// Graphic EQ preset.
void ApplyBandLayout(Workspace& ws, Host& host);
void CalcPluginPreset(Workspace& ws, Host& host);

// Database listing grid refresh for the active listing mode (AudioCheck, SourceCheck, ReferenceCheck).
void RefreshListingForActiveMode(Workspace& ws, Host& host);

}  // namespace vorn
