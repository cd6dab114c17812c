#pragma once
// A workspace with the analysis axis filled and a source and a reference put straight into the tables,
// as a load would leave them, for testing the equalization without analyzer files.

#include <functional>

#include "charts/refresh_charts.h"
#include "core/workspace.h"
#include "support/fake_host.h"

namespace vorn::testing {

using Levels = std::function<double(int row, int channel)>;

inline void FillAxis(Workspace& ws, Host& host) {
    InitScales(ws, host);
}

// Source and Ref levels of rows 1..1000 with their captions; the frequency texts come from the axis.
inline void PutComparison(Workspace& ws, const Levels& source, const Levels& reference) {
    for (int row = 1; row <= 1000; ++row) {
        for (int channel : {kLeft, kRight}) {
            ws.spectrum.SetNumber(row, channel, kSource, source(row, channel));
            ws.spectrum.SetNumber(row, channel, kRef, reference(row, channel));
        }
    }
    ws.ui.Text("Chart1Label") = "Source : s.vrn";
    ws.ui.Text("Chart2Label") = "Reference : r.vrn";
}

// A spectrum with some shape: a slope, a ripple and a channel difference.
inline double Shaped(int row, int channel, double offset) {
    return offset - 30 + row * 0.013 + 4 * ((row * 7919) % 13) / 13.0 + (channel == kRight ? 0.37 : 0);
}

}  // namespace vorn::testing
