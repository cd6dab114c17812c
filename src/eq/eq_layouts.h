#pragma once
// The thirteen fixed graphic EQ layouts: band centre frequencies, the label printed under each band and
// the title shown in `PluginBandsLabel`.

#include <string>
#include <vector>

namespace vorn {

struct Workspace;
class Host;

struct EqLayout {
    std::string title;
    std::vector<double> freq;         // band 1 first, Hz
    std::vector<std::string> labels;  // one per band
};

enum class FixedLayout {
    kStandard15,
    kStandard31,
    kKeys,
    kSamsung15,
    kAlesis24,
    kSonicFoundry10,
    kSonicFoundry20,
    kFirium50,
    kBottomEnd55,
    kLowMids49,
    kHighMids41,
    kHighs41,
    kFull100,
};

// A fixed layout with its frequencies, labels and title.
EqLayout MakeFixedLayout(FixedLayout layout);

// The layout button of each fixed layout (`PluginBand32eq` ...) and its short name for the command line
// ("standard31" ...).
struct FixedLayoutButton {
    FixedLayout layout;
    const char* button;
    const char* caption;
    const char* shortName;
};
const std::vector<FixedLayoutButton>& FixedLayoutButtons();

// Makes `layout` the current layout and saves it as the default user EQ file. Refused with "No Final EQ
// Loaded, can't calculate preset" (layout unchanged) while no EQ Final exists.
void SelectEqLayout(Workspace& ws, Host& host, FixedLayout layout);

// Copies a layout into BandCount, BandFreq, BandLabel and the title; entries above its band count stay.
void SetCurrentLayout(Workspace& ws, const EqLayout& layout);

}  // namespace vorn
