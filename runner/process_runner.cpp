#include "runner/process_runner.h"

#include "runner/api_log.h"
#include "runner/progress_parser.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr std::size_t kChunkBytes = 255;

// Writing "q" to a converter that has already ended must fail, not end this program.
void IgnoreBrokenPipes() {
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
}

// Waits until the descriptor has something to read (or was closed); false on timeout.
bool WaitReadable(int fd, int timeoutMs) {
    pollfd entry{fd, POLLIN, 0};
    int ready = poll(&entry, 1, timeoutMs);
    return ready > 0 || (ready < 0 && errno != EINTR);
}

ssize_t ReadChunk(int fd, char* buffer) {
    ssize_t count;
    do
        count = read(fd, buffer, kChunkBytes);
    while (count < 0 && errno == EINTR);
    return count;
}

} // namespace

int64_t MonotonicMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

ProcessRunner::ProcessRunner(ConversionSession& session) : m_session(session) {
    IgnoreBrokenPipes();
}

ProcessRunner::~ProcessRunner() {
    CloseInput();
    if (m_outputFd >= 0)
        close(m_outputFd);
}

void ProcessRunner::RunWithProgress(const CommandArgs& command) {
    int output[2] = {-1, -1};
    int input[2] = {-1, -1};
    if (pipe2(output, O_CLOEXEC) != 0)
        LogApiError("CreatePipe", errno);
    if (pipe2(input, O_CLOEXEC) != 0)
        LogApiError("CreatePipe", errno);

    // Standard error shares the output pipe, so both arrive interleaved.
    LaunchRedirected(output[1], input[0], output[1], command);

    for (int childEnd : {output[1], input[0]})
        if (childEnd >= 0 && close(childEnd) != 0)
            LogApiError("CloseHandle", errno);
    m_outputFd = output[0];
    m_inputFd = input[1];
    ReadConverterOutput();
}

void ProcessRunner::LaunchRedirected(int childOut, int childIn, int childErr,
                                     const CommandArgs& command) {
    int error = m_converter.Start(command, m_session.programFolders, m_session.toolDir,
                                  {childIn, childOut, childErr});
    if (error != 0)
        LogApiError("CreateProcess", error);
}

void ProcessRunner::ReadConverterOutput() {
    m_reading = true;
    char buffer[kChunkBytes + 1];
    while (m_outputFd >= 0 && !m_session.cancelRequested) {
        if (!WaitReadable(m_outputFd, kWaitSliceMs)) {
            PumpMessages(); // the converter is silent: keep the window answering
            continue;
        }
        ssize_t count = ReadChunk(m_outputFd, buffer);
        if (count <= 0) {
            // The end of the output (the converter has ended) is not an error.
            if (count < 0)
                LogApiError("ReadFile", errno);
            break;
        }
        buffer[count] = '\0';
        ParseProgressChunk(std::string_view(buffer, static_cast<std::size_t>(count)));
        PumpMessages();
    }
    m_reading = false;
}

void ProcessRunner::ParseProgressChunk(std::string_view chunk) {
    SourceItem& item = m_session.CurrentItem();
    int64_t elapsed = MonotonicMilliseconds() - m_session.itemStartTick;
    bool stop = ::ParseProgressChunk(chunk, m_session.host.Choices().device, elapsed, item);
    m_session.RedrawCurrent();
    if (stop)
        StopConverter();
}

void ProcessRunner::RunHidden(const CommandArgs& command) {
    // The program gets an input that stays open and silent until it ends, and no output.
    int input[2] = {-1, -1};
    if (pipe2(input, O_CLOEXEC) != 0)
        return;
    ChildProcess process;
    int error =
        process.Start(command, m_session.programFolders, m_session.toolDir, {input[0], -1, -1});
    close(input[0]);
    if (error == 0) {
        while (!process.WaitFor(kWaitSliceMs)) {
            PumpMessages();
            if (m_session.cancelRequested) {
                process.Terminate();
                break;
            }
        }
    }
    close(input[1]);
}

void ProcessRunner::StopConverter() {
    if (m_inputFd >= 0) {
        ssize_t ignored = write(m_inputFd, "q", 1); // fails harmlessly when it has ended
        (void)ignored;
    }
    CloseInput();
    if (!m_reading && !m_finishing)
        FinishConverter();
}

void ProcessRunner::CloseInput() {
    if (m_inputFd >= 0)
        close(m_inputFd);
    m_inputFd = -1;
}

void ProcessRunner::FinishConverter() {
    m_finishing = true;
    int64_t deadline = MonotonicMilliseconds() + kStopGraceMs;
    char buffer[kChunkBytes + 1];
    // Keep reading until the converter closes its output: closing the pipe first would end it
    // by a broken pipe before it has finished its file.
    while (m_outputFd >= 0) {
        if (MonotonicMilliseconds() > deadline) {
            m_converter.Terminate();
            deadline = MonotonicMilliseconds() + kStopGraceMs;
        }
        if (WaitReadable(m_outputFd, kWaitSliceMs) && ReadChunk(m_outputFd, buffer) <= 0)
            break;
        PumpMessages();
    }
    if (m_outputFd >= 0)
        close(m_outputFd);
    m_outputFd = -1;
    if (!m_converter.WaitFor(kStopGraceMs))
        m_converter.Terminate();
    m_finishing = false;
}

void ProcessRunner::LogApiError(const char* name, int error) {
    ::LogApiError(m_session.toolDir, name, error);
}

void ProcessRunner::PumpMessages() {
    m_session.host.PumpMessages();
}
