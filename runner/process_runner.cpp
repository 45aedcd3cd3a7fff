/*
 * Starts profile commands as child processes and records how each run ended in m_lastRun. A
 * progress run pipes the converter's combined output through a ProgressParser into the current
 * item. StopConverter then sends "q", closes the input and, through FinishConverter, reads the
 * rest, waits for the exit and fills in the result. A hidden run waits for its program while
 * draining its error pipe for messages. Both wait in kWaitSliceMs slices, pump the host's events
 * between them, and stop when the session's cancel flag is set.
 */
#include "runner/process_runner.h"

#include "platform/format_text.h"
#include "platform/translate.h"
#include "runner/api_log.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr std::size_t kChunkBytes = 255;

// Writing "q" to a converter that has already ended must fail, not end this program.
void IgnoreBrokenPipes() {
    static std::once_flag once;
    // Every ProcessRunner constructor calls this, and call_once makes it take effect a single time
    // per process.
    std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
}

// Waits until the descriptor has something to read (or was closed); false on timeout.
bool WaitReadable(int fd, int timeoutMs) {
    pollfd entry{fd, POLLIN, 0};
    int ready = poll(&entry, 1, timeoutMs);
    // A poll error other than EINTR counts as readable, so the following read reports the failure
    // instead of the loop waiting forever.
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

std::string RunResult::FailureReason() const {
    // Reasons in order of priority: no program with EINVAL, a start error, a run not seen to end,
    // then the exit status with the first error (or else the last message) appended.
    std::string name = program.empty() ? Translate("ProcessRunner", "the step") : program;
    if (program.empty() && startError == EINVAL)
        return Translate("ProcessRunner", "the profile gives no command for a step");
    if (startError != 0)
        return FormatText(Translate("ProcessRunner", "cannot start %s: %s").c_str(), name.c_str(),
                          std::strerror(startError));
    if (!ended)
        return FormatText(Translate("ProcessRunner", "%s was stopped").c_str(), name.c_str());
    std::string reason =
        exitStatus > 128
            ? FormatText(Translate("ProcessRunner", "%s was ended by signal %d").c_str(),
                         name.c_str(), exitStatus - 128)
            : FormatText(Translate("ProcessRunner", "%s failed (exit status %d)").c_str(),
                         name.c_str(), exitStatus);
    // The first error says what went wrong; what follows it is often only its consequence.
    const std::string& message = firstError.empty() ? lastMessage : firstError;
    return message.empty() ? reason : reason + ": " + message;
}

int64_t MonotonicMilliseconds() {
    using namespace std::chrono;
    // steady_clock keeps the value monotonic, so elapsed times do not jump when the wall clock is
    // changed.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

ProcessRunner::ProcessRunner(ConversionSession& session) : m_session(session) {
    IgnoreBrokenPipes();
}

// Closes any pipe ends still held; it does not wait for the converter.
ProcessRunner::~ProcessRunner() {
    CloseInput();
    if (m_outputFd >= 0)
        close(m_outputFd);
}

void ProcessRunner::StartRun(const CommandArgs& command) {
    // Each run starts from a blank result, so nothing from the previous run reaches FailureReason.
    m_lastRun = RunResult();
    if (!command.empty())
        m_lastRun.program = command.front();
}

// Measured from the item's start, not from this run's.
int64_t ProcessRunner::Elapsed() const {
    return MonotonicMilliseconds() - m_session.itemStartTick;
}

void ProcessRunner::RunWithProgress(const CommandArgs& command) {
    StartRun(command);
    m_parser.emplace(m_session.host.Choices().device);
    int output[2] = {-1, -1};
    int input[2] = {-1, -1};
    // A failed pipe is only logged; its ends stay -1 and the launch goes ahead with them.
    if (pipe2(output, O_CLOEXEC) != 0)
        LogApiError("CreatePipe", errno);
    if (pipe2(input, O_CLOEXEC) != 0)
        LogApiError("CreatePipe", errno);

    // Standard error shares the output pipe, so both arrive interleaved.
    LaunchRedirected(output[1], input[0], output[1], command);

    // The parent closes the child's ends, so the output pipe reaches end-of-file when the
    // converter exits, and the converter's input ends when the parent's write end is closed.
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
    // A start error is kept for FailureReason; FinishConverter then leaves `ended` false and fills
    // no exit status.
    m_lastRun.startError = error;
}

// Loops until end of output, a read error or a Stop. m_reading tells a StopConverter called from
// the parser not to finish while this loop still owns the pipe.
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
    if (!m_parser)
        m_parser.emplace(m_session.host.Choices().device);
    SourceItem& item = m_session.CurrentItem();
    // A true result from Parse asks for the converter to be stopped early; it still gets "q" and a
    // closed input, and the loop reads on to end-of-file.
    bool stop = m_parser->Parse(chunk, Elapsed(), MonotonicMilliseconds(), item);
    m_session.RedrawCurrent();
    if (stop)
        StopConverter();
}

void ProcessRunner::RunHidden(const CommandArgs& command) {
    StartRun(command);
    // The program gets an input that stays open and silent until it ends, no output, and an
    // error output that is kept only to say why it failed.
    int input[2] = {-1, -1};
    int errors[2] = {-1, -1};
    // The error pipe is non-blocking, so `drain` returns as soon as it is empty instead of
    // blocking.
    if (pipe2(input, O_CLOEXEC) != 0 || pipe2(errors, O_CLOEXEC | O_NONBLOCK) != 0) {
        m_lastRun.startError = errno;
        LogApiError("CreatePipe", errno);
        for (int fd : {input[0], input[1]})
            if (fd >= 0)
                close(fd);
        return;
    }
    ChildProcess process;
    // The child gets the input's read end, no standard output (-1) and the error pipe's write end.
    int error = process.Start(command, m_session.programFolders, m_session.toolDir,
                              {input[0], -1, errors[1]});
    // The parent's copies of the child's ends are closed right after the start, so the error pipe
    // ends when the program exits.
    close(input[0]);
    close(errors[1]);
    m_lastRun.startError = error;
    if (error != 0)
        LogApiError("CreateProcess", error);
    else
        WaitHidden(process, errors[0]);
    // The input's write end is closed only after the wait, so the program sees an open, silent
    // input for its whole run.
    close(input[1]);
    close(errors[0]);
}

void ProcessRunner::WaitHidden(ChildProcess& process, int errorOutput) {
    ProgressParser messages(m_session.host.Choices().device);
    SourceItem scratch; // a hidden step's figures are not shown
    char buffer[kChunkBytes + 1];
    auto drain = [&] {
        for (ssize_t count; (count = ReadChunk(errorOutput, buffer)) > 0;)
            messages.Parse(std::string_view(buffer, static_cast<std::size_t>(count)), 0, 0,
                           scratch);
    };
    // Polls for the exit in slices, draining standard error each time so a full pipe cannot stall
    // the program.
    while (!process.WaitFor(kWaitSliceMs)) {
        drain();
        PumpMessages();
        if (m_session.cancelRequested) {
            // A Stop terminates the program and returns with `ended` left false, so FailureReason
            // calls it stopped.
            process.Terminate();
            return;
        }
    }
    drain();
    messages.Finish(0, 0, scratch);
    m_lastRun.ended = true;
    m_lastRun.exitStatus = process.ExitStatus();
    m_lastRun.lastMessage = messages.LastMessage();
    m_lastRun.firstError = messages.FirstError();
}

void ProcessRunner::StopConverter() {
    if (m_inputFd >= 0) {
        ssize_t ignored = write(m_inputFd, "q", 1); // fails harmlessly when it has ended
        (void)ignored;
    }
    CloseInput();
    // Called from inside ReadConverterOutput or FinishConverter, it only closes the input; the
    // finish happens on a later call from outside.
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
    // Each kStopGraceMs without end-of-file terminates the converter again and marks the run
    // forced.
    int64_t deadline = MonotonicMilliseconds() + kStopGraceMs;
    char buffer[kChunkBytes + 1];
    // Keep reading until the converter closes its output: closing the pipe first would end it
    // by a broken pipe before it has finished its file.
    bool forced = false;
    while (m_outputFd >= 0) {
        if (MonotonicMilliseconds() > deadline) {
            m_converter.Terminate();
            forced = true;
            deadline = MonotonicMilliseconds() + kStopGraceMs;
        }
        if (WaitReadable(m_outputFd, kWaitSliceMs)) {
            ssize_t count = ReadChunk(m_outputFd, buffer);
            if (count <= 0)
                break;
            if (m_parser)
                m_parser->Parse(std::string_view(buffer, static_cast<std::size_t>(count)),
                                Elapsed(), MonotonicMilliseconds(), m_session.CurrentItem());
        }
        PumpMessages();
    }
    if (m_outputFd >= 0)
        close(m_outputFd);
    m_outputFd = -1;
    // A converter still alive after its output closed is terminated.
    if (!m_converter.WaitFor(kStopGraceMs)) {
        m_converter.Terminate();
        forced = true;
    }
    // m_parser is set only by a progress run, so a StopConverter with no such run pending fills no
    // result.
    if (m_parser) { // the end of a run with progress
        m_parser->Finish(Elapsed(), MonotonicMilliseconds(), m_session.CurrentItem());
        m_lastRun.lastMessage = m_parser->LastMessage();
        m_lastRun.firstError = m_parser->FirstError();
        m_parser.reset();
        if (m_lastRun.startError == 0) {
            // A forced or cancelled end counts as not ended, so FailureReason reports it as
            // stopped rather than by its exit status.
            m_lastRun.ended = !forced && !m_session.cancelRequested;
            m_lastRun.exitStatus = m_converter.ExitStatus();
        }
    }
    m_finishing = false;
}

// Forwards to the global LogApiError with the session's tool folder.
void ProcessRunner::LogApiError(const char* name, int error) {
    ::LogApiError(m_session.toolDir, name, error);
}

// Hands over to the host, which dispatches the window's pending events.
void ProcessRunner::PumpMessages() {
    m_session.host.PumpMessages();
}
