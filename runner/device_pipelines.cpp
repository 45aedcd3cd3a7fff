/*
 * Runs one item's conversion. Run picks the custom-settings pipeline for kDeviceIpod or a list
 * pipeline for list devices. Each pipeline reloads its profile file through the session's ini
 * reader, chooses free output names, then runs commands through the ProcessRunner. Before each
 * step runs, the output-folder files it will make are recorded in session.createdFiles, so Fail
 * deletes exactly those. Status changes are stored on the current item and shown by redrawing its
 * row. The `taken` and `chosen` callbacks stored by ShareOutputFolder are only consulted while
 * names are chosen, so they must be set before Run.
 */
#include "runner/device_pipelines.h"

#include "platform/format_text.h"
#include "platform/translate.h"

#include "profiles/command_template.h"
#include "profiles/device_table.h"
#include "profiles/profile_list.h"
#include "runner/delete_file.h"
#include "runner/output_names.h"
#include "runner/pipeline_steps.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Returns only the last path component, so failure messages show a file's name rather than its
// full path.
std::string FileName(const std::string& path) {
    return fs::path(path).filename().string();
}

} // namespace

DevicePipelines::DevicePipelines(ConversionSession& session, ProcessRunner& runner)
    : m_session(session), m_runner(runner) {}

// A device that is neither kDeviceIpod nor a list device runs nothing and leaves the item as it
// was.
void DevicePipelines::Run(const ConversionChoices& choices) {
    if (choices.device == kDeviceIpod)
        RunCustomSettingsDevice(choices);
    else if (IsListDevice(choices.device))
        RunListDevice(choices);
}

// Either callback may be empty; name choosing then checks only the disk, and nothing hears the
// chosen files.
void DevicePipelines::ShareOutputFolder(TakenName taken, NamesChosen chosen) {
    m_taken = std::move(taken);
    m_chosen = std::move(chosen);
}

// The created list is cleared so a second Fail for the same item finds nothing left to delete. The
// reason is stored before SetStatus, so the redraw already shows it.
void DevicePipelines::Fail(const std::string& reason) {
    SourceItem& item = m_session.CurrentItem();
    for (const std::string& path : m_session.createdFiles)
        DeleteFile(path);
    m_session.createdFiles.clear();
    item.failureReason = reason;
    SetStatus(kStatusFailed);
}

// SetPath loads the file; a load error or a file with no sections fails the item with a reason and
// returns false, so the callers only need to return.
bool DevicePipelines::OpenProfileFile(int fileIndex) {
    CIniReader& ini = m_session.ini;
    ini.SetPath(m_session.toolDir + ProfileFileName(fileIndex));
    if (!ini.Error().empty()) {
        Fail(ini.Error());
        return false;
    }
    std::vector<std::string> names;
    if (ini.GetSectionNames(names) == 0) {
        Fail(FormatText(Translate("DevicePipelines", "no profiles in %s").c_str(),
                        ProfileFileName(fileIndex)));
        return false;
    }
    return true;
}

void DevicePipelines::RunCustomSettingsDevice(const ConversionChoices& choices) {
    if (!OpenProfileFile(kCustomSettingsFile))
        return;
    if (choices.custom.profile < 0) {
        Fail(Translate("DevicePipelines", "no profile is selected"));
        return;
    }
    // Profile index 3 reads section "profile3"; the template is kept raw and filled from
    // choices.custom on each CustomCommand call.
    std::string section = "profile" + std::to_string(choices.custom.profile);
    m_customTemplate = m_session.ini.GetRawString(section, "Command0");
    if (std::string error = m_session.ini.SectionError(section); !error.empty()) {
        Fail(error);
        return;
    }
    // Names are chosen before the status changes, so an item with no free name never shows
    // Converting.
    if (!ChooseOutputNames(choices,
                           [&] { return std::vector<CommandArgs>{CustomCommand(choices)}; }))
        return;

    SetStatus(kStatusConverting);
    // RunStep already sets Canceled for a Stop seen before or after its run; this extra check ends
    // the pipeline, without a status change, when the flag is set after RunStep returned.
    if (!RunStep(PipelineStep::kProgress, CustomCommand(choices), choices.device) ||
        m_session.cancelRequested)
        return;
    if (!CheckFinalOutput(choices))
        return;
    // The intermediate file is deleted only after the final file passed its check.
    // FilesInOutputFolder never lists intermediatePath, so it is never in createdFiles, and Fail
    // leaves it in place.
    DeleteFile(m_session.CurrentItem().intermediatePath);
    m_session.CurrentItem().finished = 1;
    m_session.RedrawCurrent();
    // The finished movie is not handed to the library program when the shutdown box is ticked.
    if (!m_session.host.ShutdownTicked())
        AddToITunes();
}

