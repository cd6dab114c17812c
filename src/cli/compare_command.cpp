// `vorn compare SOURCE.vrn REFERENCE.vrn`: a fresh start, the options typed into their boxes, the source
// and the reference loaded through the File menu, an optional graphic EQ layout and multiband render,
// then the results as text or JSON and an optional full data file.

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "charts/refresh_charts.h"
#include "charts/snapshots.h"
#include "cli/advice_options.h"
#include "cli/argument_scan.h"
#include "cli/commands.h"
#include "cli/compare_exports.h"
#include "cli/headless_session.h"
#include "cli/json_output.h"
#include "cli/progress_line.h"
#include "core/command_map.h"
#include "core/number_text.h"
#include "core/program_log.h"
#include "dynamics/dynamics_calibration.h"
#include "dynamics/dynamics_choice.h"
#include "dynamics/dynamics_texts.h"
#include "dynamics/loudness_advice.h"
#include "eq/eq_amount.h"
#include "eq/eq_final.h"
#include "eq/eq_layouts.h"
#include "eq/fir_design.h"
#include "eq/match_eq_choice.h"
#include "eq/parametric_fit.h"
#include "exports/advice_summary.h"
#include "exports/eq_export.h"
#include "exports/mastering_report.h"

namespace vorn {
namespace {

// The controls `--json` prints, in this order.
const std::vector<std::string> kCompareJsonControls = {
    "Chart1Label",   "Chart2Label",   "Chart3label",  "Chart7label", "Chart8label",
    "Chart9Label",   "Signal1label1", "DiviationSR1", "DFG",         "QFinal",
    "Qmulti",        "Multiband1",    "Multiband2",   "Multiband3",  "PluginBandsLabel",
    "LabelEQpreset", "MSFlexGrid1",   "MSFlexGrid7",  "MSFlexGrid8", "InfoTxt",
    "MSFlexGrid4",   "MSFlexGrid5",   "MSFlexGrid6",  "MSFlexGrid9", "MSFlexGrid10",
    "MSFlexGrid11",
};

// Printed only after a bad argument; `vorn compare --help` prints the text from the command help
// table instead. A new option therefore belongs in both places, and the table must also say
// whether it takes a value, because the global parser relies on that.
constexpr const char* kCompareUsage =
    "Usage: vorn [--home DIR] compare SOURCE.vrn REFERENCE.vrn [--qfinal Q] [--qmulti Q]\n"
    "                          [--crossovers A,B,C] [--deviation source|reference|off]\n"
    "                          [--layout NAME] [--json] [--full-data FILE] [--document FILE]\n"
    "                          [--snapshot CHART=FILE]... [--report FILE.pdf] [--firium FILE]\n"
    "                          [--ceiling DBTP] [--amount PERCENT] [--export-eq FORMAT=FILE]...\n"
    "                          [--filters N] [--taps N] [--outside-range] [--eq match|final]\n"
    "                          [--width PERCENT] [--dynamics-amount PERCENT]\n"
    "                          [--export-dynamics FILE] [--mix AUDIO]\n"
    "EQ export formats: csv json graphiceq parametric fir fir-min\n"
    "Charts: spectrum eqsuggestion eqfinal eqpreset multiband signals (BMP pictures, PNG for *.png)\n"
    "Layouts: standard15 standard31 keys samsung15 alesis24 sonic10 sonic20 firium50 bottom55\n"
    "         lowmids49 highmids41 highs41 full100\n";

// The arguments of `compare` after checking. An empty optional means the option was not given, and
// ApplyOptions then leaves the matching control at its starting value. Numbers meant for text
// boxes stay as the text the user typed.
struct CompareOptions {
    std::string source;
    std::string reference;
    std::optional<std::string> qFinal;
    std::optional<std::string> qMulti;
    std::optional<std::vector<std::string>> crossovers;
    std::optional<std::string> deviation;
    // The control name of the layout's button, not the short name typed; RunCompareCommand adds
    // "_Click" to get the command to run.
    std::optional<std::string> layoutButton;
    std::optional<std::string> fullData;
    std::optional<std::string> document;
    std::optional<std::string> firium;
    std::optional<std::string> dynamicsExport;
    std::optional<std::string> mix;  // the source's audio, where its analyzer file does not lead to it
    std::optional<std::string> report;
    std::optional<std::string> ceiling;
    std::optional<std::string> amount;
    AdviceOptions match;                                            // --eq, --width
    // A list, because the option may be repeated; each entry is one file to write, in the order
    // given.
    std::vector<std::pair<EqExportFormat, std::string>> eqExports;  // format, file
    EqExportSettings eqExportSettings;
    bool json = false;
    bool outsideRange = false;
    std::vector<std::pair<std::string, std::string>> snapshots;  // canvas, picture file
};

// Gives one part more than there are commas, empty parts included: "100,,5000" becomes "100", ""
// and "5000", and an empty text becomes one empty part. The caller can thus count the parts first
// and then reject the empty ones as non-numbers.
std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == ',')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

std::optional<std::string> LayoutButton(const std::string& name) {
    for (const FixedLayoutButton& button : FixedLayoutButtons())
        if (name == button.shortName) return std::string(button.button);
    return std::nullopt;
}

// Fills `options`; returns an error text for bad arguments ("" when they are fine).
std::string ParseCompareArgs(const std::vector<std::string>& args, CompareOptions& options) {
    std::vector<std::string> files;
    bool operandsOnly = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Only a leading "--" makes an option here, so an argument such as "-x" is taken as a
        // file.
        if (operandsOnly || arg.rfind("--", 0) != 0) {
            files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            operandsOnly = true;
            continue;
        }
        // The two options without a value are handled before the check for a following argument,
        // so either may stand last.
        if (arg == "--json" || arg == "--outside-range") {
            (arg == "--json" ? options.json : options.outsideRange) = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            // The last argument, without its value: an option that compare does not know says so.
            CompareOptions scratch;
            // Parses the option again with a dummy value "0" and a scratch result, only to learn
            // whether its name is known. For example, `--layout` yields "unknown layout '0'",
            // which does not begin with "unknown option", so the user is told that it needs a
            // value. The recursion stops at one level because the value is now present. Any new
            // complaint about a bad value must not begin with "unknown option".
            const std::string alone = ParseCompareArgs({arg, "0"}, scratch);
            return alone.rfind("unknown option", 0) == 0 ? alone : arg + " needs a value";
        }
        // The next argument is taken whatever it looks like, which lets `--ceiling -1` work; it
        // also means that `--report --json` names a report file "--json".
        const std::string& value = args[++i];
        // TakeMatchOption has three outcomes: no result means the option is not one of its own and
        // the checks below go on, an empty text means it was stored, and any other text is the
        // complaint to return. Options that IsRenderOnlyOption names skip it, so that compare does
        // not accept them through this shared path.
        if (!IsRenderOnlyOption(arg))
            if (const std::optional<std::string> taken = TakeMatchOption(arg, value, options.match)) {
                if (!taken->empty()) return *taken;
                continue;
            }
        if (arg == "--qfinal" || arg == "--qmulti") {
            // The number is only checked here; the text itself is kept, since it goes into a text
            // box.
            if (!StrictNumber(value)) return arg + " needs a number, not '" + value + "'";
            (arg == "--qfinal" ? options.qFinal : options.qMulti) = value;
        } else if (arg == "--crossovers") {
            std::vector<std::string> parts = SplitCommas(value);
            // ApplyOptions reads exactly three entries without checking, so this count must hold
            // before the list is stored.
            if (parts.size() != 3) return "--crossovers needs three frequencies A,B,C";
            for (const std::string& part : parts)
                if (!StrictNumber(part)) return "--crossovers needs numbers, not '" + part + "'";
            options.crossovers = parts;
        } else if (arg == "--deviation") {
            if (value != "source" && value != "reference" && value != "off")
                return "--deviation is source, reference or off, not '" + value + "'";
            options.deviation = value;
        } else if (arg == "--layout") {
            options.layoutButton = LayoutButton(value);
            if (!options.layoutButton) return "unknown layout '" + value + "'";
        } else if (arg == "--full-data") {
            options.fullData = value;
        } else if (arg == "--document") {
            options.document = value;
        } else if (arg == "--firium") {
            options.firium = value;
        } else if (arg == "--report") {
            options.report = value;
        } else if (arg == "--ceiling") {
            // Both ends of the range are allowed, so -20 and 0 pass.
            const std::optional<double> ceiling = StrictNumber(value);
            if (!ceiling || *ceiling < -20 || *ceiling > 0)
                return "--ceiling needs a true peak from -20 to 0 dBTP, not '" + value + "'";
            options.ceiling = value;
        } else if (arg == "--amount") {
            if (const std::string complaint = AmountComplaint(value); !complaint.empty()) return complaint;
            options.amount = value;
        } else if (arg == "--export-dynamics") {
            options.dynamicsExport = value;
        } else if (arg == "--mix") {
            std::error_code ec;
            // Checked while parsing, so a mistyped path ends as a usage error before the session
            // starts and anything is loaded.
            if (!std::filesystem::is_regular_file(value, ec))
                return "--mix needs the mix's audio file, '" + value + "' is not a file";
            options.mix = value;
        } else if (arg == "--export-eq") {
            // The first '=' divides the value, so the file name may itself contain one:
            // "csv=a=b.csv" gives the format csv and the file "a=b.csv". "csv=" is refused,
            // because nothing follows the sign.
            const size_t equals = value.find('=');
            const std::optional<EqExportFormat> format =
                equals == std::string::npos ? std::nullopt : EqExportFormatNamed(value.substr(0, equals));
            if (!format || equals + 1 >= value.size())
                return "--export-eq needs FORMAT=FILE with FORMAT one of csv json graphiceq parametric fir "
                       "fir-min, not '" +
                       value + "'";
            options.eqExports.emplace_back(*format, value.substr(equals + 1));
        } else if (arg == "--filters") {
            // The 31 in the message is written out by hand, so a change to kMaxParametricFilters
            // needs a change there too.
            const std::optional<int> filters = WholeNumber(value, 1, kMaxParametricFilters);
            if (!filters) return "--filters needs a whole number from 1 to 31, not '" + value + "'";
            options.eqExportSettings.filters = *filters;
        } else if (arg == "--taps") {
            // 1 << 20 is the 1048576 of the message. WholeNumber checks the range, and
            // IsValidTapCount must accept the number as well.
            const std::optional<int> taps = WholeNumber(value, 64, 1 << 20);
            if (!taps || !IsValidTapCount(*taps))
                return "--taps needs a power of two from 64 to 1048576, not '" + value + "'";
            options.eqExportSettings.taps = *taps;
        } else if (arg == "--snapshot") {
            const size_t equals = value.find('=');
            // Stays null both for a value without '=' and for a chart name that is not known; one
            // message covers the two.
            const char* canvas =
                equals == std::string::npos ? nullptr : SnapshotChartNamed(value.substr(0, equals));
            if (!canvas || equals + 1 >= value.size())
                return "--snapshot needs CHART=FILE, not '" + value + "'";
            options.snapshots.emplace_back(canvas, value.substr(equals + 1));
        } else {
            return "unknown option '" + arg + "'";
        }
    }
    // Counted after the loop, so the two files may stand anywhere among the options, and a bad
    // option is reported before a missing file.
    if (files.size() != 2) return "needs a SOURCE and a REFERENCE analyzer file";
    options.source = files[0];
    options.reference = files[1];
    return "";
}

