/*
 * Prepares the state that charts are drawn from and searches what they have drawn. A test fills
 * tables and labels through ChartFixture, runs a refresh or a command, and then filters the
 * canvas's list of drawing operations by kind, colour or text. Nothing here redraws a chart by
 * itself.
 */
#pragma once
// A fresh workspace with the frequency axis filled, and helpers to read a chart's display list.

#include <algorithm>
#include <string>
#include <vector>

#include "charts/refresh_charts.h"
#include "core/workspace.h"
#include "support/fake_host.h"

namespace vorn::testing {

struct ChartFixture {
    Workspace ws;
    FakeHost host;

    ChartFixture() { InitScales(ws, host); }

    Canvas& CanvasOf(const char* name) { return ws.ui.CanvasOf(name); }

    // Fills Left and Right of a spectrum column over rows 1..1000.
    void FillSpectrum(int column, double left, double right) {
        // Row 0 is left alone. Both channels are constant over the axis, so the drawn curve is
        // flat.
        for (int row = 1; row <= 1000; ++row) {
            ws.spectrum.SetNumber(row, kLeft, column, left);
            ws.spectrum.SetNumber(row, kRight, column, right);
        }
    }
    // Gives all signals the same value in one column, again from row 1.
    void FillSignals(int column, double value) {
        for (int row = 1; row <= 1000; ++row)
            for (int signal = 0; signal < SignalsTable::kSignals; ++signal)
                ws.signals.SetNumber(row, signal, column, value);
    }
    // Sets only the label by which commands recognise a loaded source. The values have to be
    // filled in separately.
    void LoadSource() { ws.ui.Text("Chart1Label") = "Source : mix.vrn"; }
    void LoadReference() { ws.ui.Text("Chart2Label") = "Reference : master.vrn"; }
};

// Returns copies in drawing order, which stay valid after a redraw. Colours must match exactly.
inline std::vector<DrawOp> OpsOf(const Canvas& canvas, DrawOp::Kind kind, Rgb color) {
    std::vector<DrawOp> out;
    for (const DrawOp& op : canvas.ops)
        if (op.kind == kind && op.color == color) out.push_back(op);
    return out;
}

inline std::vector<std::string> TextsOf(const Canvas& canvas) {
    std::vector<std::string> out;
    for (const DrawOp& op : canvas.ops)
        if (op.kind == DrawOp::Kind::kText) out.push_back(op.text);
    return out;
}

// Gives the first exact match, or nullptr. The pointer leads into the canvas's own list, so it
// must not be used after the chart is redrawn.
inline const DrawOp* FindText(const Canvas& canvas, const std::string& text) {
    for (const DrawOp& op : canvas.ops)
        if (op.kind == DrawOp::Kind::kText && op.text == text) return &op;
    return nullptr;
}

inline constexpr Rgb kBlack = MakeRgb(0, 0, 0);
inline constexpr Rgb kRed = MakeRgb(255, 0, 0);
inline constexpr Rgb kBlue = MakeRgb(0, 0, 255);
inline constexpr Rgb kGreen = MakeRgb(0, 255, 0);
inline constexpr Rgb kYellow = MakeRgb(255, 255, 0);
inline constexpr Rgb kWhite = MakeRgb(255, 255, 255);
inline constexpr Rgb kMagenta = MakeRgb(255, 0, 255);

}  // namespace vorn::testing
