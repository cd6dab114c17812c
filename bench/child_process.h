#pragma once
// Measuring work in child processes, so that peaks and times never mix: wall, CPU and peak memory of a
// whole child, and the time of the operation inside it when the child reports it as its first line.

#include <chrono>
#include <string>
#include <vector>

namespace vorn::bench {

struct Measurement {
    double wall = 0;       // s, the whole child process
    double operation = 0;  // s, the operation inside it (0 when the child did not say)
    double user = 0;       // s
    double system = 0;     // s
    double peakMb = 0;     // resident set of the child at its peak
    bool ok = false;
    double Cpu() const { return user + system; }
};

// Runs `program` with `arguments` (argv[1..]) and measures it; its standard output is read, its first
// line taken as the operation time, and the whole of it kept in `printed` when given. Standard error goes
// to /dev/null when `quiet`.
Measurement RunProgramMeasured(const std::string& program, const std::vector<std::string>& arguments,
                               bool quiet = false, std::string* printed = nullptr);
// This bench program started again with "--child" and `job`.
Measurement RunMeasured(const std::vector<std::string>& job);
// The run with the least wall time of `runs`, with the least operation time of any run (on a shared
// machine the others waited for the processor).
Measurement BestOf(int runs, const std::vector<std::string>& job);
Measurement BestProgramOf(int runs, const std::string& program, const std::vector<std::string>& arguments);

// The seconds the operation itself took inside the child, for the parent to read: its first line of output.
void ReportOperationTime(std::chrono::steady_clock::time_point start);

std::string LoadAverage();
void PrintRow(const std::string& what, const Measurement& m, const std::string& note = "");

}  // namespace vorn::bench
