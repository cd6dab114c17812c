// `vorn convert IN... [--out FILE | --out-dir DIR] [--jobs N] [--dither] [--force] [--json]`: each audio file
// the decoder reads becomes a 16-bit PCM WAV at 44100 Hz. Without --out or --out-dir a file is written beside
// its input as NAME.wav (NAME-16bit.wav when the input is itself NAME.wav). An existing output is replaced
// only with --force; without it that file is refused and the others are converted. Prints each path written;
// errors go to stderr and the other files are still converted.

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "analysis/worker_pool.h"
#include "audio/wav16_converter.h"
#include "cli/argument_scan.h"
#include "cli/commands.h"
#include "cli/json_output.h"
#include "cli/parallel_files.h"
#include "cli/progress_line.h"
#include "core/free_file_name.h"
#include "core/number_text.h"
#include "core/program_folders.h"

namespace vorn {
namespace {

// Filled by ParseArguments and only read afterwards, also by the worker threads.
struct ConvertOptions {
    std::vector<std::string> inputs;
    std::optional<std::string> out;
    std::optional<std::string> outDir;
    // 0 means --jobs was not given; RunConvertCommand then takes the core count, capped at the
    // number of files.
    int jobs = 0;
    bool dither = false;
    bool force = false;
    bool json = false;
};

// Returns "" when the arguments are good, else the complaint to print. Rules that involve several
// options are checked after the scan, because only then are all options and inputs known, whatever
// their order on the command line.
std::string ParseArguments(const std::vector<std::string>& args, ConvertOptions& options) {
    const std::string complaint = ScanArguments(
        args, {{"--json", &options.json}, {"--dither", &options.dither}, {"--force", &options.force}},
        [&](const std::string& input) { options.inputs.push_back(input); },
        [&](const std::string& name, const std::string& value) -> std::string {
            if (name == "--out") {
                options.out = value;
            } else if (name == "--out-dir") {
                options.outDir = value;
            } else if (name == "--jobs") {
                // The range starts at 1, so a given value can't be mistaken for the 0 that stands
                // for no --jobs.
                const std::optional<int> jobs = WholeNumber(value, 1, 1024);
                if (!jobs) return "--jobs must be a whole number from 1 to 1024";
                options.jobs = *jobs;
            } else {
                return "unknown option " + name;
            }
            return "";
        });
    if (!complaint.empty()) return complaint;
    if (options.inputs.empty()) return "no audio file given";
    if (options.out && options.outDir) return "give either --out or --out-dir, not both";
    if (options.out && options.inputs.size() > 1) return "--out can only be used with a single file";
    return "";
}

// Gives one spelling to paths that differ only in form, so that x/../a.wav and a.wav count as the
// same output in RunConvertCommand. The clean-up is purely lexical: symbolic links are not
// followed. If the absolute path cannot be formed, the text is returned as given.
std::string Normal(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.lexically_normal().string();
}

// The folder passed on must end in a slash. With --out-dir out/ the added slash gives out//, which
// the outer Normal folds into one.
std::string OutputFor(const ConvertOptions& options, const std::string& input) {
    if (options.out) return Normal(*options.out);
    const std::string folder = options.outDir ? Normal(*options.outDir) + "/" : FolderPart(Normal(input));
    return Normal(ConvertedWavPath(Normal(input), folder));
}

// Everything one conversion has to say, held back until all files are done, so that parallel jobs
// print whole texts in the order of the inputs.
struct FileResult {
    std::string out, err;
    std::string warning;  // left out by --quiet
    bool failed = false;
    FileReport report;
};

// Runs on a worker thread, so it prints nothing and reports only through its result. On failure
// the report has an error and no output path; on success it is the other way round.
FileResult ConvertOne(const std::string& input, const std::string& output,
                      const ConversionOptions& conversion, bool force) {
    FileResult result;
    result.report.input = input;
    if (!force && PathIsTaken(output)) {
        const std::string kept = output + " already exists; give --force to replace it";
        result.report.error = kept;
        result.err = "vorn convert: " + input + ": " + kept + "\n";
        result.failed = true;
        return result;
    }
    const ConversionResult converted = ConvertToWav16(input, output, conversion);
    if (!converted.ok) {
        result.err = "vorn convert: " + input + ": " + converted.error + "\n";
        result.failed = true;
        result.report.error = converted.error;
        return result;
    }
    result.out = output + "\n";
    result.report.output = output;
    // Clipping is not a failure: the file is written, its path is reported and the exit code stays
    // as it is. The JSON report does not mention it.
    if (converted.clippedSamples > 0)
        result.warning = "vorn convert: " + input + ": " + std::to_string(converted.clippedSamples) +
                         " samples were beyond full scale and were clipped\n";
    return result;
}

}  // namespace

// Returns 2 when the arguments are unusable or two outputs collide, 1 when at least one file
// failed, else 0. All output paths are worked out before the first conversion, so a collision
// stops the run with nothing written.
int RunConvertCommand(const CommandContext& context, const std::vector<std::string>& args) {
    ConvertOptions options;
    const std::string problem = ParseArguments(args, options);
    if (!problem.empty()) {
        std::cerr << "vorn convert: " << problem << "\n";
        return 2;
    }
    std::vector<std::string> outputs;
    std::set<std::string> seen;
    for (const std::string& input : options.inputs) {
        outputs.push_back(OutputFor(options, input));
        // Two workers must not write the same path. It happens with a.flac and a.mp3 in one
        // folder, which both become a.wav, or with x/a.flac and y/a.flac under one --out-dir.
        if (!seen.insert(outputs.back()).second) {
            std::cerr << "vorn convert: two files would be written as " << outputs.back() << "\n";
            return 2;
        }
    }
    const int files = static_cast<int>(options.inputs.size());
    // At least one file is certain here, since ParseArguments refuses an empty list.
    const int jobs = std::min(files, options.jobs > 0 ? options.jobs : WorkerPool::CoreCount());
    ConversionOptions conversion;
    conversion.dither = options.dither;
    // Shares the cores among the jobs: 3 files on 8 cores give 3 jobs with 8 / 3 = 2 threads each.
    // With --jobs 16 and 20 files the division gives 0, which is raised to 1.
    conversion.resamplerThreads = std::max(1, WorkerPool::CoreCount() / jobs);
    // Sized before the workers start: each one assigns only its own element, so the vector never
    // grows under them and needs no lock.
    std::vector<FileResult> results(static_cast<size_t>(files));
    ProgressLine progress("vorn convert", files, !context.quiet);
    ForEachFileInParallel(files, jobs, progress, [&](size_t k) {
        results[k] = ConvertOne(options.inputs[k], outputs[k], conversion, options.force);
    });
    bool failed = false;
    std::vector<FileReport> reports;
    for (const FileResult& result : results) {
        // With --json, standard output carries nothing but the JSON object. Errors still go to
        // stderr, even with --quiet.
        if (!options.json && !context.quiet) std::cout << result.out;
        std::cerr << result.err;
        if (!context.quiet) std::cerr << result.warning;
        failed = failed || result.failed;
        reports.push_back(result.report);
    }
    if (options.json) std::cout << FileReportsJson(reports) << '\n';
    return failed ? 1 : 0;
}

}  // namespace vorn
