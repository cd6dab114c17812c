#pragma once
// The Firium preset writer: the EQ Final as a preset of the 50-band plug-in, made from the template
// "VORNfirium.dub" in the program folder, with the listing "VORNfirium.txt" beside it.

#include <string>

namespace vorn {

struct Workspace;
class Host;

// "Save to 50 Band L+R Elemental Audio Systems Firium Plugin Preset". Without an EQ Final, or with a
// template that is missing, empty or not of 50 band records, raises the error and changes nothing.
// Otherwise selects the Firium 50 layout, recomputes the suggestion and the EQ Final and runs
// SaveFiriumPreset.
void FiriumSave111a_Click(Workspace& ws, Host& host);

// The writer: the Firium layout again, the preset curve and the default user EQ file, the Firium band
// gains (written into BandGainLeft/Right), the listing, then the patched template saved under the name
// chosen in the save dialog. `templateBytes` is the template as read from the program folder.
void SaveFiriumPreset(Workspace& ws, Host& host, std::string templateBytes);

}  // namespace vorn
