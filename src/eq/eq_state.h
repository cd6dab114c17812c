#pragma once
// State of the equalization that is neither a table nor a window control. Part of the Workspace.
//
// The current graphic EQ layout: band k (1..BandCount) is entry k of BandFreq and BandLabel; the layout
// title is the caption of `PluginBandsLabel`. Entries above BandCount keep whatever they held and are
// never read.

#include <array>
#include <string>

namespace vorn {

struct EqState {
    static constexpr int kMaxBands = 101;  // the arrays hold indexes 0..101

    int bandCount = 31;                                  // BandCount
    std::array<double, kMaxBands + 1> bandFreq{};        // BandFreq, Hz
    std::array<std::string, kMaxBands + 1> bandLabel{};  // BandLabel
    std::array<double, kMaxBands + 1> bandGainLeft{};    // BandGainLeft, dB, unrounded
    std::array<double, kMaxBands + 1> bandGainRight{};   // BandGainRight, dB, unrounded
    std::string bandQText;                               // BandQText: BandCount / 3.444 as short number text

    // The band layout (count, frequencies, labels) the charts were last drawn with, so that a window can
    // tell when a command changed the layout without drawing it.
    std::string drawnLayout;

    double meanDeviation =
        0;  // MeanDeviation: mean of the EQ suggestion, rewritten by every computation of it
};

}  // namespace vorn
