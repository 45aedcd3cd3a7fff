// Child processes of the private display sessions the window tests start (a display server,
// its window manager or compositor, the programs on it): looking a program up, starting it
// quietly, ending it.
#pragma once

#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace testsupport {

using Environment = std::vector<std::pair<std::string, std::string>>;

// True when `program` is an executable in one of PATH's folders.
bool OnPath(const std::string& program);

// Starts `args` (looked up on PATH) with its input and output on /dev/null, the variables of
// `environment` set and, when given, in the folder `workingDir`; `keepFd` stays open in it.
pid_t SpawnQuiet(std::vector<std::string> args, const Environment& environment = {},
                 const std::string& workingDir = {}, int keepFd = -1);

// Waits up to `timeoutMs` for `pid` to end; its wait status, or -1 when it still runs.
int WaitForExit(pid_t pid, int timeoutMs);

// Ends `pid` (SIGTERM, SIGKILL after 2 s) and sets it to -1; nothing when it is -1 already.
void StopProcess(pid_t& pid);

} // namespace testsupport
