#pragma once

#include "profiles/command_line.h"
#include "profiles/command_template.h"
#include "runner/conversion_session.h"
#include "runner/output_names.h"
#include "runner/pipeline_steps.h"
#include "runner/process_runner.h"

#include <functional>
#include <string>
#include <vector>

// The step sequences that turn the current item into a device's files. Each pipeline reads
// its profile file again, so edits show at the next item. Before the first step the item gets
// output names that no file has yet; each step's result is checked (the program's exit status,
// and every file of the output folder it names that was not there before must be there and not
// empty), and a failed step ends the pipeline: the item shows "Failed" with the reason, and
// the files its steps made are deleted. A Stop starts no further step. Every converter command
// is kept within the device's limits when it is filled, and what it wrote is checked against
// them.
class DevicePipelines {
public:
    DevicePipelines(ConversionSession& session, ProcessRunner& runner);

    // Runs the pipeline of the chosen device for the session's current item.
    void Run(const ConversionChoices& choices);
    // Marks the current item failed and deletes the files its steps made.
    void Fail(const std::string& reason);

    // For items converting at the same time: names `taken` says yes to count as existing
    // files, and `chosen` hears the files of the output folder the item's commands name, and
    // the commands, once its names are chosen (before its first step).
    using NamesChosen = std::function<void(const std::vector<std::string>& files,
                                           const std::vector<CommandArgs>& commands)>;
    void ShareOutputFolder(TakenName taken, NamesChosen chosen);

private:
    void RunCustomSettingsDevice(const ConversionChoices& choices);
    void RunListDevice(const ConversionChoices& choices);
    bool OpenProfileFile(int fileIndex);
    bool ChooseOutputNames(const ConversionChoices& choices,
                           const std::function<std::vector<CommandArgs>()>& commands);
    // Runs one step; false when the pipeline must end (a failure or a Stop).
    bool RunStep(PipelineStep::Kind kind, const CommandArgs& command, int device);
    // Each output must be there, not empty, and within the device's limits.
    bool CheckOutputs(const std::vector<std::string>& outputs, int device);
    std::string BrokenLimit(const std::string& path, int device) const;
    bool CheckFinalOutput(const ConversionChoices& choices);
    CommandArgs Command(const std::vector<std::string>& values, int position,
                        const ConversionChoices& choices);
    CommandArgs CustomCommand(const ConversionChoices& choices);
    ExpansionContext Context(const ConversionChoices& choices) const;
    void SetStatus(int status);
    void DeleteCreatedFile(const std::string& path);
    void AddToITunes();

    ConversionSession& m_session;
    ProcessRunner& m_runner;
    std::string m_customTemplate;
    TakenName m_taken;
    NamesChosen m_chosen;
};

// The program that adds a finished file to the music player's library, when there is one.
inline constexpr const char* kLibraryProgram = "DoviDizev";
