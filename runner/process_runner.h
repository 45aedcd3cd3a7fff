#pragma once

#include "profiles/command_line.h"
#include "runner/child_process.h"
#include "runner/conversion_session.h"
#include "runner/progress_parser.h"

#include <optional>
#include <string>
#include <string_view>

// How the last run of a runner ended.
struct RunResult {
    std::string program;     // as the command named it
    int startError = 0;      // the error number when it could not be started
    int exitStatus = -1;     // ChildProcess::ExitStatus
    bool ended = false;      // it ran to its end (or was stopped with "q"), not ended by a cancel
    std::string lastMessage; // its last line that was not a status line
    std::string firstError;  // the first line it marked as an error

    // True when the program started and ended with status 0.
    bool Succeeded() const { return startError == 0 && ended && exitStatus == 0; }
    // Why it did not succeed, for the user.
    std::string FailureReason() const;
};

// Runs the steps of a conversion as separate programs: with progress, where the program's
// standard output and error come back through one pipe and are parsed into the current item,
// or hidden, where only its end is awaited. Both wait in short slices while the window's events
// are pumped, and notice the session's cancel flag. Failed system calls go to "log.txt".
class ProcessRunner {
public:
    // How long a wait lasts before the window's events are pumped again.
    static constexpr int kWaitSliceMs = 50;
    // How long a stopped converter may take to finish its file before it is ended by force.
    static constexpr int kStopGraceMs = 30000;

    explicit ProcessRunner(ConversionSession& session);
    ~ProcessRunner();

    // Runs the command with its output piped back, until the output ends or a cancel is seen.
    // The converter keeps running after a cancel; StopConverter ends it.
    void RunWithProgress(const CommandArgs& command);
    // Starts the converter with the given standard handles; failures are logged.
    void LaunchRedirected(int childOut, int childIn, int childErr, const CommandArgs& command);
    // Reads chunks of at most 255 bytes and parses each, until the end of the output, a read
    // error, or a cancel.
    void ReadConverterOutput();
    void ParseProgressChunk(std::string_view chunk);
    // Runs the command without its output (its error output is kept only for LastRun's
    // message) and waits for its end; a cancel ends it.
    void RunHidden(const CommandArgs& command);
    // Sends "q" to the converter and closes its input. Outside a read (after RunWithProgress
    // returned) it also waits for the converter to finish its file, reading what it still
    // prints, and releases the pipe.
    void StopConverter();
    void LogApiError(const char* name, int error);
    void PumpMessages();

    // The last run, complete once a hidden run has returned, or a run with progress has been
    // ended by StopConverter.
    const RunResult& LastRun() const { return m_lastRun; }

private:
    void CloseInput();
    void FinishConverter();
    void StartRun(const CommandArgs& command);
    void WaitHidden(ChildProcess& process, int errorOutput);
    int64_t Elapsed() const;

    ConversionSession& m_session;
    ChildProcess m_converter;
    int m_outputFd = -1; // the program's end of the converter's output
    int m_inputFd = -1;  // the program's end of the converter's input
    bool m_reading = false;
    bool m_finishing = false;
    std::optional<ProgressParser> m_parser;
    RunResult m_lastRun;
};
