/*
 * Reads the amount through the range check, turns it into a factor for the EQ Final and the
 * graphic EQ, and keeps it between runs in the extra settings file. A loaded or edited amount
 * passes the same ReadAmountBox as the later uses.
 */
#include "eq/eq_amount.h"

#include <algorithm>

#include "charts/refresh_charts.h"
#include "core/extra_settings_file.h"
#include "core/host.h"
#include "core/number_text.h"
#include "core/program_log.h"
#include "core/range_box.h"
#include "core/workspace.h"

namespace vorn {
namespace {

constexpr const char* kAmountSetting = "EQAmount";

}  // namespace

double ReadAmountBox(Workspace& ws) {
    return ReadRangeBox(ws, kAmountRange);
}

double AmountFactor(Workspace& ws) {
    return ReadAmountBox(ws) / 100;
}

void ApplyAmountToBandGains(Workspace& ws, int bands) {
    const double amount = ReadAmountBox(ws);
    if (amount == 100) return;
    const double factor = amount / 100;
    // Bands count from 1, so index 0 is left alone. The gains change in place: at 50 a gain of 6
    // becomes 3, and a second call on the same gains would make it 1.5.
    for (int b = 1; b <= std::min(bands, EqState::kMaxBands); ++b) {
        ws.eq.bandGainLeft[static_cast<size_t>(b)] *= factor;
        ws.eq.bandGainRight[static_cast<size_t>(b)] *= factor;
    }
}

void LoadAmountSetting(Workspace& ws) {
    const ExtraSettings settings = ReadExtraSettings(ws.folders.program);
    const auto it = settings.find(kAmountSetting);
    // A kept amount outside the range (a hand-edited file) gives way to the default without a word.
    ws.ui.Value(kAmountBox) = kAmountRange.empty;
    ws.ui.Text(kAmountBox) = it != settings.end() && InRange(kAmountRange, it->second) ? it->second : "100";
    ReadAmountBox(ws);
}

void AmountBoxChanged(Workspace& ws, Host& host) {
    const double amount = ReadAmountBox(ws);
    std::string error;
    // A failed write is reported, yet the charts still follow the new amount.
    if (!WriteExtraSetting(ws.folders.program, kAmountSetting, PlainText(amount), &error))
        RaiseError(ws, error);
    RefreshCharts(ws, host);
    host.Yield();
}

}  // namespace vorn
