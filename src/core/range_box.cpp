/*
 * Checks typed text against a box's range and keeps the last accepted number in the control's
 * value, apart from its text, so a refused entry can be undone.
 */
#include "core/range_box.h"

#include <optional>

#include "core/number_text.h"
#include "core/program_log.h"
#include "core/workspace.h"

namespace vorn {

bool InRange(const RangeBox& box, const std::string& text) {
    const std::optional<double> value = StrictNumber(text);
    return value && *value >= box.low && *value <= box.high;
}

double ReadRangeBox(Workspace& ws, const RangeBox& box) {
    std::string& text = ws.ui.Text(box.control);
    // Asked before Value() is called, since that call may itself add the entry.
    const bool known = ws.ui.Values().count(box.control) > 0;
    double& inForce = ws.ui.Value(box.control);
    if (!known) inForce = box.empty;
    if (text.empty()) {
        inForce = box.empty;
    } else if (const std::optional<double> typed = StrictNumber(text)) {
        // Both ends count: with 0 to 100, "100" is taken and "100.5" is refused.
        if (*typed >= box.low && *typed <= box.high) {
            inForce = *typed;
        } else {
            RaiseError(ws, std::string(box.label) + ": '" + text + "' is outside " + PlainText(box.low) +
                               " to " + PlainText(box.high) + "; " + box.what + " stays " +
                               PlainText(inForce) + " %.");
        }
    } else {
        RaiseError(ws, std::string(box.label) + ": '" + text + "' is not a number; " + box.what + " stays " +
                           PlainText(inForce) + " %.");
    }
    // Rewrites the box in every case, so it comes after the refusals, which quote the typed text.
    text = PlainText(inForce);
    return inForce;
}

}  // namespace vorn
