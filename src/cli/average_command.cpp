// vorn average --source|--reference FILE.vrn[=WEIGHT]... --out FILE.vrn [--json]
#include <filesystem>
#include <iostream>

#include "batch/batch_runner.h"
#include "cli/commands.h"
#include "cli/headless_session.h"
#include "cli/json_output.h"
#include "cli/progress_line.h"
#include "core/number_text.h"
#include "core/program_folders.h"

namespace vorn {
namespace {

struct AverageOptions {
    AverageKind kind = AverageKind::kSource;
    // Tells a chosen kind from the default kSource, so that leaving out both options is an error.
    bool kindGiven = false;
    // Files and weights are filled in pairs by AddFileOperand, and RunAverageCommand reads them by
    // the same index.
    std::vector<std::string> files;
    std::vector<double> weights;  // one per file
    std::string out;
    bool json = false;
};

// Adds one FILE or FILE=WEIGHT operand. A name that is an existing file is taken whole; otherwise the
// text after its last "=" is the weight, a number above 0. Returns false with `error` filled.
bool AddFileOperand(const std::string& operand, AverageOptions& options, std::string& error) {
    std::error_code ec;
    const size_t equals = operand.rfind('=');
    // The error code overload keeps a failing lookup from throwing. An existing `a=2.vrn` is taken
    // whole with weight 1, `mix.vrn=2.5` without such a file gives mix.vrn and 2.5, and an operand
    // whose only "=" comes first has no file part and is taken whole too.
    if (equals == std::string::npos || equals == 0 || std::filesystem::exists(operand, ec)) {
        options.files.push_back(operand);
        options.weights.push_back(1);
        return true;
    }
    const std::string file = operand.substr(0, equals);
    const std::string text = operand.substr(equals + 1);
    const std::optional<double> weight = StrictNumber(text);
    if (!weight || *weight <= 0 || *weight > 1e6) {
        error = "the weight of " + file + " must be a number above 0 (up to 1000000), not '" + text + "'";
        return false;
    }
    options.files.push_back(file);
    options.weights.push_back(*weight);
    return true;
}

// Parses the arguments; returns false with `error` filled on a usage error.
bool ParseAverageOptions(const std::vector<std::string>& args, AverageOptions& options, std::string& error) {
    bool operandsOnly = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // After `--` the option tests are skipped, but an operand may still carry =WEIGHT.
        if (operandsOnly) {
            if (!AddFileOperand(arg, options, error)) return false;
        } else if (arg == "--") {
            operandsOnly = true;
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--source" || arg == "--reference") {
            const AverageKind kind = arg == "--source" ? AverageKind::kSource : AverageKind::kReference;
            // Repeating the same kind is accepted; naming the other one is not.
            if (options.kindGiven && options.kind != kind) {
                error = "give either --source or --reference, not both";
                return false;
            }
            options.kind = kind;
            options.kindGiven = true;
        } else if (arg == "--out") {
            if (i + 1 >= args.size()) {
                error = "--out needs a file";
                return false;
            }
            options.out = args[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            // One leading dash is enough to get here, though a lone "-" counts as a file; names
            // that begin with a dash need `--` before them.
            error = "unknown option '" + arg + "'";
            return false;
        } else if (!AddFileOperand(arg, options, error)) {
            return false;
        }
    }
    if (!options.kindGiven)
        error = "give --source or --reference";
    else if (options.files.empty())
        error = "give the analyzer files to average";
    else if (options.out.empty())
        error = "give the file to write with --out";
    // The chain above sets at most one complaint, and the result relies on `error` being empty on
    // entry, as RunAverageCommand passes it.
    return error.empty();
}

// The first error raised that names `path`, if any.
std::optional<std::string> ErrorNaming(const std::vector<std::string>& errors, const std::string& path) {
    // A plain substring search, so the message must contain the path just as it was typed.
    for (const std::string& error : errors)
        if (error.find(path) != std::string::npos) return error;
    return std::nullopt;
}

}  // namespace

int RunAverageCommand(const CommandContext& context, const std::vector<std::string>& args) {
    AverageOptions options;
    std::string error;
    if (!ParseAverageOptions(args, options, error)) {
        std::cerr
            << "vorn average: " << error << "\n"
            << "usage: vorn [--home DIR] average --source|--reference FILE.vrn[=WEIGHT]... --out FILE.vrn\n";
        return 2;
    }
    HeadlessSession session;
    session.host.quiet = context.quiet;
    if (!StartHeadless(session, context.home)) return 1;
    std::vector<AverageItem> items;
    std::vector<FileReport> reports;
    for (size_t i = 0; i < options.files.size(); ++i) {
        const std::string& file = options.files[i];
        const std::string name = FileNamePart(file);
        FileReport report{file, std::nullopt, std::nullopt};
        // A file of the other kind gets its reason here and still becomes an item, which keeps
        // reports and items in step with options.files.
        if (!IsNameOfKind(name, options.kind)) {
            const std::string reason = options.kind == AverageKind::kSource
                                           ? "a source name does not begin with \"@\""
                                           : "a reference name begins with \"@\"";
            std::cerr << "vorn average: " << file << " is left out: " << reason << "\n";
            report.error = "left out: " + reason;
        }
        reports.push_back(report);
        items.push_back({0, name, file, options.weights[i]});
    }
    ProgressLine progress("vorn average", static_cast<int>(options.files.size()), !context.quiet);
    std::string lastStatus;
    session.host.onYield = [&] {
        const std::string& status = session.ws.ui.Text("Progress1");
        // Yields can come many times with the same status; the assignment inside the call
        // remembers the last one shown, and the empty start value means an empty status shows
        // nothing at first.
        if (status != lastStatus) progress.Show(lastStatus = status);
    };
    session.host.beforeMessage = [&] { progress.Erase(); };
    // The output path reaches the averaging as a dialog answer, so it has to be queued first.
    session.host.QueueDialogAnswer(options.out);
    AverageAnalyzerFiles(session.ws, session.host, options.kind, items);
    // The callbacks refer to progress and lastStatus, so they are cleared once the averaging is
    // done.
    session.host.onYield = nullptr;
    session.host.beforeMessage = nullptr;
    progress.Clear();
    if (options.json) {
        const std::vector<std::string>& errors = session.ws.run.errorsRaised;
        std::vector<std::string> otherErrors;
        // Errors that contain no input path go in a separate list, since no file's report would
        // carry them.
        for (const std::string& e : errors) {
            bool named = false;
            for (const std::string& file : options.files) named = named || e.find(file) != std::string::npos;
            if (!named) otherErrors.push_back(e);
        }
        for (FileReport& report : reports) {
            // A reason set above, such as being left out, is kept over an error raised later.
            if (!report.error) report.error = ErrorNaming(errors, report.input);
            // One file is written for all inputs, so a single error raised in the run leaves the
            // output unset in every report.
            if (!report.error && errors.empty()) report.output = options.out;
        }
        std::cout << FileReportsJson(reports, otherErrors) << '\n';
    }
    return FinishHeadless(session);
}

}  // namespace vorn
