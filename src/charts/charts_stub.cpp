// Placeholders until the charts land.
#include "charts/pipeline_steps.h"
#include "core/command_map.h"
#include "core/control_defaults.h"

namespace vorn {

void InitChartsControls(Workspace&) {}
void RegisterChartsCommands(CommandMap&) {}
void LayoutEqPanes(Workspace&, Host&) {}
void ClearCharts(Workspace&, Host&) {}
void CalcChartScales(Workspace&, Host&) {}
void DrawFrequencyGrid(Workspace&, Host&) {}
void DrawMultibandFrames(Workspace&, Host&) {}
void DrawZeroLinesAndScales(Workspace&, Host&) {}
void DrawSourceSpectrum(Workspace&, Host&) {}
void DrawReferenceSpectrum(Workspace&, Host&) {}
void DrawEqSuggestion(Workspace&, Host&) {}
void DrawEqSuggestionDisplay(Workspace&, Host&) {}
void DrawEqFinal(Workspace&, Host&) {}
void DrawMultiband(Workspace&, Host&) {}
void DrawSignals(Workspace&, Host&) {}

}  // namespace vorn
