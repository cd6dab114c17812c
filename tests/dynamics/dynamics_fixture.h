#pragma once
// A fresh workspace with the frequency axis filled, and helpers to fill table columns directly.

#include <functional>

#include "charts/refresh_charts.h"
#include "core/workspace.h"
#include "support/fake_host.h"

namespace vorn::testing {

struct DynamicsFixture {
    Workspace ws;
    FakeHost host;

    DynamicsFixture() {
        InitScales(ws, host);
        ws.ui.Text("Multiband1") = "120";
        ws.ui.Text("Multiband2") = "2000";
        ws.ui.Text("Multiband3") = "10000";
    }

    // Sets `column` of the Left and Right records of rows first..last to value(row).
    void FillSpectrum(int column, int first, int last, const std::function<double(int)>& value) {
        for (int r = first; r <= last; ++r) {
            ws.spectrum.SetNumber(r, kLeft, column, value(r));
            ws.spectrum.SetNumber(r, kRight, column, value(r));
        }
    }
    void FillSpectrum(int column, int first, int last, double value) {
        FillSpectrum(column, first, last, [value](int) { return value; });
    }

    // Sets the RMS Left and Right records (and the BB records when `bbToo`) of `column` of rows 1..1000.
    void FillSignals(int column, const std::function<double(int)>& value, bool bbToo = true) {
        for (int r = 1; r <= 1000; ++r)
            for (int record : {kRmsLeft, kRmsRight, kBbLeft, kBbRight})
                if (bbToo || record == kRmsLeft || record == kRmsRight)
                    ws.signals.SetNumber(r, record, column, value(r));
    }
};

}  // namespace vorn::testing
