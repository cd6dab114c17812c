// Global options anywhere, "--", help per command, --json as one JSON value, --quiet and the progress
// line, through the built program.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "database/database_fixture.h"
#include "support/temp_folder.h"
#include "support/wav_maker.h"

namespace vorn::testing {
namespace {

// Keeps the two output streams apart, so a test can require that stdout stays empty or holds
// nothing but JSON.
struct ShellRun {
    std::string out;
    std::string err;
    int status = 0;  // exit status
};

// Runs `vorn ARGS` in `folder` (the working folder), stdout through a pipe, stderr into a file.
ShellRun Vorn(const TempFolder& folder, const std::string& args) {
    // The cd lets the tests use relative names, so VORN_BINARY must be a path that still works
    // from another folder. The stderr file is overwritten by each run.
    const std::string command =
        "cd " + folder.Path() + " && " + VORN_BINARY + " " + args + " 2>" + folder.File("stderr.txt");
    ShellRun run;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
    // pclose waits for the shell to end, so the stderr file is complete when it is read on the
    // next line. WEXITSTATUS unpacks the exit code, which the tests compare with 0, 1 and 2.
    run.status = WEXITSTATUS(pclose(pipe));
    run.err = folder.Read("stderr.txt");
    return run;
}

// Returns stdout alone and drops the exit status, so callers must judge by the text.
std::string Capture(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
    pclose(pipe);
    return out;
}

// Parses `json` with Python's parser (the whole text must be one JSON value) and prints, per entry of
// "files", the name read, whether a file was written and whether an error was given, then the count of
// other errors; "INVALID" when the text is not exactly one JSON value of that shape.
std::string FileReportSummary(const TempFolder& folder, const std::string& json) {
    // Passing the JSON through a file avoids quoting it for the shell.
    folder.Write("out.json", json);
    // The script stands in single quotes for the shell, so it may contain double quotes only.
    // Names are reduced to their last part, which keeps the expected text independent of the
    // temporary folder.
    return Capture(
        "python3 -c 'import json,sys,os\n"
        "try:\n"
        "  v=json.load(open(sys.argv[1]))\n"
        "  for f in v[\"files\"]: print(os.path.basename(f[\"input\"]), f[\"output\"] is not None, "
        "f[\"error\"] is not None)\n"
        "  print(\"errors\", len(v[\"errors\"]))\n"
        "except Exception as e: print(\"INVALID\", e)' " +
        folder.File("out.json"));
}

// Gives each test its own folder with names that are awkward on a command line: two start with
// dashes and could be taken for options, and one starts with @, which marks a reference for
// average.
class Conventions : public ::testing::Test {
  protected:
    void SetUp() override {
        folder.Write("a.wav", MakeWav(MusicLikeFrames(9000)));
        folder.Write("--odd.wav", MakeWav(MusicLikeFrames(9000)));
        folder.Write("-x.vrn", AnalyzerFileText({}, -20, -10, -40));
        folder.Write("b.vrn", AnalyzerFileText({}, -30, -20, -50));
        folder.Write("@ref.vrn", AnalyzerFileText({}, -25, -15, -45));
    }
    // Import stores its result under the home folder, so this shows both that the import worked
    // and that --home was obeyed.
    bool InSources(const std::string& name) const {
        return std::filesystem::exists(folder.File("home/VORN Files/Sources/" + name));
    }
    TempFolder folder;
};

TEST_F(Conventions, GlobalOptionsWorkBeforeAndAfterTheCommand) {
    const std::vector<std::string> lines = {
        "--home home import a.wav",
        "import a.wav --home home",
        "import --home home a.wav --accuracy fast",
        "import --quiet a.wav --home=home",
    };
    for (const std::string& line : lines) {
        // Without this, a.vrn from the line before would satisfy the check even if the present
        // line imported nothing.
        std::filesystem::remove_all(folder.File("home"));
        const ShellRun run = Vorn(folder, line);
        EXPECT_EQ(run.status, 0) << line << "\n" << run.err;
        EXPECT_TRUE(InSources("a.vrn")) << line;
    }
    // The home folder still holds a.vrn from the last loop pass, so this also covers importing the
    // same file again.
    EXPECT_EQ(Vorn(folder, "import --quiet a.wav --home home").out, "");
}

TEST_F(Conventions, DoubleDashEndsTheOptions) {
    // Without "--" the names read as options and are refused.
    EXPECT_EQ(Vorn(folder, "--home home import --odd.wav").status, 1);
    // convert and average report the refused name as a usage error with status 2, while import
    // ends with 1.
    EXPECT_EQ(Vorn(folder, "--home home convert --odd.wav").status, 2);
    EXPECT_EQ(Vorn(folder, "--home home average --source -x.vrn b.vrn --out avg.vrn").status, 2);

    ShellRun run = Vorn(folder, "--home home import -- --odd.wav");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(InSources("--odd.vrn"));
    run = Vorn(folder, "convert --out-dir . -- --odd.wav --home home");  // --home after "--" is a file
    // One bad input does not stop the others: --odd.wav is converted, and the status is 1 because
    // the name --home cannot be read as a file.
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(std::filesystem::exists(folder.File("--odd-16bit.wav"))) << run.err;
    EXPECT_NE(run.err.find("--home"), std::string::npos) << run.err;
    // Files after "--" join the group opened by --source, even though --out and its value stand in
    // between.
    run = Vorn(folder, "average --home home --source --out avg.vrn -- -x.vrn b.vrn");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(folder.File("avg.vrn")));
}

TEST_F(Conventions, HelpForEachCommandAndUsageErrorsExitWithTwo) {
    // The three ways to ask for help must print the same text, with or without a global option in
    // front.
    for (const std::string command : {"import", "convert", "compare", "average"}) {
        const ShellRun help = Vorn(folder, "help " + command);
        EXPECT_EQ(help.status, 0) << command;
        EXPECT_NE(help.out.find("Usage: vorn [--home DIR] [--quiet] " + command), std::string::npos)
            << help.out;
        EXPECT_NE(help.out.find("Exit status"), std::string::npos) << command;
        EXPECT_EQ(Vorn(folder, command + " --help").out, help.out) << command;
        EXPECT_EQ(Vorn(folder, "--home home " + command + " -h").out, help.out) << command;
    }
    const ShellRun program = Vorn(folder, "help");
    EXPECT_EQ(program.status, 0);
    EXPECT_EQ(program.out, Vorn(folder, "--help").out);
    struct Case {
        std::string args;
        std::string message;
    };
    // Each wrong line must end with status 2, write nothing to stdout and name its own problem. A
    // bare word such as frobnicate counts as an unknown command, while missing.vfd, a folder or a
    // name after "--" is treated as a file to open and gets a file message.
    const Case cases[] = {
        {"help frobnicate", "no command 'frobnicate'"},
        {"--frobnicate", "unknown option '--frobnicate'"},
        {"import a.wav --home", "--home needs a folder"},
        {"frobnicate", "unknown command or option 'frobnicate'"},
        {"-- missing.wav", "missing.wav: no such file"},
        {"missing.vfd", "missing.vfd: no such file"},
        {".", ".: not a file that can be opened"},
        {"convert a.wav --jobs 0", "--jobs must be a whole number"},
        {"compare b.vrn", "needs a SOURCE and a REFERENCE"},
        {"compare b.vrn --bogus", "unknown option '--bogus'"},
        {"compare b.vrn --qfinal", "--qfinal needs a value"},
        {"render a.wav --bogus", "unknown option --bogus"},
    };
    for (const Case& c : cases) {
        const ShellRun run = Vorn(folder, c.args);
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_EQ(run.out, "") << c.args;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args << "\n" << run.err;
    }
}

TEST_F(Conventions, JsonOfEachCommandIsOneValueOnStdout) {
    struct Case {
        std::string args;
        std::string summary;
        int status;
    };
    // A missing input gets its own entry with an error, makes the status 1 and leaves the other
    // entries intact. A reference without a matching group is noted as an error in its entry, yet
    // average still succeeds with 0. When the out file cannot be written, the fault belongs to no
    // input, so it is counted under the general errors instead.
    const Case cases[] = {
        {"import a.wav missing.wav --json", "a.wav True False\nmissing.wav False True\nerrors 0\n", 1},
        {"import --json -- --odd.wav", "--odd.wav True False\nerrors 0\n", 0},
        {"convert a.wav missing.wav --out-dir . --json",
         "a.wav True False\nmissing.wav False True\nerrors 0\n", 1},
        {"average --source b.vrn @ref.vrn --out avg.vrn --json",
         "b.vrn True False\n@ref.vrn False True\nerrors 0\n", 0},
        {"average --source b.vrn --out no/such/avg.vrn --json", "b.vrn False False\nerrors 1\n", 1},
    };
    for (const Case& c : cases) {
        const ShellRun run = Vorn(folder, "--home home " + c.args);
        EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.err;
        EXPECT_EQ(FileReportSummary(folder, run.out), c.summary) << c.args << "\n" << run.out;
    }
    // compare reports one pair, not a list of files, so its JSON has another shape and is checked
    // by type and by one key.
    const ShellRun compare = Vorn(folder, "--home home compare b.vrn @ref.vrn --json");
    EXPECT_EQ(compare.status, 0) << compare.err;
    folder.Write("compare.json", compare.out);
    EXPECT_EQ(Capture("python3 -c 'import json,sys; v=json.load(open(sys.argv[1])); print(type(v).__name__, "
                      "\"ErrorMessages\" in v)' " +
                      folder.File("compare.json")),
              "dict True\n");
}

TEST_F(Conventions, ProgressLineOnlyOnATerminal) {
    folder.Write("b.wav", MakeWav(MusicLikeFrames(9000)));
    const ShellRun piped = Vorn(folder, "--home home import a.wav b.wav --jobs 1");
    ASSERT_EQ(piped.status, 0) << piped.err;
    // Here stderr is a file and stdout a pipe, so neither may carry the progress text or the
    // carriage return that redraws it.
    EXPECT_EQ(piped.err.find("files done"), std::string::npos) << piped.err;
    EXPECT_EQ(piped.err.find('\r'), std::string::npos);
    EXPECT_EQ(piped.out.find("files done"), std::string::npos);

    // `script` runs the program on a pseudo-terminal.
    const std::string onTerminal = "cd " + folder.Path() + " && script -qec '" + VORN_BINARY +
                                   " --home home convert a.wav b.wav --out-dir . --jobs 1' /dev/null";
    const std::string shown = Capture(onTerminal);
    EXPECT_NE(shown.find("vorn convert: 1 of 2 files done"), std::string::npos) << shown;
    // The outputs exist now: only --force replaces them.
    const std::string quiet =
        Capture(onTerminal.substr(0, onTerminal.size() - 11) + " --quiet --force' /dev/null");
    EXPECT_EQ(quiet, "");
}

}  // namespace
}  // namespace vorn::testing
