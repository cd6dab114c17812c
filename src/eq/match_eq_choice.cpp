/*
 * Connects the boxes and the settings file to ComputeMatchEq and decides whether its curves or the
 * EQ Final are handed on. LoadMatchSettings fills ws.eq.match and the two boxes; the other
 * functions read them afresh on each call, so no computed curve is cached here. An empty MatchEq
 * becomes nullopt on the way out, which AdviceEqCurves takes as the signal to use the EQ Final.
 */
#include "eq/match_eq_choice.h"

#include <algorithm>
#include <cmath>

#include "charts/refresh_charts.h"
#include "core/extra_settings_file.h"
#include "core/host.h"
#include "core/number_text.h"
#include "core/program_log.h"
#include "core/range_box.h"
#include "core/workspace.h"
#include "eq/eq_amount.h"

namespace vorn {
namespace {

constexpr const char* kSmoothingSetting = "MatchSmoothing";
constexpr const char* kLimitSetting = "MatchLimit";
constexpr const char* kMaxLimitingSetting = "MaxLimiting";

MatchEqSettings SettingsOf(Workspace& ws, double amount) {
    MatchEqSettings settings;
    settings.smoothingOctaves = ws.eq.match.smoothingOctaves;
    settings.limitDb = ws.eq.match.limitDb;
    // ReadWidthBox may correct the box, so this needs a workspace it can change; MatchEqAsShown
    // builds its settings without it.
    settings.widthPercent = ReadWidthBox(ws);
    settings.amount = amount;
    return settings;
}

// A number setting within `low` .. `high`; `fallback` when missing or out of range.
double NumberSetting(const ExtraSettings& settings, const char* key, double low, double high,
                     double fallback) {
    const auto it = settings.find(key);
    if (it == settings.end()) return fallback;
    const std::optional<double> value = StrictNumber(it->second);
    // Both ends are allowed. A value outside is not pulled to the nearest end: a limit of 30 in a
    // range of 1 to 24 gives the fallback, 12.
    return value && *value >= low && *value <= high ? *value : fallback;
}

}  // namespace

const std::vector<std::string>& EqChoiceNames() {
    static const std::vector<std::string> names = {"match", "final"};
    return names;
}

std::optional<double> SmoothingNamed(const std::string& text) {
    if (text.rfind("1/", 0) == 0) {
        const std::optional<double> n = StrictNumber(text.substr(2));
        // Only whole divisors pass: "1/6" gives 0.1667, while "1/4.5" is refused here and never
        // reaches the plain number below.
        if (n && *n >= 3 && *n <= 12 && *n == std::floor(*n)) return 1 / *n;
        return std::nullopt;
    }
    const std::optional<double> octaves = StrictNumber(text);
    // The margin accepts a third rounded up in writing, such as 0.3333333334.
    if (octaves && *octaves >= 1.0 / 12 - 1e-9 && *octaves <= 1.0 / 3 + 1e-9) return *octaves;
    return std::nullopt;
}

bool MatchChosen(Workspace& ws) {
    const std::string& text = ws.ui.Text(kEqChoiceBox);
    // Only the exact text "final" selects the EQ Final; an empty or unknown text means the match.
    return text != "final";
}

double ReadWidthBox(Workspace& ws) {
    return ReadRangeBox(ws, kWidthRange);
}

std::optional<MatchEq> MatchEqOfProfiles(Workspace& ws, double amount) {
    MatchEq eq = ComputeMatchEq(ws.profile.source, ws.profile.reference, SettingsOf(ws, amount));
    if (eq.Empty()) return std::nullopt;
    return eq;
}

MatchEq MatchEqAsShown(const Workspace& ws) {
    // Looks the box up through the const map; a missing box and an empty one both read as the
    // given default.
    const auto text = [&ws](const char* box, const char* empty) {
        const auto found = ws.ui.Texts().find(box);
        return found == ws.ui.Texts().end() || found->second.empty() ? std::string(empty) : found->second;
    };
    MatchEqSettings settings;
    settings.smoothingOctaves = ws.eq.match.smoothingOctaves;
    settings.limitDb = ws.eq.match.limitDb;
    // Out-of-range numbers are clamped silently, so 250 counts as 200, where ReadWidthBox would
    // refuse it.
    settings.widthPercent = std::clamp(Val(text(kWidthBox, "100")), 0.0, 200.0);
    // The amount is clamped as a percentage and only then turned into a factor.
    settings.amount = std::clamp(Val(text(kAmountBox, "100")), kMinAmount, kMaxAmount) / 100;
    return ComputeMatchEq(ws.profile.source, ws.profile.reference, settings);
}

std::optional<MatchEq> MatchEqAtAmount(Workspace& ws) {
    return MatchEqAtAmountFor(ws, ws.profile.source);
}

std::optional<MatchEq> MatchEqAtAmountFor(Workspace& ws, const TonalProfile& mix) {
    // The source is tested even when `mix` is another profile; ComputeMatchEq checks `mix` and the
    // reference itself.
    if (!MatchChosen(ws) || !ws.profile.source.Measured()) return std::nullopt;
    MatchEq eq = ComputeMatchEq(mix, ws.profile.reference, SettingsOf(ws, AmountFactor(ws)));
    if (eq.Empty()) return std::nullopt;
    return eq;
}

std::optional<AdviceEq> AdviceEqCurves(Workspace& ws) {
    // The EQ Final is required even when the match is chosen: without one there is no advice at
    // all.
    const std::optional<EqCurve> final = EqFinalAtAmount(ws);
    if (!final) return std::nullopt;  // nothing is compared
    // A curve of Left and Right cannot hold a separate Side correction, so both channels take the
    // Mid's gains and the Side travels only in its own vector.
    if (const std::optional<MatchEq> match = MatchEqAtAmount(ws))
        return AdviceEq{EqCurve{match->freqHz, match->midDb, match->midDb}, match->midDb, match->sideDb,
                        true};
    const std::vector<double> mono = final->Mono();
    return AdviceEq{*final, mono, mono, false};
}

std::string MatchFallbackNote(Workspace& ws) {
    if (!MatchChosen(ws)) return "";
    const bool source = ws.profile.source.Measured();
    const bool reference = ws.profile.reference.Measured();
    if (source && reference) return "";
    const std::string which = !source && !reference ? "neither the source nor the reference carries"
                              : !source             ? "the source carries"
                                                    : "the reference carries";
    return "The EQ Final is used: " + which + " no tonal profile (re-import for the measured match).";
}

void LoadMatchSettings(Workspace& ws) {
    const ExtraSettings settings = ReadExtraSettings(ws.folders.program);
    MatchPreferences& match = ws.eq.match;
    // Starting from the defaults keeps a setting that is gone from the file from surviving a
    // reload.
    match = {};
    if (const auto it = settings.find(kSmoothingSetting); it != settings.end())
        match.smoothingOctaves = SmoothingNamed(it->second).value_or(kDefaultMatchSmoothing);
    match.limitDb = NumberSetting(settings, kLimitSetting, 1, 24, kDefaultMatchLimitDb);
    match.maxLimitingDb = NumberSetting(settings, kMaxLimitingSetting, 0, 30, kDefaultMaxLimitingDb);
    const auto choice = settings.find(kEqChoiceBox);
    ws.ui.Text(kEqChoiceBox) = choice != settings.end() && choice->second == "final" ? "final" : "match";
    const auto width = settings.find(kWidthBox);
    // Value and text are both set before ReadWidthBox runs below. A stored width that InRange
    // refuses becomes "100" here, so it does not reach the box.
    ws.ui.Value(kWidthBox) = kWidthRange.empty;
    ws.ui.Text(kWidthBox) =
        width != settings.end() && InRange(kWidthRange, width->second) ? width->second : "100";
    ReadWidthBox(ws);
}

void MatchBoxesChanged(Workspace& ws, Host& host) {
    // Read first, so that a refused entry is already replaced by the width in force when it is
    // stored.
    const double width = ReadWidthBox(ws);
    std::string error;
    // The first failed write skips the second, so at most one error is raised. The charts are
    // redrawn either way, since the boxes have changed even if they could not be kept.
    if (!WriteExtraSetting(ws.folders.program, kEqChoiceBox, MatchChosen(ws) ? "match" : "final", &error) ||
        !WriteExtraSetting(ws.folders.program, kWidthBox, PlainText(width), &error))
        RaiseError(ws, error);
    RefreshCharts(ws, host);
    host.Yield();
}

}  // namespace vorn
