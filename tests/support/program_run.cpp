#include "tests/support/program_run.h"

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

int runProgram(const std::vector<std::string>& args, int signal, std::chrono::milliseconds delay) {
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
        _exit(127);
    }
    if (child < 0)
        return -1;
    if (signal) {
        std::this_thread::sleep_for(delay);
        kill(child, signal);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

} // namespace testsupport
