#pragma once
// Runs the built `vorn` program with an argument text of the test's own making (paths from its own
// temporary folder, so no quoting is needed) and returns what it printed on stdout and stderr.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "support/temp_folder.h"

namespace vorn::testing {

inline std::string RunVorn(const std::string& args, int* status) {
    const std::string command = std::string(VORN_BINARY) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
    *status = pclose(pipe);
    return out;
}

// What a run printed on stdout and on stderr, apart, and its wait status.
struct VornRun {
    std::string out;
    std::string err;
    int status = 0;
};

// The exit status of a run, -1 when it did not exit (a signal ended it).
inline int ExitStatus(const VornRun& run) {
    return WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1;
}

// Runs the program with the program folder "home" of `folder`; stderr goes through a file of the folder.
inline VornRun RunVorn(const TempFolder& folder, const std::string& args) {
    const std::string command = std::string(VORN_BINARY) + " --home " + folder.File("home") + " " + args +
                                " 2>" + folder.File("stderr.txt");
    VornRun run;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
    run.status = pclose(pipe);
    run.err = folder.Read("stderr.txt");
    return run;
}

}  // namespace vorn::testing
