/*
 * Makes a Firium preset by patching band gains into the bytes of a template. The click handler
 * makes sure of the EQ Final and the template, recalculates the EQ for the Firium layout and
 * passes the bytes on to SaveFiriumPreset. That function calculates the gains, writes them to a
 * listing, patches them into the bytes and asks where to save. The band arrays in ws.eq are the
 * state these steps share, so their order matters.
 */
#include "exports/firium_preset.h"

#include <string>

#include "core/host.h"
#include "core/program_log.h"
#include "core/text_file.h"
#include "core/workspace.h"
#include "database/file_choice.h"
#include "eq/eq_amount.h"
#include "eq/eq_final.h"
#include "eq/eq_layouts.h"
#include "eq/eq_suggestion.h"
#include "eq/plugin_preset.h"
#include "eq/user_eq_file.h"
#include "exports/firium_gains.h"
#include "exports/firium_template.h"

namespace vorn {
namespace {

constexpr const char* kNoFinalEq = "No Final EQ Loaded, can't calculate preset";
constexpr const char* kFiriumTitle = "Firium Plugin 50 Band Graphic Equalizer";

void LoadFiriumLayout(Workspace& ws) {
    SetCurrentLayout(ws, MakeFixedLayout(FixedLayout::kFirium50));
    ws.ui.Text("PluginBandsLabel") = kFiriumTitle;
}

void CalcFiriumBandGains(Workspace& ws, Host& host) {
    FiriumGains freqs{}, left{}, right{};
    // The arrays in ws.eq count bands from 1 and FiriumGains from 0, hence the shift by one here
    // and in the copies back.
    for (int b = 1; b <= kFiriumBands; ++b) freqs[b - 1] = ws.eq.bandFreq[b];
    CalcFiriumGains(ws.spectrum, freqs, left, right);
    for (int b = 1; b <= kFiriumBands; ++b) {
        ws.eq.bandGainLeft[b] = left[b - 1];
        ws.eq.bandGainRight[b] = right[b - 1];
        SetProgress(ws, host, b, kFiriumBands);
    }
    // Runs after the loop, once all the fresh gains are stored; applying the amount earlier would
    // let the loop overwrite the result.
    ApplyAmountToBandGains(ws, kFiriumBands);
}

// Writes three numbers per band: frequency, left gain and right gain. The amount is already in
// these gains.
bool WriteFiriumListing(Workspace& ws) {
    TextFileWriter writer;
    for (int b = 1; b <= kFiriumBands; ++b) {
        writer.WriteNumber(ws.eq.bandFreq[b]);
        writer.WriteNumber(ws.eq.bandGainLeft[b]);
        writer.WriteNumber(ws.eq.bandGainRight[b]);
    }
    const std::string path = ws.folders.program + "VORNfirium.txt";
    ws.currentPath = path;
    std::string error;
    if (WriteFileAtomically(path, writer.Content(), &error)) return true;
    RaiseError(ws, path + "  File could not be written. " + error);
    return false;
}

FileDialogRequest FiriumSaveDialog(Workspace& ws) {
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::kSave;
    request.title = "Save Firium Plugin Preset";
    const std::string& database = ws.ui.Text("Dir2");
    request.startFolder = database.empty() ? ws.folders.sources : database;
    request.fileName = "Firium1";
    request.filter = "Firium Plugin Preset (*.frm)|*.frm|";
    request.mustExist = false;  // a save dialog must accept a new name
    return request;
}

}  // namespace

void SaveFiriumPreset(Workspace& ws, Host& host, std::string templateBytes) {
    LoadFiriumLayout(ws);
    CalcPluginPreset(ws, host);
    SaveCurrentEqLayout(ws, host);
    SetStatus(ws, host, "Saving Firium Settings.");
    CalcFiriumBandGains(ws, host);
    // A failed listing ends the save before the dialog opens; the error has been raised by then.
    if (!WriteFiriumListing(ws)) return;

    FiriumGains left{}, right{};
    // Copied from ws.eq rather than from the first calculation, so the preset carries the gains
    // with the amount applied.
    for (int b = 1; b <= kFiriumBands; ++b) {
        left[b - 1] = ws.eq.bandGainLeft[b];
        right[b - 1] = ws.eq.bandGainRight[b];
    }
    // Changes only this function's own copy of the bytes; the preset reaches the disk after a path
    // is chosen.
    PatchFiriumTemplate(templateBytes, left, right);

    const auto path = ChooseSaveFile(ws, host, FiriumSaveDialog(ws), "Firium Preset");
    if (path) {
        ws.currentPath = *path;
        std::string error;
        if (WriteFileAtomically(*path, templateBytes, &error))
            SetStatus(ws, host, "Firium Preset saved: " + *path);
        else
            RaiseError(ws, *path + "  File could not be written. " + error);
    }
    host.Yield();
}

void FiriumSave111a_Click(Workspace& ws, Host& host) {
    if (!IsLoaded(ws, "Chart7label", "EQ Final not Loaded")) {
        RaiseError(ws, kNoFinalEq);
        return;
    }
    // The template is installed and read before the canvas is cleared and the EQ recalculated, so
    // a failure here leaves both as they were.
    if (!InstallFiriumTemplate(ws)) return;
    auto templateBytes = ReadFiriumTemplate(ws, host);
    if (!templateBytes) return;
    ws.ui.CanvasOf("PicBD").Clear();
    SelectEqLayout(ws, host, FixedLayout::kFirium50);
    // The suggestion is recalculated for the layout just selected, and the EQ Final after it;
    // SaveFiriumPreset then averages the EQ Final columns of the table.
    RecalcEqSuggestion(ws, host);
    CalcEqFinal(ws, host);
    SaveFiriumPreset(ws, host, std::move(*templateBytes));
    host.Yield();
}

}  // namespace vorn
