/*
 * Holds the help of the commands as one table and builds the help texts from it. CommandHelps owns
 * the table; FindCommandHelp and OptionTakesValue look things up in it, and ProgramHelpText and
 * CommandHelpText lay it out through OptionLine, so the printed help and the lookups agree on
 * which options a command has and which take a value. The texts are returned as strings, and
 * printing is left to the caller.
 */
#include "cli/command_help.h"

namespace vorn {
namespace {

// Shared by both help texts, so the wording is kept in one place. RunAlbumCommand and
// RunAverageCommand follow it: 2 when the arguments do not parse, 1 when the session does not
// start. The details of import name its own status for bad arguments, so a change here has to be
// weighed against that entry.
constexpr const char* kExitStatus =
    "Exit status: 0 when everything succeeded, 1 when something failed (a file that could not be read\n"
    "or written, an error of the analysis), 2 for a usage error (an unknown option, a missing value).\n";

// Lays out one row with its text behind the first 26 characters. `--out FILE` takes 2 + 5 + 1 + 4
// = 12 characters and gets 14 spaces. `--dynamics-amount PERCENT` takes 2 + 17 + 1 + 7 = 27, so
// its text goes to a new line behind 26 spaces.
std::string OptionLine(const char* name, const char* value, const char* text) {
    std::string line = std::string("  ") + name;
    // An empty value marks a flag or a command name and adds no trailing space. The pointer is
    // read without a test, so callers pass "" and not null.
    if (*value) line += std::string(" ") + value;
    // The test is strict: a start of 25 characters, such as `--export-eq FORMAT=FILE`, still gets
    // one space, while 26 would leave no gap and takes the new line. It also keeps the subtraction
    // below from wrapping, since size() is unsigned.
    if (line.size() < 26)
        line.append(26 - line.size(), ' ');
    else
        line += "\n" + std::string(26, ' ');
    // The text is appended as it stands, without wrapping, and the closing line break lets callers
    // join rows directly.
    return line + text + "\n";
}

// For average this gives `vorn [--home DIR] [--quiet] average [OPTIONS] [--] FILE.vrn...`; the
// operands come from the table word for word.
std::string Synopsis(const CommandHelp& command) {
    return std::string("vorn [--home DIR] [--quiet] ") + command.name + " [OPTIONS] [--] " + command.operands;
}

}  // namespace

// Entries are given by position: name, operands, summary, options and details; an option is its
// name, the name of its value and its text. An empty value says the option is a flag, and
// OptionTakesValue depends on that. The table does not drive the parsing in album and average,
// which test their option names themselves, so a new option there has to be added in both places.
const std::vector<CommandHelp>& CommandHelps() {
    // A function static is built once, on the first call, and lives until the program ends, so
    // references and pointers into it stay valid. The order of the entries is the order in which
    // ProgramHelpText lists the commands.
    static const std::vector<CommandHelp> commands = {
        {"import",
         "AUDIO...",
         "analyse audio files into analyzer files (.vrn)",
         {{"--out", "FILE", "the analyzer file to write (one audio file only)"},
          {"--accuracy", "LEVEL", "fast, average, good or best (the default)"},
          {"--manual-step", "K", "manual detection with the step K (1 to 1000)"},
          {"--offset", "N", "the data offset (a whole number of 1 or more)"},
          {"--jobs", "N", "files imported at once (1 to 1024; default: one per core)"},
          {"--no-convert", "", "refuse files that are not 16-bit 44100 Hz WAV instead of converting them"},
          {"--force", "", "replace analyzer files that already exist"},
          {"--json", "", "print one JSON object: per file the path read, the file written, the error"}},
         "Without --out each analyzer file is saved in the Sources folder of the program folder under the\n"
         "name of its audio file. Audio files that are not 16-bit 44100 Hz WAV are converted first.\n"
         "An analyzer file that already exists is kept and its audio file is not imported, unless --force.\n"
         "Prints the path of each analyzer file written.\n"
         "Bad arguments end the import with status 1, as in earlier versions.\n"},
        {"convert",
         "AUDIO...",
         "convert audio files to 16-bit 44100 Hz WAV",
         {{"--out", "FILE", "the WAV file to write (one audio file only)"},
          {"--out-dir", "DIR", "write the WAV files into DIR"},
          {"--jobs", "N", "files converted at once (1 to 1024; default: one per core)"},
          {"--dither", "", "add dither when reducing to 16 bits"},
          {"--force", "", "replace WAV files that already exist"},
          {"--json", "", "print one JSON object: per file the path read, the file written, the error"}},
         "Without --out or --out-dir a file is written beside its input as NAME.wav (NAME-16bit.wav when\n"
         "the input is itself NAME.wav). A WAV file that already exists is kept and its input is not\n"
         "converted, unless --force. Prints the path of each file written.\n"},
        {"compare",
         "SOURCE.vrn REFERENCE.vrn",
         "compare a source with a reference",
         {{"--qfinal", "Q", "the Q of the EQ Final smoothing"},
          {"--qmulti", "Q", "the Q of the multiband smoothing (renders the multiband again)"},
          {"--crossovers", "A,B,C", "the three multiband crossover frequencies"},
          {"--deviation", "MODE", "source, reference or off"},
          {"--layout", "NAME", "the graphic EQ layout (see below)"},
          {"--json", "", "print the results as one JSON object instead of the summary"},
          {"--full-data", "FILE", "save the whole comparison as a full data file (.vfd)"},
          {"--document", "FILE", "save the mastering document"},
          {"--snapshot", "CHART=FILE",
           "save a chart as a picture: PNG for a .png FILE, else BMP (may be given again)"},
          {"--report", "FILE", "save the mastering report as a PDF file (charts, tables, loudness)"},
          {"--firium", "FILE", "save the Firium 50 band preset"},
          {"--ceiling", "DBTP", "the true peak ceiling of the delivery, -20 to 0 dBTP"},
          {"--amount", "PERCENT", "how much of the EQ in use to apply, -100 to 200 (default 100)"},
          {"--export-eq", "FORMAT=FILE",
           "export the EQ in use (see --eq) at the amount (may be given again)"},
          {"--export-dynamics", "FILE", "write the multiband compression advice as text"},
          {"--dynamics-amount", "PERCENT", "the compression advice's amount, 0 to 100 (default 100)"},
          {"--mix", "AUDIO",
           "the source's audio, to correct the compression advice on it as the preview does (default: "
           "the audio the source's analyzer file names)"},
          {"--filters", "N", "filters of the parametric export, 1 to 31 (default 10)"},
          {"--taps", "N", "taps of the FIR exports, a power of two (default 16384)"},
          {"--outside-range", "", "correct only where the source leaves the range of an averaged reference"},
          {"--eq", "match|final",
           "the EQ of the advice, the exports and the report: the Match EQ (default) or the EQ Final"},
          {"--width", "PERCENT", "how much of the Match EQ's Side correction, 0 to 200 (default 100)"}},
         "Charts: spectrum eqsuggestion eqfinal eqpreset multiband signals\n"
         "EQ export formats: csv json graphiceq parametric fir fir-min (impulse responses: 32-bit float "
         "WAV,\n"
         "44100 Hz, stereo; fir is linear phase, fir-min minimum phase)\n"
         "csv and json carry Left, Right, Mid and Side; with the Match EQ, fir and fir-min\n"
         "are a Mid/Side pair (channel 1 Mid, channel 2 Side), graphiceq and parametric its Mid.\n"
         "Layouts: standard15 standard31 keys samsung15 alesis24 sonic10 sonic20 firium50 bottom55\n"
         "         lowmids49 highmids41 highs41 full100\n"},
        {"render",
         "MIX",
         "render the mix with the advice: band compression, Match EQ, loudness gain, true-peak limiter",
         {{"--source", "S.vrn", "the mix's analyzer file (without it the mix is analysed first)"},
          {"--reference", "R.vrn", "the reference's analyzer file"},
          {"--out", "FILE", "the preview to write (.wav or .flac)"},
          {"--amount", "PERCENT", "the EQ amount, -100 to 200 (default 100)"},
          {"--qfinal", "Q", "the Q of the EQ Final smoothing"},
          {"--ceiling", "DBTP", "the true peak ceiling, -20 to 0 dBTP (default -1)"},
          {"--bits", "16|24|32f", "the samples of the preview (default 24; FLAC: 16 or 24)"},
          {"--no-limiter", "", "leave the limiter out (and with it the corrections after it)"},
          {"--eq", "match|final", "the EQ rendered: the Match EQ (default) or the EQ Final"},
          {"--width", "PERCENT", "how much of the Match EQ's Side correction, 0 to 200 (default 100)"},
          {"--max-limiting", "DB", "the most limiting the loudness correction may take, 0 to 30 (default 6)"},
          {"--dynamics", "on|off",
           "compress each band as advised before the EQ (default on, off with --eq final)"},
          {"--dynamics-amount", "PERCENT", "how much of the advised compression, 0 to 100 (default 100)"},
          {"--json", "", "print what was done and how close the preview came as one JSON object"}},
         "The comparison is made as `vorn compare S.vrn R.vrn` makes it. By default, when both analyzer\n"
         "files carry their tonal profile and band dynamics: each band is compressed as advised (the ratios\n"
         "corrected by one pass through the compressors), the Match EQ at the amount and width becomes a\n"
         "Mid/Side linear-phase FIR, the gain brings the result to the reference's integrated loudness and\n"
         "the limiter keeps its true peak under the ceiling. After the limiter the output is measured and\n"
         "the gain corrected until it reaches the reference's loudness (within Max Limiting), and the Match\n"
         "EQ corrected by what the limiter did to the tone (at most 3 times, until within 0.05 dB per 1/3\n"
         "octave). A nearly mono reference leaves the mix's width as it is. Files without the measurements\n"
         "get the EQ Final and no compression. Prints the file written and what was done: the EQ, the\n"
         "compression, the gain, the limiter, the output's loudness and true peak, and how close its tone\n"
         "and width came to the reference's, all measured on the written file.\n"},
        {"average",
         "FILE.vrn...",
         "average analyzer files into one",
         {{"--source", "", "average sources (names that do not begin with \"@\")"},
          {"--reference", "", "average references (names that begin with \"@\")"},
          {"--out", "FILE", "the analyzer file to write"},
          {"--json", "", "print one JSON object: per file the path read, the file written, the error"}},
         "Files of the other kind are left out with a message. FILE.vrn=WEIGHT gives a file a weight (a\n"
         "number above 0; 1 when omitted). The average keeps the lowest and highest value of its files.\n"},
        {"album",
         "TRACK.vrn...",
         "the album table of tracks against a reference",
         {{"--reference", "FILE", "the reference analyzer file the tracks are seen against"},
          {"--json", "", "print the table as one JSON object"}},
         "One row per track: integrated loudness, true peak and PLR (when measured), spectral tilt in dB "
         "per\n"
         "octave (50 Hz to 16 kHz), spectral deviation from the reference (mean of the mono EQ suggestion,\n"
         "30 Hz to 16 kHz) and the gain to the reference's loudness; then the album's lowest, highest and\n"
         "spread of each column.\n"},
        {"listen",
         "MIX [PREVIEW] [REFERENCE...]",
         "play the mix, its preview and references level-matched on the default audio output",
         {{"--no-preview", "", "the files after MIX are all references"},
          {"--slot", "N", "play slot N (1 the mix, 2 the preview, then the references) and exit"},
          {"--start", "S", "start S seconds into the file"},
          {"--length", "S", "play S seconds and exit"},
          {"--as-is", "", "play every file at its own level"},
          {"--play-as", "NAME",
           "play every file as a service would normalise it (resources/play_services.txt)"}},
         "Every file plays at the integrated loudness of the quietest, measured when it is opened. On a\n"
         "terminal: Space plays and pauses, 1-9 choose a slot, Left/Right seek 5 s, L marks the loop's "
         "start,\n"
         "end, or clears it, S has the references follow the mix's position (Sync), q quits. With --slot,\n"
         "--start or --length, or when standard input is not a terminal, one stretch plays and the command\n"
         "exits. Exit status 1 when there is no output device or a file cannot be read.\n"},
    };
    return commands;
}

// Finds a command by its exact name, case included, and gives null for any other word, so the
// caller must test the result. The pointer leads into the table and is not to be freed.
const CommandHelp* FindCommandHelp(const std::string& name) {
    for (const CommandHelp& command : CommandHelps())
        if (name == command.name) return &command;
    return nullptr;
}

// Answers for one command, since the same name can differ between them: `--reference` takes a file
// in render and album but is a flag in average. False means a flag or a name the table lacks, and
// the two cannot be told apart here. The global options are not in the table, so --home gives
// false although it takes a value.
bool OptionTakesValue(const CommandHelp& command, const std::string& option) {
    for (const OptionHelp& o : command.options)
        if (option == o.name) return *o.value != '\0';
    return false;
}

// Builds the general help. The commands come from the table, so a new entry appears without a
// change here; the global options are written out by hand, and CommandHelpText repeats some of
// them, so a change to one of those belongs in both.
std::string ProgramHelpText() {
    std::string text =
        "VORN Ostrevan 1.0 - mastering advice for a finished mix\n"
        "\n"
        "Usage:\n"
        "  vorn [--home DIR]                       open the main window\n"
        "  vorn [--home DIR] [--] FILE...          open the window with files, as if dropped on it\n"
        "  vorn [GLOBAL OPTIONS] COMMAND [OPTIONS] [--] ARGUMENTS...\n"
        "  vorn help [COMMAND] | vorn COMMAND --help\n"
        "  vorn --version\n"
        "\n"
        "Commands:\n";
    // A command has no value, so an empty one is passed, and the summaries line up with the option
    // texts: a row for import starts with 8 characters and gets 18 spaces.
    for (const CommandHelp& command : CommandHelps()) text += OptionLine(command.name, "", command.summary);
    // The neighbouring literals merge before any + is applied, and each + then has a std::string
    // on one side because OptionLine returns one.
    text +=
        "\n"
        "Global options (anywhere on the line):\n" +
        OptionLine("--home", "DIR", "the program folder (database, settings, presets)") +
        OptionLine("-q, --quiet", "", "print only errors (and what --json asks for)") +
        OptionLine("-h, --help", "", "show this help, or the help of the command") +
        OptionLine("--version", "", "show the version") +
        OptionLine("--", "", "end of options: what follows are file names") +
        "\n"
        "The program folder is --home DIR, else $VORN_HOME, else $XDG_DATA_HOME/VORN (~/.local/share/VORN).\n"
        "A progress line is shown on standard error for several files when it is a terminal.\n"
        "\n" +
        kExitStatus;
    return text;
}

std::string CommandHelpText(const CommandHelp& command) {
    std::string text = std::string("Usage: ") + Synopsis(command) + "\n" + command.summary + "\n\nOptions:\n";
    for (const OptionHelp& option : command.options)
        text += OptionLine(option.name, option.value, option.text);
    // These rows are added for every command because the table does not hold them; --version is
    // listed in the general help alone.
    text += OptionLine("--home", "DIR", "the program folder") +
            OptionLine("-q, --quiet", "", "print only errors (and what --json asks for)") +
            OptionLine("-h, --help", "", "show this help") +
            OptionLine("--", "", "end of options: what follows are file names");
    // The blank line is added just when there are details; an empty string stands for none, and a
    // null pointer is not allowed.
    if (*command.details) text += std::string("\n") + command.details;
    // The option rows and the details end with their own line break, so this one makes an empty
    // line before the exit status.
    return text + "\n" + kExitStatus;
}

}  // namespace vorn
