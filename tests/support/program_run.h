#pragma once

// Runs one of the project's programs as a child process, for tests of their command lines.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// Runs `args` (the program's path first) with standard input, output and error on /dev/null;
// when `signal` is not 0, sends it as soon as `ready` returns true (asked every 20 ms while
// the program runs). Returns the wait status.
int runProgram(const std::vector<std::string>& args, int signal = 0,
               const std::function<bool()>& ready = {});

// A readiness check for runProgram: true once the file `path`, or a file in the folder
// `path`, has existed for `time`.
std::function<bool()> existsFor(const std::string& path, std::chrono::milliseconds time);

} // namespace testsupport
