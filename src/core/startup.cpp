/*
 * Brings the workspace from its built-in defaults to a drawn window state: defaults first, then
 * saved settings over them, then folders, listing, spectrum and user EQ, and the charts after
 * those.
 */
#include "core/startup.h"

#include "analysis/import_conversion.h"
#include "charts/refresh_charts.h"
#include "core/number_text.h"
#include "core/options.h"
#include "core/startup_steps.h"
#include "core/workspace.h"
#include "dynamics/dynamics_choice.h"
#include "eq/eq_amount.h"
#include "eq/match_eq_choice.h"

namespace vorn {

void StartUp(Workspace& ws, Host& host) {
    ws.ui.Text("QFinal") = ShortNumberText(31 / 3.4444);
    ws.settings.listingMode = "NONE";
    ws.run.lastLoggedError = ws.run.errorMessage;
    // Set before LoadSettings, which leaves the toggles alone when the settings file is missing or
    // cut short; the third toggle and base step 3 then stay in force.
    for (const char* toggle : {"ChunksFast1", "ChunksFast2", "ChunksFast4"}) ws.ui.Value(toggle) = 0;
    ws.ui.Value("ChunksFast3") = 1;
    ws.settings.chunkBaseStep = 3;
    ws.ui.Text("VORNsettingsloaded") = "Loaded.";
    LoadSettings(ws, host);
    LoadConversionToggle(ws);
    LoadAmountSetting(ws);
    LoadMatchSettings(ws);
    LoadDynamicsSettings(ws);
    InitScales(ws, host);
    ws.settings.chunkLength = 8000;
    SetUpDatabaseFolders(ws, host);
    // LoadSettings returns before setting the program directory when its file is unreadable or
    // empty; this fills it in.
    if (ws.ui.Text("Drive3").empty()) ProgramDirectoryToProgramFolder(ws);
    RefreshProgramDirectoryLists(ws);
    SetUpListing(ws, host);
    PrepareSpectrumAtStartUp(ws, host);
    SetUpUserEq(ws, host);
    RefreshCharts(ws, host);
    UpdateLoadButtons(ws, host);
    ws.ui.CanvasOf("PicSig").visible = true;
    ResetImportCounters(ws, host);
}

}  // namespace vorn
