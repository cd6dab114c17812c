#pragma once
// State of the charts that is neither a table nor a window control. Part of the Workspace.
//
// The scales are in dB and are kept between refreshes: the pointer readouts and the snapshots read what the
// last drawing left.

#include <array>

namespace vorn {

struct ChartsState {
    double spectrumScale = 0;       // SpectrumScale: PicDSP depth, 0 dB at the top, -scale at the bottom
    double eqSuggScale = 0;         // EqSuggScale: PicEQ half range
    double eqSuggDisplayScale = 0;  // EqSuggDisplayScale: PicEQ1 half range
    double eqFinalScale = 0;        // EqFinalScale: PicEQ2 half range of its labels and readout
    double eqPresetRealScale = 0;   // EqPresetRealScale: PicEQ1 half range while the preset response shows
    double multibandScale = 0;      // MultibandScale: PicEQ3 half range
    double graphicEqScale = 0;      // GraphicEqScale: PicBD half range (the graphic EQ chart sets it too)
    double signalsScale = 0;        // SignalsScale: PicSig depth, a whole multiple of 10

    // TickStep: the dB step shared by the tick scales of the EQ and multiband charts; 0 until one is chosen.
    double tickStep = 0;

    // Frequency grid state, reset at the start of every refresh.
    std::array<bool, 11> gridLabelDone{};  // GridLabelDone: one flag per grid label ("10" .. "15k")
    std::array<bool, 3> crossoverDrawn{};  // the three band frame flags of the multiband chart
    std::array<double, 2> crossoverX{};    // CrossoverX: where crossovers 1 and 2 were drawn
};

}  // namespace vorn
