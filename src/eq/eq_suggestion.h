#pragma once
// The EQ suggestion: reference minus source per row and channel (EQS), with the automatic deviation
// correction that removes the overall level difference, the names of the derived columns and the
// comparison titles.

namespace vorn {

struct Workspace;
class Host;

// True when both `Chart1Label` and `Chart2Label` name a loaded file.
bool SourceAndReferenceLoaded(Workspace& ws);

// CreateEqSuggestion, a repaint, ShowComparisonTitles. Does nothing without both a source and a reference.
void RecalcEqSuggestion(Workspace& ws, Host& host);

// Fills EQS = Ref - Source (rows 1..1000), applies the correction chosen by `AutoDiviation` (source) or
// `AutoDiviation1` (reference), fills EQS again, sees it against the reference range (with `OutsideRange`
// checked only what lies outside it stays) and names the derived columns.
void CreateEqSuggestion(Workspace& ws, Host& host);

// MeanDeviation: (sum of EQS Left / 1000 + sum of EQS Right / 1000) / 2 over rows 1..1000. Stored in
// the workspace and returned.
double FormMeanDeviation(Workspace& ws);

// `DiviationSR1` := the mean as short number text, or "0" when that text reads strictly between -0.1
// and 0.1. Returns true when the shown value is "0" for that reason.
bool ShowDeviation(Workspace& ws, double mean);

// Descriptive texts of EQS ("S: " + source + "  R: " + reference) and copies for EQF, Preset and Multi.
void ComposeEqNames(Workspace& ws);

// `Chart8label`, `Signal1label1` and `Chart9Label` name the source and reference captions.
void ShowComparisonTitles(Workspace& ws, Host& host);

}  // namespace vorn
