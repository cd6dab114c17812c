/*
 * Connects the option toggles to the settings and captions that depend on them. Clicks arrive
 * through the handlers that RegisterOptionsCommands puts in the command map, while
 * SetToggleLikeClick writes a value itself and then runs the matching handler. An accuracy click
 * leaves its mode in ws.settings.listingMode, which AccuracyTimerCheck reads on a later tick.
 */
#include "core/options.h"

#include <array>

#include "core/command_map.h"
#include "core/number_text.h"
#include "core/program_log.h"
#include "core/workspace.h"

namespace vorn {
namespace {

constexpr std::array<int, 4> kBaseSteps = {100, 10, 3, 1};

std::string AccuracyToggle(int index) {
    return "ChunksFast" + std::to_string(index);
}

// A pair of option toggles where checking one unchecks the other. With `mirrorOff` set, unchecking one
// checks the other, so exactly one stays checked.
void PairedToggleClicked(Workspace& ws, const std::string& toggle, const std::string& partner,
                         bool mirrorOff) {
    if (ws.ui.Checked(toggle))
        ws.ui.Value(partner) = 0;
    else if (mirrorOff)
        ws.ui.Value(partner) = 1;
}

void RunToggleHandler(Workspace& ws, const std::string& toggle) {
    for (int index = 1; index <= 4; ++index)
        if (toggle == AccuracyToggle(index)) return AccuracyToggleClicked(ws, index);
    if (toggle == "EQDSPpref" || toggle == "EQFinalRef") return UpdateScaleOptionCaption(ws, toggle);
}

}  // namespace

void AccuracyToggleClicked(Workspace& ws, int index) {
    if (index < 1 || index > 4) return;
    // The clicked toggle's own value is not touched: a click that switched it off leaves all four
    // off until AccuracyTimerCheck reads this mode and checks it again.
    ws.settings.listingMode = "CH" + std::to_string(index);
    for (int other = 1; other <= 4; ++other)
        if (other != index) ws.ui.Value(AccuracyToggle(other)) = 0;
    // Toggle 3 reads entry 2 and gets a step of 3; the range check above keeps the index inside
    // the table.
    ws.settings.chunkBaseStep = kBaseSteps[static_cast<size_t>(index - 1)];
}

void SetToggleLikeClick(Workspace& ws, const std::string& toggle, double value) {
    // Any nonzero value counts as checked, so 5 becomes 1 before the comparison and does not rerun
    // the handler of a toggle already on.
    const double newValue = value != 0 ? 1 : 0;
    if (ws.ui.Value(toggle) == newValue) return;
    ws.ui.Value(toggle) = newValue;
    RunToggleHandler(ws, toggle);
}

void UpdateScaleOptionCaption(Workspace& ws, const std::string& toggle) {
    const bool on = ws.ui.Checked(toggle);
    if (toggle == "EQDSPpref")
        ws.ui.Text(toggle) = on ? "Scale Max 100 dB (Recommended)" : "Scale Full Spectrum";
    if (toggle == "EQFinalRef") ws.ui.Text(toggle) = on ? "Reference dB (Default)" : "Free dB";
}

void AccuracyTimerCheck(Workspace& ws, Host&) {
    const std::string mode = ws.settings.listingMode;
    if (mode != "CH1" && mode != "CH2" && mode != "CH3" && mode != "CH4") return;
    // With one of the first three checked the mode is kept, so a tick that later finds them off
    // can still act on it. ChunksFast4 needs no test: if it is already on, the write below leaves
    // it at 1.
    if (ws.ui.Checked("ChunksFast1") || ws.ui.Checked("ChunksFast2") || ws.ui.Checked("ChunksFast3")) return;
    const int index = mode[2] - '0';
    ws.ui.Value(AccuracyToggle(index)) = 1;
    if (index == 1)
        RaiseError(
            ws,
            "(Fast But inaccurate Analyzing = ON!)   Please use 'Best and Slowest' or 'Good and Slow' as "
            "default.");
    if (index == 2)
        RaiseError(
            ws, "(Average Analyzing = ON!)   Please use 'Best and Slowest' or 'Good and Slow' as default.");
    // Ends the request; otherwise the next tick could check the toggle and raise the message
    // again.
    ws.settings.listingMode = "NONE";
}

void RegisterOptionsCommands(CommandMap& map) {
    for (int index = 1; index <= 4; ++index)
        map.Add(AccuracyToggle(index) + "_Click",
                [index](Workspace& ws, Host&) { AccuracyToggleClicked(ws, index); });
    map.Add("AutoSlider_Click",
            [](Workspace& ws, Host&) { PairedToggleClicked(ws, "AutoSlider", "Autoslider1", true); });
    map.Add("Autoslider1_Click",
            [](Workspace& ws, Host&) { PairedToggleClicked(ws, "Autoslider1", "AutoSlider", true); });
    // Unlike the slider pair, these two pass false: unchecking one leaves the other alone, so both
    // can be off.
    map.Add("AutoDiviation_Click",
            [](Workspace& ws, Host&) { PairedToggleClicked(ws, "AutoDiviation", "AutoDiviation1", false); });
    map.Add("AutoDiviation1_Click",
            [](Workspace& ws, Host&) { PairedToggleClicked(ws, "AutoDiviation1", "AutoDiviation", false); });
    map.Add("EQDSPpref_Click", [](Workspace& ws, Host&) { UpdateScaleOptionCaption(ws, "EQDSPpref"); });
    map.Add("EQFinalRef_Click", [](Workspace& ws, Host&) { UpdateScaleOptionCaption(ws, "EQFinalRef"); });
    map.Add("Slider2_Click",
            [](Workspace& ws, Host&) { ws.ui.Text("AVEChunkdivider") = PlainText(ws.ui.Value("Slider2")); });
    RegisterProgramDirectoryCommands(map);
}

}  // namespace vorn
