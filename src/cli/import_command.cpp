// `vorn import AUDIO... [--out FILE] [--accuracy fast|average|good|best] [--manual-step K] [--offset N]
// [--jobs N] [--no-convert] [--force] [--json]`: each audio file is imported by a fresh start of the program,
// with the options set as the Options tab controls and the "Import Audio " command answered by the file
// and its analyzer file name. An analyzer file that already exists is replaced only with --force.

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "analysis/import_texts.h"
#include "analysis/spectrum_patterns.h"
#include "analysis/worker_pool.h"
#include "cli/argument_scan.h"
#include "cli/cli_host.h"
#include "cli/commands.h"
#include "cli/headless_session.h"
#include "cli/json_output.h"
#include "cli/parallel_files.h"
#include "cli/progress_line.h"
#include "core/command_map.h"
#include "core/free_file_name.h"
#include "core/number_text.h"
#include "core/startup.h"
#include "core/workspace.h"

namespace vorn {
namespace {

struct ImportOptions {
    std::vector<std::string> wavs;
    std::optional<std::string> out;
    int accuracy = 3;  // ChunksFast1..4
    std::optional<int> manualStep;
    std::optional<std::string> offset;
    int jobs = 0;         // 0: one per core
    bool convert = true;  // --no-convert: files are read as 16-bit 44100 Hz WAV or refused
    bool force = false;   // --force: an existing analyzer file is replaced
    bool json = false;
};

// A command line host that keeps its message boxes until the file's import is over, so that parallel
// imports print their texts whole and in the order of the files.
class ImportHost : public CliHost {
  public:
    void ShowMessage(const std::string& text) override {
        messagesShown.push_back(text);
        output << text << '\n';
    }
    std::ostringstream output;
};

// One file's result: what goes to stdout and stderr, and whether anything failed.
struct FileResult {
    std::string out;
    std::string err;
    std::string messages;  // message boxes and warnings (left out by --quiet)
    bool failed = false;
    FileReport report;
};

// One "--name value" option; "" or what is wrong with it.
std::string TakeOption(const std::string& name, const std::string& value, ImportOptions& options) {
    if (name == "--out") {
        options.out = value;
    } else if (name == "--accuracy") {
        const std::vector<std::string> names = {"fast", "average", "good", "best"};
        const auto it = std::find(names.begin(), names.end(), value);
        if (it == names.end()) return "--accuracy must be fast, average, good or best";
        options.accuracy = static_cast<int>(it - names.begin()) + 1;
    } else if (name == "--manual-step") {
        options.manualStep = WholeNumber(value, 1, 1000);
        if (!options.manualStep) return "--manual-step must be a whole number from 1 to 1000";
    } else if (name == "--offset") {
        if (!WholeNumber(value, 1, 2147483647)) return "--offset must be a whole number of 1 or more";
        options.offset = value;
    } else if (name == "--jobs") {
        const std::optional<int> jobs = WholeNumber(value, 1, 1024);
        if (!jobs) return "--jobs must be a whole number from 1 to 1024";
        options.jobs = *jobs;
    } else {
        return "unknown option " + name;
    }
    return "";
}

// Parses the arguments; returns an error text, or "" when they are good.
std::string ParseArguments(const std::vector<std::string>& args, ImportOptions& options) {
    bool noConvert = false;
    const std::string complaint = ScanArguments(
        args, {{"--json", &options.json}, {"--no-convert", &noConvert}, {"--force", &options.force}},
        [&](const std::string& wav) { options.wavs.push_back(wav); },
        [&](const std::string& name, const std::string& value) { return TakeOption(name, value, options); });
    if (!complaint.empty()) return complaint;
    options.convert = !noConvert;
    if (options.wavs.empty()) return "no audio file given";
    if (options.out && options.wavs.size() > 1) return "--out can only be used with a single audio file";
    return "";
}

// Sets the Options tab as the user would: the accuracy toggle, the detection mode with its slider, and
// the data offset box.
void ApplyOptions(Workspace& ws, Host& host, const CommandMap& map, const ImportOptions& options) {
    const std::string toggle = "ChunksFast" + std::to_string(options.accuracy);
    ws.ui.Value(toggle) = 1;
    map.Run(toggle + "_Click", ws, host);
    if (options.manualStep) {
        ws.ui.Value("Autoslider1") = 1;
        map.Run("Autoslider1_Click", ws, host);
        ws.ui.Value("Slider2") = *options.manualStep;
        map.Run("Slider2_Click", ws, host);
    }
    if (options.offset) ws.ui.Text("txtBO") = *options.offset;
    ws.analysis.conversion = options.convert ? AudioConversion::kAlways : AudioConversion::kNever;
}

std::mutex startUpMutex;

FileResult ImportOneFile(const CommandContext& context, const ImportOptions& options, const std::string& wav,
                         int threads) {
    FileResult result;
    result.report.input = wav;
    Workspace ws;
    ImportHost host;
    {
        // Start-up may install missing files in the program folder: one session at a time.
        std::lock_guard<std::mutex> lock(startUpMutex);
        ws.folders = ResolveProgramFolders(context.home);
        std::string error;
        if (!CreateProgramFolders(ws.folders, &error)) {
            result.err = "vorn: " + error + "\n";
            result.failed = true;
            result.report.error = error;
            return result;
        }
        StartUp(ws, host);
    }
    ws.analysis.workerThreads = threads;
    const CommandMap map = BuildCommandMap();
    ApplyOptions(ws, host, map, options);
    const std::string target = options.out ? *options.out : ImportFolder(ws) + BaseName(wav) + ".vrn";
    if (!options.force && PathIsTaken(target)) {
        const std::string kept = target + " already exists; give --force to replace it";
        result.report.error = kept;
        result.err = "vorn import: " + wav + ": " + kept + "\n";
        result.failed = true;
        return result;
    }
    host.QueueDialogAnswer(wav);
    host.QueueDialogAnswer(target);
    map.Run("Command1aaaddded_Click", ws, host);
    result.messages = host.output.str();
    for (const std::string& warning : ws.run.warningsRaised) result.messages += warning + "\n";
    std::string errors;
    for (const std::string& error : DistinctErrors(ws)) errors += error + "\n";
    result.err = errors;
    result.failed = !ws.run.errorsRaised.empty();
    if (!result.failed) {
        result.out = target + "\n";
        result.report.output = target;
        result.messages += FileNamePart(wav) + ": " + LoudnessSummary(ws.loudness.buffer) + "\n";
    } else {
        errors.pop_back();
        result.report.error = errors;
    }
    return result;
}

std::string AbsolutePath(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.lexically_normal().string();
}

}  // namespace

int RunImportCommand(const CommandContext& context, const std::vector<std::string>& args) {
    ImportOptions options;
    const std::string problem = ParseArguments(args, options);
    if (!problem.empty()) {
        std::cerr << "vorn import: " << problem << "\n";
        return 1;
    }
    const SpectrumPatternsAhead patterns;  // made while the sessions start
    for (std::string& wav : options.wavs) wav = AbsolutePath(wav);
    if (options.out) options.out = AbsolutePath(*options.out);
    std::map<std::string, std::string> names;  // analyzer file name -> the audio file saved as it
    for (const std::string& wav : options.wavs) {
        const auto [first, fresh] = names.emplace(BaseName(wav), wav);
        if (!fresh) {
            std::cerr << "vorn import: " << first->second << " and " << wav
                      << " would be saved as the same analyzer file " << BaseName(wav) << ".vrn\n";
            return 1;
        }
    }
    const int files = static_cast<int>(options.wavs.size());
    const int jobs = std::min(files, options.jobs > 0 ? options.jobs : WorkerPool::CoreCount());
    const int threadsPerFile = std::max(1, WorkerPool::CoreCount() / jobs);
    std::vector<FileResult> results(static_cast<size_t>(files));
    ProgressLine progress("vorn import", files, !context.quiet);
    ForEachFileInParallel(files, jobs, progress, [&](size_t i) {
        results[i] = ImportOneFile(context, options, options.wavs[i], threadsPerFile);
    });
    bool failed = false;
    std::vector<FileReport> reports;
    for (const FileResult& result : results) {
        if (!options.json && !context.quiet) std::cout << result.out;
        // Messages and errors keep their order within a file.
        std::cerr << (context.quiet ? result.err : result.messages + result.err);
        failed = failed || result.failed;
        reports.push_back(result.report);
    }
    if (options.json) std::cout << FileReportsJson(reports) << '\n';
    return failed ? 1 : 0;
}

}  // namespace vorn
