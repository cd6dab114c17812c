#include "cli/advice_options.h"

#include "core/workspace.h"
#include "dynamics/loudness_advice.h"
#include "eq/eq_amount.h"

namespace vorn {

void ApplyAdviceOptions(const AdviceOptions& options, Workspace& ws) {
    if (options.qFinal) ws.ui.Text("QFinal") = *options.qFinal;
    // The window's kept amount is not the command line's: a script gets 100 unless it asks.
    ws.ui.Text(kAmountBox) = options.amount.value_or("100");
    ReadAmountBox(ws);
    if (options.ceiling) {
        ws.ui.Text("txtCeiling") = *options.ceiling;
        CeilingChanged(ws);
    }
}

}  // namespace vorn