// Writes the options into the workspace's controls, as if typed there. It trusts that
// ParseCompareArgs has checked them, so it must not be given unchecked values.
void ApplyOptions(const CompareOptions& options, Workspace& ws) {
    // The match options were gathered separately by TakeMatchOption; the copy adds the three that
    // compare parses itself, so that ApplyAdviceOptions gets them all in one call.
    AdviceOptions advice = options.match;
    advice.qFinal = options.qFinal;
    advice.amount = options.amount;
    advice.ceiling = options.ceiling;
    ApplyAdviceOptions(advice, ws);
    if (options.qMulti) ws.ui.Text("Qmulti") = *options.qMulti;
    if (options.outsideRange) ws.ui.Value("OutsideRange") = 1;
    if (options.crossovers)
        for (int i = 0; i < 3; ++i)
            ws.ui.Text("Multiband" + std::to_string(i + 1)) = (*options.crossovers)[i];
    if (options.deviation) {
        // Both boxes are written each time, so at most one ends up set: "source" gives 1 and 0,
        // "reference" 0 and 1, and "off" clears both.
        ws.ui.Value("AutoDiviation") = *options.deviation == "source" ? 1 : 0;
        ws.ui.Value("AutoDiviation1") = *options.deviation == "reference" ? 1 : 0;
    }
}