void DevicePipelines::RunListDevice(const ConversionChoices& choices) {
    if (!OpenProfileFile(ProfileFileIndex(choices.device, choices.type3gp)))
        return;
    if (choices.listPosition < 0) {
        Fail(Translate("DevicePipelines",
                       "no profile is selected")); // the file's first section holds no commands
        return;
    }
    std::vector<std::string> names;
    // The sections are read again here because the file was reloaded and may differ from what the
    // list showed.
    m_session.ini.GetSectionNames(names);
    // The list skips the file's first section, so list position 0 is section 1. With 4 sections,
    // positions 0 to 2 are valid; position 3 gives 4 and fails the range check.
    int position = choices.listPosition + 1;
    if (position >= static_cast<int>(names.size())) {
        Fail(Translate("DevicePipelines", "the selected profile is no longer in the profile file"));
        return;
    }
    if (std::string error = m_session.ini.SectionError(names[position]); !error.empty()) {
        Fail(error);
        return;
    }
    std::vector<std::string> values = SectionValues(m_session.ini, position);
    std::vector<PipelineStep> steps = PipelineSteps(choices.device, choices.type3gp);
    // The commands are rebuilt on every call, because each expansion embeds the item's current
    // output name, which name choosing keeps changing.
    auto commands = [&] {
        std::vector<CommandArgs> all;
        for (const PipelineStep& step : steps)
            if (step.kind == PipelineStep::kProgress || step.kind == PipelineStep::kHidden)
                all.push_back(Command(values, step.value, choices));
        return all;
    };
    if (!ChooseOutputNames(choices, commands))
        return;

    // Steps run strictly in order. A RunStep returning false has already marked the item Failed or
    // Canceled; a kCancelCheck ends the pipeline only between steps.
    for (const PipelineStep& step : steps) {
        switch (step.kind) {
        case PipelineStep::kStatus:
            SetStatus(step.value);
            break;
        case PipelineStep::kProgress:
        case PipelineStep::kHidden:
            if (!RunStep(step.kind, Command(values, step.value, choices), choices.device))
                return;
            break;
        case PipelineStep::kCancelCheck:
            if (m_session.cancelRequested) {
                SetStatus(kStatusCanceled);
                return;
            }
            break;
        // Only a file recorded in createdFiles is removed, so a temporary name that existed before
        // the item started is left alone.
        case PipelineStep::kDelete:
            DeleteCreatedFile(m_session.outputDir + m_session.CurrentItem().outputName +
                              step.suffix);
            break;
        }
    }
    // The list pipeline's last act is this check of the file the Output column names; it sets no
    // finished flag here.
    CheckFinalOutput(choices);
}

// Tries candidate names until none of the output-folder files the commands would write exists or
// is taken. `named` is evaluated again for each candidate, because the commands depend on the
// item's current name or file number.
bool DevicePipelines::ChooseOutputNames(const ConversionChoices& choices,
                                        const std::function<std::vector<CommandArgs>()>& commands) {
    SourceItem& item = m_session.CurrentItem();
    auto named = [&](const SourceItem&) {
        std::vector<std::string> files;
        for (const CommandArgs& command : commands())
            for (std::string& file : FilesInOutputFolder(command, m_session.outputDir, item))
                files.push_back(std::move(file));
        // A source in the output folder under the output's name is a clash like any other file
        // (the commands name it as their input, so it is not among their outputs).
        std::string output = m_session.outputDir + OutputText(item, choices.device, choices.type3gp,
                                                              choices.listPosition);
        // A source file named like the output would otherwise be missed: FilesInOutputFolder drops
        // the source path from every command.
        if (output == item.sourcePath)
            files.push_back(output);
        return files;
    };
    // For kDevicePsp the movie number advances instead of the name.
    bool numbered = choices.device == kDevicePsp;
    // The old name and number are kept so the row is redrawn only when the choice changed
    // something.
    const std::string name = item.outputName;
    const int number = item.fileNumber;
    if (ChooseFreeOutputName(item, numbered, m_session.outputDir, named, m_taken)) {
        if (item.outputName != name || item.fileNumber != number)
            m_session.RedrawCurrent(); // the Output column shows the new name
        if (m_chosen)
            m_chosen(named(item), commands());
        return true;
    }
    Fail(FormatText(Translate("DevicePipelines", "no free name for the output in %s").c_str(),
                    m_session.outputDir.c_str()));
    return false;
}

// Runs one command and checks it. The output-folder files the command names that do not exist yet
// are recorded in createdFiles before the run, so Fail can remove a partial file even when the
// program dies. Files that already existed are neither recorded nor checked. For example, a
// command naming a new out.mp4 and an existing cover.jpg records and checks only out.mp4.
bool DevicePipelines::RunStep(PipelineStep::Kind kind, const CommandArgs& command, int device) {
    if (m_session.cancelRequested) {
        SetStatus(kStatusCanceled);
        return false;
    }
    if (command.empty())
        return true; // a command the profile leaves empty: nothing to run
    std::vector<std::string> outputs =
        FilesInOutputFolder(command, m_session.outputDir, m_session.CurrentItem());
    std::erase_if(outputs, [](const std::string& path) {
        std::error_code error;
        return fs::exists(path, error);
    });
    for (const std::string& path : outputs)
        m_session.createdFiles.push_back(path);

    // A progress run is followed by StopConverter, which sends "q", closes the converter's input
    // and waits for it to end, filling LastRun's exit status.
    if (kind == PipelineStep::kProgress) {
        m_runner.RunWithProgress(command);
        m_runner.StopConverter();
    } else {
        m_runner.RunHidden(command);
    }
    // Checked again because a Stop may have come during the run; the item is then shown Canceled,
    // not Failed.
    if (m_session.cancelRequested) {
        SetStatus(kStatusCanceled);
        return false;
    }
    if (!m_runner.LastRun().Succeeded()) {
        Fail(m_runner.LastRun().FailureReason());
        return false;
    }
    return CheckOutputs(outputs, device);
}

