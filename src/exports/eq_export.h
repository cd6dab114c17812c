#pragma once
// Exports of the advice's EQ at the amount for other equalizers and convolution: CSV, JSON, the one-line
// GraphicEQ text, fitted parametric filters, and linear- or minimum-phase FIR impulse responses as
// 32-bit float WAV at 44.1 kHz. The EQ is the Match EQ when it applies, else the EQ Final
// (match_eq_choice.h). CSV and JSON carry Left, Right, Mid and Side; with the Match EQ the FIR is a
// Mid/Side pair (channel 1 Mid, channel 2 Side, said in the file's comment and its default name), and the
// formats of one curve carry its Mid with a comment line that says the Side is not in them. Width
// changes the Side only. Written whole or not at all.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

struct Workspace;
class Host;

enum class EqExportFormat { kCsv, kJson, kGraphicEq, kParametric, kFir, kFirMin };

struct EqExportSettings {
    int filters = 10;  // parametric: 1..31
    int taps = 16384;  // FIR: a power of two, 64..1048576
};

inline constexpr const char* kEqExportFormatBox = "EQExportFormat";
inline constexpr int kFirSampleRate = 44100;

// "csv", "json", "graphiceq", "parametric", "fir", "fir-min", in this order.
const std::vector<std::string>& EqExportFormatNames();
std::optional<EqExportFormat> EqExportFormatNamed(std::string_view name);

// The file's bytes; nothing when no EQ Final is loaded.
std::optional<std::string> EqExportBytes(Workspace& ws, EqExportFormat format,
                                         const EqExportSettings& settings);

// What the export's message adds for `format` with the EQ in force ("" when nothing): "Mid only: the Side
// correction is not in this format", "a Mid/Side pair: channel 1 Mid, channel 2 Side".
std::string EqExportNote(Workspace& ws, EqExportFormat format);

// The save dialog's file name: "Match EQ csv.csv", "Match EQ fir Mid-Side.wav", "EQ Final csv.csv".
std::string EqExportFileName(Workspace& ws, EqExportFormat format);

// Writes the export to `path`; on failure raises the error and returns false.
bool ExportEqFinal(Workspace& ws, EqExportFormat format, const std::string& path,
                   const EqExportSettings& settings);

// The "Export EQ" button: the format of the `EQExportFormat` box, the file from a save dialog.
void ExportEqClicked(Workspace& ws, Host& host);

}  // namespace vorn
