/*
 * Exports the EQ in force to a file in one of six formats. The button's handler reads the format
 * from a box, asks for a path and calls ExportEqFinal, which has EqExportBytes build the whole
 * content in memory before anything is written. The note, the default name and the bytes each
 * fetch the curves anew and ask whether they come from the Match EQ, because that decides whether
 * a format holds Left and Right, a Mid/Side pair or the Mid alone.
 */
#include "exports/eq_export.h"

#include "core/host.h"
#include "core/program_log.h"
#include "core/text_file.h"
#include "core/workspace.h"
#include "database/file_choice.h"
#include "eq/eq_amount.h"
#include "eq/eq_final_curve.h"
#include "eq/fir_design.h"
#include "eq/match_eq_choice.h"
#include "eq/minimum_phase.h"
#include "eq/parametric_fit.h"
#include "exports/eq_curve_texts.h"
#include "exports/float_wav.h"

namespace vorn {
namespace {

constexpr const char* kNoEqFinal = "No Final EQ Loaded, can't export EQ";

struct FormatFile {
    const char* extension;
    const char* filter;
};

FormatFile FileOf(EqExportFormat format) {
    switch (format) {
        case EqExportFormat::kCsv:
            return {".csv", "CSV Table (*.csv)|*.csv|"};
        case EqExportFormat::kJson:
            return {".json", "JSON (*.json)|*.json|"};
        case EqExportFormat::kGraphicEq:
            return {".txt", "GraphicEQ Text (*.txt)|*.txt|"};
        case EqExportFormat::kParametric:
            return {".txt", "Parametric EQ Text (*.txt)|*.txt|"};
        case EqExportFormat::kFir:
        case EqExportFormat::kFirMin:
        // A value outside the enum is treated as a FIR here and in EqExportBytes, so the extension
        // still suits the content.
        default:
            return {".wav", "Impulse Response WAV (*.wav)|*.wav|"};
    }
}

constexpr const char* kMidSideComment =
    "VORN Match EQ as a Mid/Side pair: channel 1 filters Mid (L+R)/2, channel 2 filters Side (L-R)/2; "
    "then Left = Mid + Side, Right = Mid - Side";

// Left and Right, or with the Match EQ its Mid and Side as channels 1 and 2 (the header says which).
std::string FirBytes(const AdviceEq& eq, bool minimumPhase, int taps) {
    // With the Match EQ channel 1 takes the Mid, otherwise the Left. These are references, so the
    // curves are not copied.
    const std::vector<double>& first = eq.match ? eq.mid : eq.curve.left;
    const std::vector<double>& second = eq.match ? eq.side : eq.curve.right;
    std::vector<double> one = DesignLinearPhaseFir(eq.curve.freqHz, first, kFirSampleRate, taps);
    std::vector<double> two = DesignLinearPhaseFir(eq.curve.freqHz, second, kFirSampleRate, taps);
    // The minimum-phase filters are derived from the linear-phase ones, so those are designed in
    // either case.
    if (minimumPhase) {
        one = MinimumPhaseFir(one);
        two = MinimumPhaseFir(two);
    }
    return StereoFloatWavBytes(one, two, kFirSampleRate, eq.match ? kMidSideComment : "");
}

// The Mid alone, in a format of one curve: a comment line says the Side is not in it.
std::string MidOnly(const AdviceEq& eq, std::string text) {
    // Without the Match EQ the text passes unchanged, as the curve is then not a Mid.
    if (!eq.match) return text;
    return std::string("# VORN Match EQ, Mid: ") + kNoSideNote + "\n" + text;
}

bool OneCurve(EqExportFormat format) {
    return format == EqExportFormat::kGraphicEq || format == EqExportFormat::kParametric;
}

bool FirFormat(EqExportFormat format) {
    return format == EqExportFormat::kFir || format == EqExportFormat::kFirMin;
}

}  // namespace

const std::vector<std::string>& EqExportFormatNames() {
    // The order must match the enum: a position in this list is cast to a format and a format is
    // used as an index. "fir" at index 4 is kFir, for example, so a new format needs the same
    // place in both.
    static const std::vector<std::string> names = {"csv",        "json", "graphiceq",
                                                   "parametric", "fir",  "fir-min"};
    return names;
}

std::optional<EqExportFormat> EqExportFormatNamed(std::string_view name) {
    const std::vector<std::string>& names = EqExportFormatNames();
    // The comparison is exact, so "CSV" in capitals is not found.
    for (size_t i = 0; i < names.size(); ++i)
        if (name == names[i]) return static_cast<EqExportFormat>(i);
    return std::nullopt;
}

// CSV and JSON need no note even with the Match EQ, since they carry both Mid and Side.
std::string EqExportNote(Workspace& ws, EqExportFormat format) {
    const std::optional<AdviceEq> eq = AdviceEqCurves(ws);
    if (!eq || !eq->match) return "";
    if (OneCurve(format)) return std::string("Mid only: ") + kNoSideNote;
    if (FirFormat(format)) return "a Mid/Side pair: channel 1 Mid, channel 2 Side";
    return "";
}

std::string EqExportFileName(Workspace& ws, EqExportFormat format) {
    const std::optional<AdviceEq> eq = AdviceEqCurves(ws);
    // With no curves at all this is false, and the name falls back to "EQ Final".
    const bool match = eq && eq->match;
    return std::string(match ? "Match EQ " : "EQ Final ") +
           EqExportFormatNames()[static_cast<size_t>(format)] +
           (match && FirFormat(format) ? " Mid-Side" : "") + FileOf(format).extension;
}

std::optional<std::string> EqExportBytes(Workspace& ws, EqExportFormat format,
                                         const EqExportSettings& settings) {
    const std::optional<AdviceEq> eq = AdviceEqCurves(ws);
    if (!eq) return std::nullopt;
    const EqCurve& curve = eq->curve;
    switch (format) {
        case EqExportFormat::kCsv:
            return EqCurveCsv(*eq);
        case EqExportFormat::kJson:
            // The amount is only written beside the gains; EqCurveJson does not multiply them by
            // it.
            return EqCurveJson(*eq, ReadAmountBox(ws));
        case EqExportFormat::kGraphicEq:
            return MidOnly(*eq, EqCurveGraphicEq(curve));
        case EqExportFormat::kParametric:
            // The filters are fitted to the Mono curve, with settings.filters passed on to the
            // fit.
            return MidOnly(
                *eq, ParametricText(FitParametricFilters(curve.freqHz, curve.Mono(), settings.filters)));
        case EqExportFormat::kFir:
            return FirBytes(*eq, false, settings.taps);
        case EqExportFormat::kFirMin:
        default:
            return FirBytes(*eq, true, settings.taps);
    }
}

// Both failures, no curves and a failed write, raise their own error here, so the caller only has
// to stop on false.
bool ExportEqFinal(Workspace& ws, EqExportFormat format, const std::string& path,
                   const EqExportSettings& settings) {
    const std::optional<std::string> bytes = EqExportBytes(ws, format, settings);
    if (!bytes) {
        RaiseError(ws, kNoEqFinal);
        return false;
    }
    std::string error;
    if (WriteFileAtomically(path, *bytes, &error)) return true;
    RaiseError(ws, path + "  File could not be written. " + error);
    return false;
}

void ExportEqClicked(Workspace& ws, Host& host) {
    // Tested before the dialog opens, so nobody picks a file for an export that cannot be made.
    if (!IsLoaded(ws, "Chart7label", "EQ Final not Loaded")) {
        RaiseError(ws, kNoEqFinal);
        return;
    }
    const std::optional<EqExportFormat> format = EqExportFormatNamed(ws.ui.Text(kEqExportFormatBox));
    // Text in the box that names no format exports as CSV instead of failing.
    const EqExportFormat chosen = format.value_or(EqExportFormat::kCsv);
    const FormatFile file = FileOf(chosen);
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::kSave;
    request.title = "Export EQ";
    const std::string& database = ws.ui.Text("Dir2");
    // An empty Dir2 makes the dialog start in the sources folder.
    request.startFolder = database.empty() ? ws.folders.sources : database;
    request.fileName = EqExportFileName(ws, chosen);
    request.filter = file.filter;
    const std::optional<std::string> path = ChooseSaveFile(ws, host, request, "EQ Export");
    if (path) {
        SetStatus(ws, host, "Exporting EQ");
        const std::string note = EqExportNote(ws, chosen);
        // The success message appears only when the file was written; on failure the error has
        // already been raised.
        if (ExportEqFinal(ws, chosen, *path, EqExportSettings{}))
            SetStatus(ws, host, "EQ exported to " + *path + (note.empty() ? "" : " (" + note + ")"));
    }
    // Reached after a cancelled dialog or a failed write as well.
    host.Yield();
}

}  // namespace vorn
