/*
 * Smooths the EQ suggestion into the Preset column with a Q that grows with the number of bands.
 * The edge rows are copied before the smoothing pass runs over the suggestion.
 */
#include "eq/eq_preset_curve.h"

#include <algorithm>

#include "core/host.h"
#include "core/number_text.h"
#include "core/program_log.h"
#include "core/workspace.h"
#include "eq/eq_final.h"
#include "eq/window_smooth.h"

namespace vorn {

double LayoutQ(Workspace& ws) {
    ws.eq.bandQText = ShortNumberText(ws.eq.bandCount / 3.444);
    return Val(ws.eq.bandQText);
}

void CalcEqPresetCurve(Workspace& ws, Host& host) {
    if (!IsLoaded(ws, "Chart8label", "EQ Suggestion not Loaded")) return;
    SetStatus(ws, host, "Calculating EQ Preset");
    CopyEqsEdgeRows(ws);
    // 31 bands give a Q of about 9; a layout without bands would give 0 and is lifted to 0.1.
    const double q = std::clamp(LayoutQ(ws), 0.1, 20000.0);
    SpectrumTable& t = ws.spectrum;
    WindowSmoothPass(t, kEQS, kEQS, kPreset, q, [&](int k) {
        t.Cell(k, kFrequency, kPreset) = t.Cell(k, kFrequency, kEQS);
        ws.run.progress = 99.9 * k / 1000;
    });
    host.Yield();
}

}  // namespace vorn
