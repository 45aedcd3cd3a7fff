/*
 * Helpers for the display-session tests' children: a PATH search, a fork and exec that silences
 * the child and sets its environment and folder, a 20 ms polling wait, and a stop that escalates
 * from SIGTERM to SIGKILL through that wait.
 */
#include "tests/support/session_processes.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // Runs one pass more than there are colons so the last folder is tried; PATH "/a:/b" gives
    // "/a/prog" then "/b/prog".
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string candidate = folders.substr(start, end - start) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

pid_t SpawnQuiet(std::vector<std::string> args, const Environment& environment,
                 const std::string& workingDir, int keepFd) {
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // The three dup2 calls put stdin, stdout and stderr on /dev/null.
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        // Clearing the descriptor flags removes close-on-exec, so keepFd survives execvp.
        if (keepFd >= 0)
            fcntl(keepFd, F_SETFD, 0);
        // setenv runs in the child only, leaving the test process's environment unchanged.
        for (const auto& [name, value] : environment)
            setenv(name.c_str(), value.c_str(), 1);
        // 126 marks a failed chdir, 127 below a failed exec.
        if (!workingDir.empty() && chdir(workingDir.c_str()) != 0)
            _exit(126);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return child;
}

int WaitForExit(pid_t pid, int timeoutMs) {
    int status = 0;
    // Checks timeoutMs / 20 + 1 times; a timeout of 0 checks once.
    for (int waited = 0; waited <= timeoutMs; waited += 20) {
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid)
            return status;
        if (ended < 0) // not ours, or reaped already
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

void StopProcess(pid_t& pid) {
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    if (WaitForExit(pid, 2000) == -1) {
        kill(pid, SIGKILL);
        int status = 0;
        // The blocking wait reaps the killed child.
        waitpid(pid, &status, 0);
    }
    pid = -1;
}

} // namespace testsupport
