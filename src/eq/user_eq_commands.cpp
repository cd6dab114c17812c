/*
 * Runs the user EQ commands: each gathers its input through a file dialog or input boxes, changes
 * the band layout in `ws.eq` and hands over to the file functions or to RefreshCharts. Cancelled
 * or refused input mostly ends a command early, before its save or refresh. SetUpUserEq is the
 * start-up counterpart and asks nothing.
 */
#include "eq/user_eq_commands.h"

#include <cmath>

#include "charts/refresh_charts.h"
#include "core/host.h"
#include "core/number_text.h"
#include "core/program_log.h"
#include "core/startup_steps.h"
#include "core/workspace.h"
#include "eq/file_choice.h"
#include "eq/plugin_preset.h"
#include "eq/user_eq_file.h"

namespace vorn {
namespace {

constexpr int kInputX = 500;
constexpr int kInputY = 500;

std::string Ask(Host& host, const std::string& prompt, const std::string& defaultAnswer) {
    return host.AskInput(prompt, defaultAnswer, kInputX, kInputY);
}

}  // namespace

void ComLoadUserEQ_Click(Workspace& ws, Host& host) {
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::kOpen;
    request.title = "Load User EQ";
    request.startFolder = ws.folders.program;
    request.filter = "VORN User EQ Preset (*.vue)|*.vue|";
    request.mustExist = true;
    const std::optional<std::string> path = ChooseFile(ws, host, request);
    // A failed read has already raised its own error, so both cases leave without a refresh.
    if (!path || !ReadUserEqFile(ws, host, *path)) return;
    SetStatus(ws, host, "Loaded User EQ into memory   " + *path);
    RefreshCharts(ws, host);
}

void ComCreateUserEQ_Click(Workspace& ws, Host& host) {
    SetStatus(ws, host, "Create User EQ");
    const double count = Val(Ask(host, "Specify the number of EQ bands :", "31"));
    // An answer outside the limits, such as a cancelled box, keeps the current band count and the
    // questions go on with it.
    if (count > 0 && count < 100) ws.eq.bandCount = static_cast<int>(RoundHalfEven(count));
    for (int k = 1; k <= ws.eq.bandCount && k <= EqState::kMaxBands; ++k) {
        const double hz = Val(Ask(host, "Band " + SignedPlainText(k) + " Frequency :", ""));
        if (hz > 4 && hz < 20001) ws.eq.bandFreq[static_cast<size_t>(k)] = hz;
        if (hz < 5 || hz > 20000) {
            RaiseError(ws, "Creation of user EQ cancelled or failed input requirements. ");
            return;
        }
    }
    // The preset's Q follows from the band count; the answer is asked for but not used.
    Ask(host, "Pecify EQ Preset Q-factor :", "31");
    SaveUserEq(ws, host);
}

// The default file must be read before ApplyBandLayout writes the layout back to it. Without an EQ
// Final that write is refused with an error, but the charts are still refreshed.
void ComUserPluginEQ_Click(Workspace& ws, Host& host) {
    LoadDefaultEq(ws, host);
    host.Yield();
    ApplyBandLayout(ws, host);
    host.Yield();
    RefreshCharts(ws, host);
    host.Yield();
}

void ComPlugEditEQ_Click(Workspace& ws, Host& host) {
    const std::string count = SignedPlainText(ws.eq.bandCount);
    const double answer = Val(Ask(host, "Specify the EQ band to change (1 to " + count + ")  :", "31"));
    if (answer < 1 || answer > ws.eq.bandCount) {
        RaiseError(ws, "EQ Band entered is to high.  Maximum is " + count + " eq bands.");
        return;
    }
    // Rounding cannot leave 1..bandCount because the answer was checked against whole limits; 2.5
    // becomes band 2.
    const auto band = static_cast<size_t>(RoundHalfEven(answer));
    const std::string text = Ask(host, "SPecify Frequency for band " + SignedPlainText(answer) + "  :",
                                 PlainText(ws.eq.bandFreq[band]));
    // An empty answer is a cancelled box: the band keeps its frequency.
    if (text.empty()) return;
    const double hz = Val(text);
    if (hz < 5 || hz > 20000) RaiseError(ws, "Frequency entered is to high.  Maximum is 20000.");
    ws.eq.bandFreq[band] = hz;
    // The label is the text as typed, not a number formatted again.
    ws.eq.bandLabel[band] = text;
    RefreshCharts(ws, host);
    host.Yield();
    const std::string save = Ask(host, "Save EQ Preset ?", "No");
    // Just these three spellings save; any other answer, the offered "No" included, keeps the
    // change in memory.
    if (save == "yes" || save == "Yes" || save == "YES") SaveUserEq(ws, host);
}

// Loads only when the default file exists or was just installed; otherwise the install step has
// raised the error.
void SetUpUserEq(Workspace& ws, Host& host) {
    if (InstallDefaultUserEq(ws)) LoadDefaultEq(ws, host);
}

}  // namespace vorn
