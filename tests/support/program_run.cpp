/*
 * Starts one program as a child with its standard streams on /dev/null and waits for it,
 * optionally sending a signal once a readiness check passes; existsFor builds such a check from a
 * path appearing and lasting.
 */
#include "tests/support/program_run.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

int runProgram(const std::vector<std::string>& args, int signal,
               const std::function<bool()>& ready) {
    // argv points into this copy, which must outlive the execv call.
    std::vector<std::string> storage = args;
    std::vector<char*> argv;
    for (std::string& arg : storage)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = fork();
    if (child == 0) {
        freopen("/dev/null", "r", stdin);
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execv(argv[0], argv.data());
        // 127 marks a program that could not be executed; _exit keeps the child from running the
        // parent's exit handlers.
        _exit(127);
    }
    if (child < 0)
        return -1;
    int status = 0;
    if (signal) {
        // The loop also ends when the child exits on its own; status then already holds its wait
        // status and the blocking waitpid below leaves it as is.
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (!ready || ready()) {
                kill(child, signal);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    waitpid(child, &status, 0);
    return status;
}

std::function<bool()> existsFor(const std::string& path, std::chrono::milliseconds time) {
    using Clock = std::chrono::steady_clock;
    // Shared so every copy of the returned check sees one first-seen time, which stays set once
    // taken.
    auto seen = std::make_shared<Clock::time_point>();
    return [path, time, seen] {
        namespace fs = std::filesystem;
        std::error_code error;
        bool exists = fs::is_regular_file(path, error) ||
                      (fs::is_directory(path, error) && !fs::is_empty(path, error));
        if (!exists)
            return false;
        if (*seen == Clock::time_point{})
            *seen = Clock::now();
        return Clock::now() - *seen >= time;
    };
}

} // namespace testsupport
