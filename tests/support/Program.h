#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace support {

// A program to run without a shell, as the tests run the game and its tools.
struct Program {
    std::vector<std::string> args;  // the program first
    std::filesystem::path workDir;  // empty: this process's
    // Where its standard streams go; empty: from and to /dev/null. Errors may be the output's
    // file, the two then interleaved as they were written.
    std::filesystem::path input, output, errors;
    // The whole environment it gets; none: this process's.
    std::optional<std::vector<std::string>> environment;
    // A program still running after this many seconds is killed (0: it is waited for).
    double giveUpAfter = 0;
};

// The status it exited with, 128 + the signal that ended it, -1 when it could not start, or -2
// when it was killed for running too long.
int run(const Program& program);

// This process's environment without the variables `dropped`.
std::vector<std::string> environmentWithout(const std::vector<std::string>& dropped);

}  // namespace support
