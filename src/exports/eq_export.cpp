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
        default:
            return {".wav", "Impulse Response WAV (*.wav)|*.wav|"};
    }
}

std::string FirBytes(const EqCurve& curve, bool minimumPhase, int taps) {
    std::vector<double> left = DesignLinearPhaseFir(curve.freqHz, curve.left, kFirSampleRate, taps);
    std::vector<double> right = DesignLinearPhaseFir(curve.freqHz, curve.right, kFirSampleRate, taps);
    if (minimumPhase) {
        left = MinimumPhaseFir(left);
        right = MinimumPhaseFir(right);
    }
    return StereoFloatWavBytes(left, right, kFirSampleRate);
}

}  // namespace

const std::vector<std::string>& EqExportFormatNames() {
    static const std::vector<std::string> names = {"csv",        "json", "graphiceq",
                                                   "parametric", "fir",  "fir-min"};
    return names;
}

std::optional<EqExportFormat> EqExportFormatNamed(std::string_view name) {
    const std::vector<std::string>& names = EqExportFormatNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (name == names[i]) return static_cast<EqExportFormat>(i);
    return std::nullopt;
}

std::optional<std::string> EqExportBytes(Workspace& ws, EqExportFormat format,
                                         const EqExportSettings& settings) {
    const std::optional<EqCurve> curve = AdviceCurve(ws);
    if (!curve) return std::nullopt;
    switch (format) {
        case EqExportFormat::kCsv:
            return EqCurveCsv(*curve);
        case EqExportFormat::kJson:
            return EqCurveJson(*curve, ReadAmountBox(ws));
        case EqExportFormat::kGraphicEq:
            return EqCurveGraphicEq(*curve);
        case EqExportFormat::kParametric:
            return ParametricText(FitParametricFilters(curve->freqHz, curve->Mono(), settings.filters));
        case EqExportFormat::kFir:
            return FirBytes(*curve, false, settings.taps);
        case EqExportFormat::kFirMin:
        default:
            return FirBytes(*curve, true, settings.taps);
    }
}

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
    if (!IsLoaded(ws, "Chart7label", "EQ Final not Loaded")) {
        RaiseError(ws, kNoEqFinal);
        return;
    }
    const std::optional<EqExportFormat> format = EqExportFormatNamed(ws.ui.Text(kEqExportFormatBox));
    const EqExportFormat chosen = format.value_or(EqExportFormat::kCsv);
    const FormatFile file = FileOf(chosen);
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::kSave;
    request.title = "Export EQ";
    const std::string& database = ws.ui.Text("Dir2");
    request.startFolder = database.empty() ? ws.folders.sources : database;
    request.fileName =
        std::string("EQ Final ") + EqExportFormatNames()[static_cast<size_t>(chosen)] + file.extension;
    request.filter = file.filter;
    const std::optional<std::string> path = ChooseSaveFile(ws, host, request, "EQ Export");
    if (path) {
        SetStatus(ws, host, "Exporting EQ");
        if (ExportEqFinal(ws, chosen, *path, EqExportSettings{}))
            SetStatus(ws, host, "EQ exported to " + *path);
    }
    host.Yield();
}

}  // namespace vorn