// The Multiband tab's "Render Again": the EQ Final again with the current Qmulti, then a refresh.
void RenderMultibandAgain(const CommandMap& commands, HeadlessSession& session) {
    // When Run reports true the command has done the work; the steps below are the fallback for
    // when it has not.
    if (commands.Run("ComRenderAgainMulti_Click", session.ws, session.host)) return;
    if (session.ws.ui.Text("Qmulti").empty()) {
        RaiseError(session.ws, "Enter Value");
        return;
    }
    // The calculation must come before the refresh, or the charts would be drawn from the previous
    // EQ Final.
    CalcEqFinal(session.ws, session.host);
    RefreshCharts(session.ws, session.host);
}

// {"Files": n, "RowsOutside": k}: the files behind the reference's range (1 for a reference without a
// spread block) and the rows where the source leaves it.
std::string ReferenceRangeJson(const Workspace& ws) {
    const int files = std::max(1, ws.range.reference.files);
    return "{\"Files\":" + std::to_string(files) +
           ",\"RowsOutside\":" + std::to_string(ws.range.rowsOutside) + "}";
}

// ,"DynamicsCalibrated":true when the advice is corrected on the mix's audio, as the preview applies it;
// else false and the "DynamicsNote" that marks the estimate.
std::string DynamicsMarkJson(const Workspace& ws) {
    // Both results begin with a comma because the caller appends them directly behind the
    // DynamicsAdvice value, as further keys of the same object. The note is inserted without
    // escaping, so its text must stay free of quotes and backslashes.
    if (!DynamicsAdviceIsEstimate(ws)) return ",\"DynamicsCalibrated\":true";
    return std::string(",\"DynamicsCalibrated\":false,\"DynamicsNote\":\"") + kDynamicsEstimateNote + "\"";
}

