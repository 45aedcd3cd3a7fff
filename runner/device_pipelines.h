#pragma once

#include "profiles/command_line.h"
#include "runner/conversion_session.h"
#include "runner/process_runner.h"

#include <string>
#include <vector>

// The step sequences that turn the current item into a device's files. Each pipeline reads
// its profile file again, so edits show at the next item; a file without sections runs nothing.
class DevicePipelines {
public:
    DevicePipelines(ConversionSession& session, ProcessRunner& runner);

    // Runs the pipeline of the chosen device for the session's current item.
    void Run(const ConversionChoices& choices);

private:
    void RunCustomSettingsDevice(const ConversionChoices& choices);
    void RunListDevice(const ConversionChoices& choices);
    CommandArgs Command(const std::vector<std::string>& values, int position,
                        const ConversionChoices& choices);
    void SetStatus(int status);
    void DeleteOutputFile(const std::string& suffix);
    void AddToITunes();

    ConversionSession& m_session;
    ProcessRunner& m_runner;
};

// The program that adds a finished file to the music player's library, when there is one.
inline constexpr const char* kLibraryProgram = "DoviDizev";
