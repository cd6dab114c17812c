/*
 * Passes the arguments after the program name on and returns the result.
 */
#include <string>
#include <vector>

#include "cli/commands.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return vorn::RunCommandLine(args);
}