// The advice in short, then the figures as the window shows them.
void PrintSummary(Workspace& ws) {
    const std::vector<std::string> advice = AdviceSummaryLines(ws);
    for (const std::string& line : advice) std::cout << line << '\n';
    // The blank line separates the advice from the figures and is left out when there is no
    // advice.
    if (!advice.empty()) std::cout << '\n';
    std::cout << ws.ui.Text("Chart1Label") << '\n'
              << ws.ui.Text("Chart2Label") << '\n'
              << "Diviation dB:" << ws.ui.Text("DiviationSR1")
              << "   Corrected Diviation:" << ws.ui.Text("DFG") << "   Smooth Q:" << ws.ui.Text("QFinal")
              << "   Multiband Q:" << ws.ui.Text("Qmulti") << '\n'
              << ws.ui.Text("LabelEQpreset") << '\n';
    const Grid& bands = ws.ui.GridOf("MSFlexGrid7");
    for (int r = 0; r < bands.Rows(); ++r) {
        // Row 0 is printed even if its first cell is empty; after it, the first row with an empty
        // first cell ends the table.
        if (r > 0 && bands.Text(r, 0).empty()) break;
        for (int c = 0; c < bands.Cols(); ++c) {
            std::string cell = bands.Text(r, c);
            // Pads on the left to ten characters, so "125" gets seven spaces. A longer cell is
            // printed whole and pushes the rest of its row to the right.
            if (cell.size() < 10) cell.insert(0, 10 - cell.size(), ' ');
            std::cout << cell;
        }
        std::cout << '\n';
    }
}

