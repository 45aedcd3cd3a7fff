#pragma once

// Runs one of the project's programs as a child process, for tests of their command lines.

#include <chrono>
#include <string>
#include <vector>

namespace testsupport {

// Runs `args` (the program's path first) with standard input, output and error on /dev/null;
// when `signal` is not 0, sends it `delay` after the start. Returns the wait status.
int runProgram(const std::vector<std::string>& args, int signal = 0,
               std::chrono::milliseconds delay = {});

} // namespace testsupport
