/*
 * Splits a command line into global options, a first word and the remaining arguments, then runs
 * what they ask for. ParseLine makes one pass over the arguments and fills a ParsedLine;
 * RunCommandLine tests that result in a fixed order: usage error, version, help, subcommand, and
 * last a list of files for the window. While parsing, the command help table tells which options
 * of a subcommand take a value, so that such a value is not mistaken for a global option.
 */
#include <filesystem>
#include <iostream>
#include <optional>

#include "cli/command_help.h"
#include "cli/commands.h"
#include "ui/run_window.h"

namespace vorn {
namespace {

// The command line with the global options taken out, wherever they stood.
struct ParsedLine {
    CommandContext context;
    bool help = false;
    bool version = false;
    bool endOfOptions = false;  // "--" seen before the first word
    std::string word;           // the command, "help", or the first file to open
    // After a leading "--" `word` stays empty and every operand lands here, the first one
    // included.
    std::vector<std::string> rest;
    std::string error;  // a usage error
};

bool IsOption(const std::string& arg) {
    // A lone "-" is too short to be an option and passes as an ordinary word.
    return arg.size() > 1 && arg[0] == '-';
}

ParsedLine ParseLine(const std::vector<std::string>& args) {
    ParsedLine line;
    const CommandHelp* command = nullptr;
    bool ended = false;  // after "--" every argument is an operand
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A leading "--" counts as having the word, so `vorn -- import` puts "import" into `rest`
        // as a file name and never looks it up as a command.
        const bool haveWord = !line.word.empty() || line.endOfOptions;
        if (!ended) {
            if (arg == "--") {
                ended = true;
                if (!haveWord)
                    line.endOfOptions = true;
                else if (command)
                    line.rest.push_back(arg);  // the command's own parser sees where its options end
                continue;
            }
            if (arg == "--home") {
                if (i + 1 >= args.size()) {
                    line.error = "--home needs a folder";
                    return line;
                }
                line.context.home = args[++i];
                continue;
            }
            if (arg.rfind("--home=", 0) == 0) {
                line.context.home = arg.substr(7);
                continue;
            }
            if (arg == "--quiet" || arg == "-q") {
                line.context.quiet = true;
                continue;
            }
            if (arg == "--help" || arg == "-h") {
                line.help = true;
                continue;
            }
            if (arg == "--version" && !haveWord) {
                line.version = true;
                continue;
            }
            // Only before the first word is an unknown option an error here; after it, the option
            // goes to `rest` for the command's own parser to judge.
            if (!haveWord && IsOption(arg)) {
                line.error = "unknown option '" + arg + "'";
                return line;
            }
            // Option and value move together so that the next pass does not test the value as a
            // global option: a value of "--quiet" stays a value. When the value is missing, the
            // option goes to `rest` alone and the command reports it.
            if (command && OptionTakesValue(*command, arg) && i + 1 < args.size()) {
                line.rest.push_back(arg);
                line.rest.push_back(args[++i]);
                continue;
            }
        }
        if (!haveWord) {
            line.word = arg;
            if (!ended) command = FindCommandHelp(arg);
        } else {
            line.rest.push_back(arg);
        }
    }
    return line;
}

int RunHelp(const std::vector<std::string>& topics) {
    if (topics.empty()) {
        std::cout << ProgramHelpText();
        return 0;
    }
    const CommandHelp* command = FindCommandHelp(topics[0]);
    if (!command || topics.size() > 1) {
        std::cerr << "vorn help: no command '" << topics[0] << "'; the commands are";
        for (const CommandHelp& c : CommandHelps()) std::cerr << ' ' << c.name;
        std::cerr << '\n';
        return 2;
    }
    std::cout << CommandHelpText(*command);
    return 0;
}

// `vorn FILE...`: every name must be an existing file; they open in the window as if dropped on it.
// `mayBeCommand`: the first name stood where a command goes, so a missing file may be a mistyped command.
int OpenFilesInWindow(const std::optional<std::string>& home, const std::vector<std::string>& files,
                      bool mayBeCommand) {
    for (const std::string& file : files) {
        std::error_code ec;
        // The error_code overload does not throw; a name that cannot be examined counts as not a
        // regular file. The window opens only after the whole list has passed, so one bad name
        // opens nothing.
        if (std::filesystem::is_regular_file(file, ec)) continue;
        const bool exists = std::filesystem::exists(file, ec);
        // A dot or slash marks a path: a missing "song.wav" gets the short message, while "imprt"
        // gets the unknown command message and the help.
        const bool looksLikeCommand = file.find_first_of("./") == std::string::npos;
        if (mayBeCommand && &file == &files.front() && !exists && looksLikeCommand)
            std::cerr << "vorn: unknown command or option '" << file << "' (and no such file)\n\n"
                      << ProgramHelpText();
        else
            std::cerr << "vorn: " << file
                      << (exists ? ": not a file that can be opened\n" : ": no such file\n");
        return 2;
    }
    return RunWindow(home, files);
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args) {
    const ParsedLine line = ParseLine(args);
    if (!line.error.empty()) {
        std::cerr << "vorn: " << line.error << "\n\n" << ProgramHelpText();
        return 2;
    }
    if (line.version) {
        std::cout << "vorn 1.0\n";
        return 0;
    }
    if (!line.endOfOptions && line.word == "help") return RunHelp(line.rest);
    const CommandHelp* command = line.endOfOptions ? nullptr : FindCommandHelp(line.word);
    // Tested before the dispatch, so `vorn compare --help` prints its help without compare
    // checking its arguments.
    if (line.help) {
        std::cout << (command ? CommandHelpText(*command) : ProgramHelpText());
        return 0;
    }
    if (line.endOfOptions) return OpenFilesInWindow(line.context.home, line.rest, false);
    if (line.word.empty()) return RunWindow(line.context.home, {});
    if (line.word == "import") return RunImportCommand(line.context, line.rest);
    if (line.word == "compare") return RunCompareCommand(line.context, line.rest);
    if (line.word == "average") return RunAverageCommand(line.context, line.rest);
    if (line.word == "convert") return RunConvertCommand(line.context, line.rest);
    if (line.word == "album") return RunAlbumCommand(line.context, line.rest);
    if (line.word == "render") return RunRenderCommand(line.context, line.rest);
    if (line.word == "listen") return RunListenCommand(line.context, line.rest);
    // The first word was no command, so it goes back in front of the others, in the order typed.
    std::vector<std::string> files = {line.word};
    files.insert(files.end(), line.rest.begin(), line.rest.end());
    return OpenFilesInWindow(line.context.home, files, true);
}

}  // namespace vorn
