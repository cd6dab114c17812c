#include <iostream>

#include "cli/commands.h"
#include "ui/run_window.h"

namespace vorn {
namespace {

constexpr const char* kUsage =
    "VORN Ostrevan 1.0 - mastering advice for a finished mix\n"
    "\n"
    "Usage:\n"
    "  vorn [--home DIR]                       open the main window\n"
    "  vorn [--home DIR] import AUDIO... [--out FILE] [--accuracy fast|average|good|best]\n"
    "                   [--manual-step K] [--offset N] [--jobs N] [--no-convert]\n"
    "                                          analyse audio files into analyzer files (files that\n"
    "                                          are not 16-bit 44100 Hz WAV are converted first)\n"
    "  vorn convert AUDIO... [--out FILE | --out-dir DIR] [--jobs N] [--dither]\n"
    "                                          convert audio files to 16-bit 44100 Hz WAV\n"
    "  vorn [--home DIR] compare SOURCE.vrn REFERENCE.vrn [options]\n"
    "                                          compare a source with a reference\n"
    "  vorn [--home DIR] average --source|--reference FILE.vrn... --out FILE.vrn\n"
    "                                          average analyzer files into one\n"
    "  vorn --help | --version\n"
    "\n"
    "The program folder (database, settings, presets) is --home DIR, else $VORN_HOME, else\n"
    "$XDG_DATA_HOME/VORN (~/.local/share/VORN).\n";

}  // namespace

int RunCommandLine(const std::vector<std::string>& args) {
    CommandContext context;
    size_t i = 0;
    while (i < args.size()) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--version") {
            std::cout << "vorn 1.0\n";
            return 0;
        }
        if (arg == "--home") {
            if (i + 1 >= args.size()) {
                std::cerr << "vorn: --home needs a folder\n";
                return 2;
            }
            context.home = args[i + 1];
            i += 2;
            continue;
        }
        break;
    }
    if (i >= args.size()) return RunWindow(context.home);
    const std::string command = args[i];
    const std::vector<std::string> rest(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
    if (command == "import") return RunImportCommand(context, rest);
    if (command == "compare") return RunCompareCommand(context, rest);
    if (command == "average") return RunAverageCommand(context, rest);
    if (command == "convert") return RunConvertCommand(context, rest);
    std::cerr << "vorn: unknown command or option '" << command << "'\n\n" << kUsage;
    return 2;
}

}  // namespace vorn
