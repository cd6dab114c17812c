#pragma once
// Runs the built `vorn` program with an argument text of the test's own making (paths from its own
// temporary folder, so no quoting is needed) and returns what it printed on stdout and stderr.

#include <array>
#include <cstdio>
#include <string>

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

}  // namespace vorn::testing