// A file missing after the run (file_size error) or left empty fails the item; the message names
// the program of the last run.
bool DevicePipelines::CheckOutputs(const std::vector<std::string>& outputs, int device) {
    for (const std::string& path : outputs) {
        std::error_code error;
        auto size = fs::file_size(path, error);
        if (error) {
            Fail(FormatText(Translate("DevicePipelines", "%s wrote no %s").c_str(),
                            m_runner.LastRun().program.c_str(), FileName(path).c_str()));
            return false;
        }
        if (size == 0) {
            Fail(FormatText(Translate("DevicePipelines", "%s wrote an empty %s").c_str(),
                            m_runner.LastRun().program.c_str(), FileName(path).c_str()));
            return false;
        }
        if (std::string broken = BrokenLimit(path, device); !broken.empty()) {
            Fail(FormatText(Translate("DevicePipelines", "%s does not suit the device: %s").c_str(),
                            FileName(path).c_str(), broken.c_str()));
            return false;
        }
    }
    return true;
}

// Returns empty, meaning no broken limit, when no reader is set or the file cannot be read;
// otherwise it returns CheckDeviceLimits' text.
std::string DevicePipelines::BrokenLimit(const std::string& path, int device) const {
    if (!m_session.readOutput)
        return {};
    std::optional<OutputFacts> facts = m_session.readOutput(path);
    return facts ? CheckDeviceLimits(*facts, device) : std::string();
}

// Checks the file OutputText names, which need not be among the files the steps checked; a missing
// or zero-byte file fails the item.
bool DevicePipelines::CheckFinalOutput(const ConversionChoices& choices) {
    std::string path = m_session.outputDir + OutputText(m_session.CurrentItem(), choices.device,
                                                        choices.type3gp, choices.listPosition);
    std::error_code error;
    auto size = fs::file_size(path, error);
    if (!error && size > 0)
        return true;
    Fail(FormatText(Translate("DevicePipelines", "the profile's commands made no %s").c_str(),
                    FileName(path).c_str()));
    return false;
}

// A step whose position lies past the section's values gets an empty command, which RunStep treats
// as success.
CommandArgs DevicePipelines::Command(const std::vector<std::string>& values, int position,
                                     const ConversionChoices& choices) {
    if (position >= static_cast<int>(values.size()))
        return {};
    CommandArgs command =
        ExpandCommand(values[position], m_session.CurrentItem(), Context(choices));
    // Limits are applied after expansion, using the source facts read before the first step.
    ApplyDeviceLimits(command, choices.device, m_session.source);
    return command;
}

// Rebuilt on each call from m_customTemplate, so RunCustomSettingsDevice must have read the
// template first.
CommandArgs DevicePipelines::CustomCommand(const ConversionChoices& choices) {
    CommandArgs command = FillCustomCommand(m_customTemplate, m_session.CurrentItem(),
                                            Context(choices), choices.custom);
    ApplyDeviceLimits(command, choices.device, m_session.source);
    return command;
}

// Bundles what command expansion needs: the output folder, device, list position, LocalTimeNow()
// and the source's frame rate.
ExpansionContext DevicePipelines::Context(const ConversionChoices& choices) const {
    return {m_session.outputDir, choices.device, choices.listPosition, LocalTimeNow(),
            m_session.source.frameRate};
}

// Every status change is shown at once by redrawing the current row.
void DevicePipelines::SetStatus(int status) {
    m_session.CurrentItem().status = status;
    m_session.RedrawCurrent();
}

void DevicePipelines::DeleteCreatedFile(const std::string& path) {
    auto& created = m_session.createdFiles;
    auto found = std::find(created.begin(), created.end(), path);
    if (found == created.end())
        return; // not made by this item's steps
    DeleteFile(path);
    created.erase(found);
}

void DevicePipelines::AddToITunes() {
    // Hands over the finished movie; nothing happens when the program is not installed.
    std::string program = FindProgram(kLibraryProgram, m_session.programFolders);
    if (program.empty())
        return;
    // The path is outputName plus ".mp4", the same name OutputText gives a kDeviceIpod output.
    std::string movie = m_session.outputDir + m_session.CurrentItem().outputName + ".mp4";
    // This run replaces LastRun, and its result is not checked.
    m_runner.RunHidden({program, movie});
}
