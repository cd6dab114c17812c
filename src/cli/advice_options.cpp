/*
 * Checks the text of the advice options and types it into the boxes the window uses.
 * TakeMatchOption comes first: it refuses bad values and keeps accepted ones as text in
 * AdviceOptions. ApplyAdviceOptions then fills the boxes, with defaults where it has them, and
 * calls the readers that go with them. It does not check the values again.
 */
#include "cli/advice_options.h"

#include "core/number_text.h"
#include "core/workspace.h"
#include "dynamics/dynamics_choice.h"
#include "dynamics/loudness_advice.h"
#include "eq/eq_amount.h"
#include "eq/match_eq_choice.h"

namespace vorn {

void ApplyAdviceOptions(const AdviceOptions& options, Workspace& ws) {
    if (options.qFinal) ws.ui.Text("QFinal") = *options.qFinal;
    // The window's kept amount is not the command line's: a script gets 100 unless it asks.
    ws.ui.Text(kAmountBox) = options.amount.value_or("100");
    // The box has to hold its text before this call; the width and the dynamics amount below
    // follow the same order.
    ReadAmountBox(ws);
    if (options.ceiling) {
        ws.ui.Text("txtCeiling") = *options.ceiling;
        CeilingChanged(ws);
    }
    ws.ui.Text(kEqChoiceBox) = options.eq.value_or("match");
    ws.ui.Text(kWidthBox) = options.width.value_or("100");
    ReadWidthBox(ws);
    // Dereferenced without a test, so the text must have passed TakeMatchOption, which stores it
    // only when it parses to 0 to 30 dB.
    if (options.maxLimiting) ws.eq.match.maxLimitingDb = *StrictNumber(*options.maxLimiting);
    ws.ui.Text(kDynamicsAmountBox) = options.dynamicsAmount.value_or("100");
    ReadDynamicsAmount(ws);
    // On by default with the Match EQ; `--eq final` renders exactly as before the compressors came, unless
    // they are asked for.
    const std::string dynamics =
        options.dynamics.value_or(options.eq.value_or("match") == "final" ? "off" : "on");
    // With no options this is 1; with `--eq final` alone it is 0; `--eq final --dynamics on` gives
    // 1 again.
    ws.ui.Value(kDynamicsToggle) = dynamics == "on" ? 1 : 0;
    // Tells an explicit `--dynamics` from the default: under the Match EQ, `--dynamics on` and no
    // option both set the toggle to 1, but the first alone sets this to 1.
    ws.ui.Value(kDynamicsChosen) = options.dynamics ? 1 : 0;
}

std::string AmountComplaint(const std::string& value) {
    if (InRange(kAmountRange, value)) return "";
    return "--amount needs a percentage from " + PlainText(kAmountRange.low) + " to " +
           PlainText(kAmountRange.high) + ", not '" + value + "'";
}

bool IsRenderOnlyOption(const std::string& name) {
    return name == "--max-limiting" || name == "--dynamics";
}

std::optional<std::string> TakeMatchOption(const std::string& name, const std::string& value,
                                           AdviceOptions& options) {
    if (name == "--eq") {
        if (value != "match" && value != "final") return "--eq is match or final, not '" + value + "'";
        options.eq = value;
    } else if (name == "--width") {
        const std::optional<double> width = StrictNumber(value);
        if (!width || *width < 0 || *width > 200)
            return "--width needs a percentage from 0 to 200, not '" + value + "'";
        // The typed text is kept, not the parsed number, because the box is filled with text.
        options.width = value;
    } else if (name == "--max-limiting") {
        const std::optional<double> db = StrictNumber(value);
        if (!db || *db < 0 || *db > 30) return "--max-limiting needs dB from 0 to 30, not '" + value + "'";
        options.maxLimiting = value;
    } else if (name == "--dynamics") {
        if (value != "on" && value != "off") return "--dynamics is on or off, not '" + value + "'";
        options.dynamics = value;
    } else if (name == "--dynamics-amount") {
        const std::optional<double> amount = StrictNumber(value);
        if (!amount || *amount < 0 || *amount > 100)
            return "--dynamics-amount needs a percentage from 0 to 100, not '" + value + "'";
        options.dynamicsAmount = value;
    } else {
        return std::nullopt;
    }
    return "";
}

}  // namespace vorn
