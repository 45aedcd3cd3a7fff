#include "runner/child_process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kTerminateGraceMs = 3000;

bool IsExecutableFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

std::vector<std::string> PathFolders() {
    std::vector<std::string> folders;
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!rest.empty()) {
        std::size_t colon = rest.find(':');
        std::string folder(rest.substr(0, colon));
        folders.push_back(folder.empty() ? "." : folder);
        if (colon == std::string_view::npos)
            break;
        rest.remove_prefix(colon + 1);
    }
    return folders;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The child's standard handles: given descriptors, or /dev/null.
class SpawnActions {
public:
    SpawnActions() { posix_spawn_file_actions_init(&m_actions); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&m_actions); }
    posix_spawn_file_actions_t* get() { return &m_actions; }

    void Attach(int fd, int target, int openFlags) {
        if (fd >= 0)
            posix_spawn_file_actions_adddup2(&m_actions, fd, target);
        else
            posix_spawn_file_actions_addopen(&m_actions, target, "/dev/null", openFlags, 0);
    }

private:
    posix_spawn_file_actions_t m_actions;
};

class SpawnAttributes {
public:
    SpawnAttributes() {
        posix_spawnattr_init(&m_attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE); // the runner ignores it; the child must not
        sigaddset(&defaults, SIGINT);
        sigaddset(&defaults, SIGTERM);
        posix_spawnattr_setsigdefault(&m_attributes, &defaults);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&m_attributes, &none);
        posix_spawnattr_setpgroup(&m_attributes, 0);
        posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK |
                                                    POSIX_SPAWN_SETPGROUP);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&m_attributes); }
    posix_spawnattr_t* get() { return &m_attributes; }

private:
    posix_spawnattr_t m_attributes;
};

} // namespace

std::string FindProgram(const std::string& name, const std::vector<std::string>& folders) {
    if (name.empty())
        return {};
    if (name.front() == '/')
        return IsExecutableFile(name) ? name : std::string();
    if (name.find('/') != std::string::npos) {
        std::string path = folders.empty() ? name : JoinPath(folders.front(), name);
        return IsExecutableFile(path) ? path : std::string();
    }
    for (const std::string& folder : folders)
        if (IsExecutableFile(JoinPath(folder, name)))
            return JoinPath(folder, name);
    for (const std::string& folder : PathFolders())
        if (IsExecutableFile(JoinPath(folder, name)))
            return JoinPath(folder, name);
    return {};
}

ChildProcess::~ChildProcess() {
    if (Running())
        Terminate();
}

int ChildProcess::Start(const CommandArgs& args, const std::vector<std::string>& searchFolders,
                        const std::string& workingDir, Stdio stdio) {
    if (Running())
        return EBUSY;
    if (args.empty())
        return EINVAL;
    std::string program = FindProgram(args[0], searchFolders);
    if (program.empty())
        return ENOENT;

    SpawnActions actions;
    actions.Attach(stdio.in, STDIN_FILENO, O_RDONLY);
    actions.Attach(stdio.out, STDOUT_FILENO, O_WRONLY);
    actions.Attach(stdio.err, STDERR_FILENO, O_WRONLY);
    if (!workingDir.empty())
        posix_spawn_file_actions_addchdir_np(actions.get(), workingDir.c_str());
    SpawnAttributes attributes;

    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    pid_t pid = -1;
    int error =
        posix_spawn(&pid, program.c_str(), actions.get(), attributes.get(), argv.data(), environ);
    if (error != 0)
        return error;
    m_pid = pid;
    m_exitStatus = -1;
    m_pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    return 0;
}

bool ChildProcess::WaitFor(int timeoutMs) {
    if (!Running())
        return true;
    if (m_pidfd >= 0) {
        pollfd entry{m_pidfd, POLLIN, 0};
        int ready;
        do
            ready = poll(&entry, 1, timeoutMs);
        while (ready < 0 && errno == EINTR);
        if (ready <= 0)
            return false;
        Reap();
        return true;
    }
    // Without process descriptors: look in slices.
    for (int waited = 0;; waited += 10) {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) != 0) {
            Reaped(status);
            m_pid = -1;
            return true;
        }
        if (waited >= timeoutMs)
            return false;
        usleep(10000);
    }
}

void ChildProcess::Terminate() {
    if (!Running())
        return;
    // The whole group, so programs the child started go too.
    kill(-m_pid, SIGTERM);
    if (WaitFor(kTerminateGraceMs))
        return;
    kill(-m_pid, SIGKILL);
    Reap();
}

void ChildProcess::Reap() {
    int status;
    pid_t reaped;
    while ((reaped = waitpid(m_pid, &status, 0)) < 0 && errno == EINTR) {
    }
    if (reaped == m_pid)
        Reaped(status);
    if (m_pidfd >= 0)
        close(m_pidfd);
    m_pidfd = -1;
    m_pid = -1;
}

void ChildProcess::Reaped(int status) {
    if (WIFEXITED(status))
        m_exitStatus = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        m_exitStatus = 128 + WTERMSIG(status);
}