// The files `compare` was asked to write, each as "FILE (what)", in the order they are written.
std::vector<std::string> RequestedOutputs(const CompareOptions& options) {
    // This list serves only the report of unwritten files after a failed load. An output option
    // added to WriteRequestedOutputs needs an entry here too, or its file would go unmentioned.
    std::vector<std::string> outputs;
    if (options.fullData) outputs.push_back(*options.fullData + " (full data)");
    if (options.document) outputs.push_back(*options.document + " (document)");
    for (const auto& [canvas, file] : options.snapshots) outputs.push_back(file + " (snapshot)");
    if (options.report) outputs.push_back(*options.report + " (report)");
    if (options.firium) outputs.push_back(*options.firium + " (Firium preset)");
    if (options.dynamicsExport) outputs.push_back(*options.dynamicsExport + " (dynamics advice)");
    // The format's enum value is the index into EqExportFormatNames(), so the enum and that list
    // must keep the same order.
    for (const auto& [format, file] : options.eqExports)
        outputs.push_back(file + " (EQ export " + EqExportFormatNames()[static_cast<size_t>(format)] + ")");
    return outputs;
}

// Runs only when both analyzer files loaded. A snapshot that fails is raised as a session error
// and the loop goes on, so one bad picture path does not hold back the remaining files.
void WriteRequestedOutputs(const CompareOptions& options, const CommandMap& commands,
                           HeadlessSession& session) {
    if (options.fullData) {
        // The answer has to be queued before the command runs, because the menu command asks for
        // its file name through a dialog and nobody is there to answer it.
        session.host.QueueDialogAnswer(*options.fullData);
        commands.Run("File|Save Full Data", session.ws, session.host);
    }
    if (options.document) WriteMasteringDocumentFile(session, *options.document);
    for (const auto& [canvas, file] : options.snapshots) {
        std::string error;
        if (!SaveChartPicture(session.ws, session.host, canvas, file, &error)) RaiseError(session.ws, error);
    }
    if (options.report) WriteMasteringReport(session.ws, session.host, *options.report);
    if (options.firium) SaveFiriumPresetFile(commands, session, *options.firium);
    // The note is looked up only after an export that succeeded, and goes to stderr so that it
    // cannot mix with the JSON on stdout.
    for (const auto& [format, file] : options.eqExports)
        if (ExportEqFinal(session.ws, format, file, options.eqExportSettings))
            if (const std::string note = EqExportNote(session.ws, format); !note.empty())
                std::cerr << "vorn compare: " << file << ": " << note << '\n';
    if (options.dynamicsExport) ExportDynamicsAdvice(session.ws, *options.dynamicsExport);
    // The fallback note is printed only when a report or an EQ export was requested; other outputs
    // do not bring it up.
    const bool advised = options.report || !options.eqExports.empty();
    if (const std::string note = MatchFallbackNote(session.ws); advised && !note.empty())
        std::cerr << "vorn compare: " << note << '\n';
}

// {"Frequencies": [...], "MidDB": [...], "SideDB": [...]}: the Match EQ at the amount and width.
std::string MatchEqJson(const MatchEq& eq) {
    // Joins the values with commas in a JSON array; no values give "[]".
    const auto list = [](const std::vector<double>& values, int decimals) {
        std::string text = "[";
        for (size_t k = 0; k < values.size(); ++k) text += (k ? "," : "") + FixedText(values[k], decimals);
        return text + "]";
    };
    return "{\"Frequencies\":" + list(eq.freqHz, 2) + ",\"MidDB\":" + list(eq.midDb, 2) +
           ",\"SideDB\":" + list(eq.sideDb, 2) + "}";
}

}  // namespace

