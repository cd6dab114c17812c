// Start captions and commands of the exports.

#include "core/command_map.h"
#include "core/control_defaults.h"
#include "core/host.h"
#include "core/program_log.h"
#include "core/workspace.h"
#include "exports/firium_preset.h"
#include "exports/mastering_document.h"
#include "exports/mastering_report.h"

namespace vorn {

namespace {

// "Print Current Screen": the whole window as one landscape page.
void mnuprintform_Click(Workspace& ws, Host& host) {
    // Filled by the host when printing fails and appended to the message, so the user sees the
    // cause.
    std::string error;
    if (!host.PrintWindowImage(&error)) RaiseError(ws, "The screen was not printed. " + error);
    host.Yield();
}

}  // namespace

// Captions for the two controls whose clicks are registered below; the names must stay in step
// with those keys.
void InitExportsControls(Workspace& ws) {
    ws.ui.Text("SaveToTextDOc111ad") = "Print Mastering Document";
    ws.ui.Text("FiriumSave111a") = "Save to 50 Band L+R Elemental Audio Systems Firium Plugin Preset";
}

// Keys take two forms: "Print|" and a caption for the menu commands, and a control's name followed
// by "_Click" for the buttons.
void RegisterExportsCommands(CommandMap& map) {
    map.Add("Print|Print Mastering Document", mnuPrintEqtrpr1_Click);
    map.Add("Print|Print Current Screen", mnuprintform_Click);
    map.Add("Print|Save Report as PDF", SaveReportAsPdf_Click);
    map.Add("SaveToTextDOc111ad_Click", SaveToTextDOc111ad_Click);
    map.Add("FiriumSave111a_Click", FiriumSave111a_Click);
}

}  // namespace vorn
