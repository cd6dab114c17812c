#include "eq/eq_amount.h"

#include <algorithm>
#include <optional>

#include "charts/refresh_charts.h"
#include "core/extra_settings_file.h"
#include "core/host.h"
#include "core/number_text.h"
#include "core/program_log.h"
#include "core/workspace.h"

namespace vorn {
namespace {

constexpr const char* kAmountSetting = "EQAmount";

}  // namespace

double ReadAmountBox(Workspace& ws) {
    std::string& text = ws.ui.Text(kAmountBox);
    if (text.empty()) text = "100";
    double& inForce = ws.ui.Value(kAmountBox);
    const std::optional<double> typed = StrictNumber(text);
    if (!typed) {
        RaiseError(
            ws, "Amount %: '" + text + "' is not a number; the amount stays " + PlainText(inForce) + " %.");
        text = PlainText(inForce);
        return inForce;
    }
    const double amount = std::clamp(*typed, kMinAmount, kMaxAmount);
    // What applies is shown: a limited value is written back.
    if (amount != *typed) text = ShortNumberText(amount);
    inForce = amount;
    return amount;
}

double AmountFactor(Workspace& ws) {
    return ReadAmountBox(ws) / 100;
}

void ApplyAmountToBandGains(Workspace& ws, int bands) {
    const double amount = ReadAmountBox(ws);
    if (amount == 100) return;
    const double factor = amount / 100;
    for (int b = 1; b <= std::min(bands, EqState::kMaxBands); ++b) {
        ws.eq.bandGainLeft[static_cast<size_t>(b)] *= factor;
        ws.eq.bandGainRight[static_cast<size_t>(b)] *= factor;
    }
}

void LoadAmountSetting(Workspace& ws) {
    const ExtraSettings settings = ReadExtraSettings(ws.folders.program);
    const auto it = settings.find(kAmountSetting);
    ws.ui.Text(kAmountBox) = it == settings.end() ? "100" : it->second;
    ReadAmountBox(ws);
}

void AmountBoxChanged(Workspace& ws, Host& host) {
    const double amount = ReadAmountBox(ws);
    std::string error;
    if (!WriteExtraSetting(ws.folders.program, kAmountSetting, PlainText(amount), &error))
        RaiseError(ws, error);
    RefreshCharts(ws, host);
    host.Yield();
}

}  // namespace vorn
