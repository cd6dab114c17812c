// vorn average --source|--reference FILE.vrn... --out FILE.vrn
#include <iostream>

#include "batch/batch_runner.h"
#include "cli/commands.h"
#include "cli/headless_session.h"
#include "core/program_folders.h"

namespace vorn {
namespace {

struct AverageOptions {
    AverageKind kind = AverageKind::kSource;
    bool kindGiven = false;
    std::vector<std::string> files;
    std::string out;
};

// Parses the arguments; returns false with `error` filled on a usage error.
bool ParseAverageOptions(const std::vector<std::string>& args, AverageOptions& options, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--source" || arg == "--reference") {
            const AverageKind kind = arg == "--source" ? AverageKind::kSource : AverageKind::kReference;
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
            error = "unknown option '" + arg + "'";
            return false;
        } else {
            options.files.push_back(arg);
        }
    }
    if (!options.kindGiven)
        error = "give --source or --reference";
    else if (options.files.empty())
        error = "give the analyzer files to average";
    else if (options.out.empty())
        error = "give the file to write with --out";
    return error.empty();
}

}  // namespace

int RunAverageCommand(const CommandContext& context, const std::vector<std::string>& args) {
    AverageOptions options;
    std::string error;
    if (!ParseAverageOptions(args, options, error)) {
        std::cerr << "vorn average: " << error << "\n"
                  << "usage: vorn [--home DIR] average --source|--reference FILE.vrn... --out FILE.vrn\n";
        return 2;
    }
    HeadlessSession session;
    if (!StartHeadless(session, context.home)) return 1;
    std::vector<AverageItem> items;
    for (const std::string& file : options.files) {
        const std::string name = FileNamePart(file);
        if (!IsNameOfKind(name, options.kind))
            std::cerr << "vorn average: " << file << " is left out: "
                      << (options.kind == AverageKind::kSource ? "a source name does not begin with \"@\""
                                                               : "a reference name begins with \"@\"")
                      << "\n";
        items.push_back({0, name, file});
    }
    session.host.QueueDialogAnswer(options.out);
    AverageAnalyzerFiles(session.ws, session.host, options.kind, items);
    return FinishHeadless(session);
}

}  // namespace vorn
