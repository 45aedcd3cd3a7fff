#pragma once

#include "profiles/command_line.h"

#include <string>
#include <sys/types.h>
#include <vector>

// The program a command names: an absolute path as it stands, a relative path with a "/" under
// the first of the given folders (the tool folder), otherwise the first executable file of that
// name in the given folders and then in PATH. "" when there is none.
std::string FindProgram(const std::string& name, const std::vector<std::string>& folders);

// One started program, without a shell. Owns the process until it has been reaped.
class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    // Standard handles of the child; -1 gives it /dev/null.
    struct Stdio {
        int in = -1;
        int out = -1;
        int err = -1;
    };

    // Starts args[0] (looked up with FindProgram) in the folder `workingDir`, in a process
    // group of its own so a terminal's Ctrl-C reaches only this program. Returns 0 or the
    // error number of the failure.
    int Start(const CommandArgs& args, const std::vector<std::string>& searchFolders,
              const std::string& workingDir, Stdio stdio);

    bool Running() const { return m_pid > 0; }
    // Waits up to timeoutMs (0: only looks) for the process to end; true when it has ended
    // and been reaped, or was never started.
    bool WaitFor(int timeoutMs);
    // Asks the process and the programs it started to end (SIGTERM), and kills them when it
    // has not ended in a few seconds.
    void Terminate();
    // How the last reaped process ended: its exit code, 128 + the signal that ended it, or -1
    // while none has ended.
    int ExitStatus() const { return m_exitStatus; }

private:
    void Reaped(int status);

    void Reap();

    pid_t m_pid = -1;
    int m_pidfd = -1;
    int m_exitStatus = -1;
};
