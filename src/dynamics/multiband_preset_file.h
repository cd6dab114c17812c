#pragma once
// Multiband preset files (".vmp"): the three crossovers and the Q factor of the Multiband tab.
//
//   VORN MULTIBAND PRESET V1.0
//    120          crossover 1 (Multiband1), short number text
//    2000         crossover 2 (Multiband2)
//    10000        crossover 3 (Multiband3)
//    20000        Q factor (Qmulti)
//   END!

#include <array>
#include <optional>
#include <string>

namespace vorn {

struct Workspace;
class Host;

inline constexpr const char* kMultibandPresetMagic = "VORN MULTIBAND PRESET V1.0";
inline constexpr const char* kDefaultMultibandPresetName = "UserMultibandPreset.vmp";

// The six lines of the file for the current box texts, each ended by CR LF. A box that is not wholly a
// number is written as its leading-number value.
std::string MultibandPresetText(Workspace& ws);

// "Save": writes the chosen file, then the default preset in the program folder. Each file is replaced
// whole or not at all; a write failure raises an error and ends the command.
void ComSaveMultiband_Click(Workspace& ws, Host& host);

// "Load": reads a chosen preset into Multiband1..3 and Qmulti, then refreshes the charts. An empty or
// truncated file (fewer than five lines) and a wrong first line are refused and change nothing.
void ComLoadMulti1_Click(Workspace& ws, Host& host);

}  // namespace vorn