// Bad arguments return 2 before a session exists, and a session that cannot start returns 1. From
// there on the status is the one FinishHeadless gives, whether or not the files loaded.
int RunCompareCommand(const CommandContext& context, const std::vector<std::string>& args) {
    CompareOptions options;
    if (const std::string error = ParseCompareArgs(args, options); !error.empty()) {
        std::cerr << "vorn compare: " << error << "\n\n" << kCompareUsage;
        return 2;
    }
    HeadlessSession session;
    session.host.quiet = context.quiet;
    if (!StartHeadless(session, context.home)) return 1;
    const CommandMap commands = BuildCommandMap();
    // The controls are filled before the loads, so whatever the loads compute from them already
    // uses the given values.
    ApplyOptions(options, session.ws);
    // Has to precede the loads, since the correction on the mix's audio happens during them.
    if (options.mix) ChooseMixAudio(session.ws, *options.mix, true);
    // The load corrects the compression advice on the mix's audio: a pass worth showing.
    ProgressLine progress("vorn compare", 2, !context.quiet);
    // The callback holds references to locals, and `progress` is destroyed before `session`; that
    // is why it is removed again as soon as the loads are over.
    session.host.onYield = [&] {
        progress.Show(session.ws.ui.Text("Progress1") + "  " +
                      std::to_string(static_cast<int>(session.ws.run.progress)) + " %");
    };
    // Starting counts, so that errors raised while starting up or applying the options are not
    // blamed on the loads.
    const size_t errorsBeforeLoading = session.ws.run.errorsRaised.size();
    const int damagedBeforeLoading = session.ws.loudness.damagedBlocks;
    // Each answer is queued just before the command that uses it, which keeps the source and the
    // reference from being swapped.
    session.host.QueueDialogAnswer(options.source);
    commands.Run("File|Load Source", session.ws, session.host);
    session.host.QueueDialogAnswer(options.reference);
    commands.Run("File|Load Reference", session.ws, session.host);
    // Files written after a failed load would hold a half-empty comparison over what may be good files.
    // A damaged loudness block is reported but the load itself stands.
    const auto damagedBlocks = static_cast<size_t>(session.ws.loudness.damagedBlocks - damagedBeforeLoading);
    // Each damaged block is expected to add one error, so only errors beyond that number mean a
    // failed load. One error with one damaged block gives 1 > 1, and the load stands; two errors
    // with one damaged block give 2 > 1, and it failed.
    const bool loadFailed = session.ws.run.errorsRaised.size() - errorsBeforeLoading > damagedBlocks;
    // The progress line is removed before any results are printed, so the two do not run together
    // in a terminal.
    progress.Clear();
    session.host.onYield = {};
    // The layout and the render below come after `loadFailed` was decided, so an error in either
    // does not stop the files from being written.
    if (options.layoutButton) commands.Run(*options.layoutButton + "_Click", session.ws, session.host);
    if (options.qMulti) RenderMultibandAgain(commands, session);
    if (options.json) {
        std::string json = ControlsJson(session.ws, kCompareJsonControls);
        // Each extra key goes in just before the last "ErrorMessages", which keeps that key behind
        // them and the extras in the order of these steps. ControlsJson must therefore write the
        // key with a comma in front of it: if the search found nothing, insert would throw.
        json.insert(json.rfind(",\"ErrorMessages\":"),
                    ",\"LoudnessStandard\":" + LoudnessStandardJson(session.ws));
        // The key is left out altogether, not written as null, when the profiles give no Match EQ;
        // DynamicsAdvice below follows the same rule.
        if (const std::optional<MatchEq> match = MatchEqOfProfiles(session.ws, AmountFactor(session.ws)))
            json.insert(json.rfind(",\"ErrorMessages\":"), ",\"MatchEQ\":" + MatchEqJson(*match));
        if (const std::optional<DynamicsAdvice> dynamics = LoadedDynamicsAdvice(session.ws))
            json.insert(
                json.rfind(",\"ErrorMessages\":"),
                ",\"DynamicsAdvice\":" + DynamicsAdviceJson(*dynamics) + DynamicsMarkJson(session.ws));
        // Shown when the user asked for it or when the reference carries range data from files of
        // its own.
        if (options.outsideRange || session.ws.range.reference.files > 0)
            json.insert(json.rfind(",\"ErrorMessages\":"),
                        ",\"ReferenceRange\":" + ReferenceRangeJson(session.ws));
        std::cout << json << '\n';
    } else if (!context.quiet)
        PrintSummary(session.ws);
    // Results are printed even after a failed load; only the files are held back, so that earlier
    // good ones are not overwritten.
    if (!loadFailed) {
        WriteRequestedOutputs(options, commands, session);
        return FinishHeadless(session);
    }
    // The session is finished first and its status kept, so the list of unwritten files comes last
    // and does not alter the exit status.
    const int status = FinishHeadless(session);
    for (const std::string& output : RequestedOutputs(options))
        std::cerr << "vorn compare: not written, the source or the reference did not load: " << output
                  << '\n';
    return status;
}

}  // namespace vorn
