/*
 * Forks and executes a program, drains its standard output through a pipe, then collects its exit
 * status and resource usage into a Measurement. The bench's own jobs take the same path by
 * starting this binary again; a child job can print its operation time first, and the parent
 * parses it back. Early returns leave `ok` false.
 */
#include "child_process.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace vorn::bench {
namespace {

double TimeOf(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

}  // namespace

Measurement RunProgramMeasured(const std::string& program, const std::vector<std::string>& arguments,
                               bool quiet, std::string* printed) {
    std::vector<std::string> args = {program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(nullptr);
    int output[2];
    Measurement m;
    if (pipe(output) != 0) return m;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        close(output[1]);
        if (quiet) {
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) dup2(null, STDERR_FILENO);
        }
        execvp(argv[0], argv.data());
        // Reached only when execvp fails; _exit skips the exit handlers copied from the parent,
        // and 127 leaves `ok` false.
        _exit(127);
    }
    // The parent must drop its own write end, or the read loop below would never see end of file.
    close(output[1]);
    if (child < 0) {
        close(output[0]);
        return m;
    }
    std::string said;
    char piece[256];
    // Reading to the end comes before wait4: a child that fills the pipe would block and never
    // exit.
    for (ssize_t n; (n = read(output[0], piece, sizeof piece)) > 0;)
        said.append(piece, static_cast<size_t>(n));
    close(output[0]);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return m;
    m.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A first line of "0.250000" gives 0.25; output that does not start with a number gives 0.
    m.operation = std::atof(said.c_str());
    if (printed) *printed = said;
    m.user = TimeOf(usage.ru_utime);
    m.system = TimeOf(usage.ru_stime);
    // Linux reports ru_maxrss in KiB, so 204800 becomes 200.
    m.peakMb = static_cast<double>(usage.ru_maxrss) / 1024;
    m.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return m;
}

Measurement RunMeasured(const std::vector<std::string>& job) {
    std::vector<std::string> arguments = {"--child"};
    arguments.insert(arguments.end(), job.begin(), job.end());
    // Resolved in the child before the exec, the link still names this bench's binary.
    return RunProgramMeasured("/proc/self/exe", arguments);
}

namespace {

template <typename Run>
Measurement BestRun(int runs, Run run) {
    Measurement best = run();
    double operation = best.operation;
    for (int i = 1; i < runs; ++i) {
        const Measurement m = run();
        if (!m.ok) return m;
        if (m.wall < best.wall) best = m;
        operation = std::min(operation, m.operation);
    }
    best.operation = operation;
    return best;
}

}  // namespace

Measurement BestOf(int runs, const std::vector<std::string>& job) {
    return BestRun(runs, [&] { return RunMeasured(job); });
}

Measurement BestProgramOf(int runs, const std::string& program, const std::vector<std::string>& arguments) {
    return BestRun(runs, [&] { return RunProgramMeasured(program, arguments, true); });
}

void ReportOperationTime(std::chrono::steady_clock::time_point start) {
    std::printf("%.6f\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    std::fflush(stdout);
}

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

void PrintRow(const std::string& what, const Measurement& m, const std::string& note) {
    std::printf("  %-44s %8.3f %8.3f %8.3f %8.0f  %s%s\n", what.c_str(), m.wall, m.operation, m.Cpu(),
                m.peakMb, m.ok ? "" : "FAILED ", note.c_str());
}

}  // namespace vorn::bench
