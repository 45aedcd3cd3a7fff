#include "runner/device_pipelines.h"

#include "profiles/command_template.h"
#include "profiles/device_table.h"
#include "profiles/profile_list.h"
#include "runner/delete_file.h"
#include "runner/pipeline_steps.h"

DevicePipelines::DevicePipelines(ConversionSession& session, ProcessRunner& runner)
    : m_session(session), m_runner(runner) {}

void DevicePipelines::Run(const ConversionChoices& choices) {
    if (choices.device == kDeviceIpod)
        RunCustomSettingsDevice(choices);
    else if (IsListDevice(choices.device))
        RunListDevice(choices);
}

void DevicePipelines::RunCustomSettingsDevice(const ConversionChoices& choices) {
    CIniReader& ini = m_session.ini;
    ini.SetPath(m_session.toolDir + ProfileFileName(kCustomSettingsFile));
    std::vector<std::string> names;
    if (ini.GetSectionNames(names) == 0)
        return;

    SetStatus(kStatusConverting);
    ExpansionContext context{m_session.outputDir, choices.device, choices.listPosition,
                             LocalTimeNow()};
    m_runner.RunWithProgress(BuildCustomCommand(ini, m_session.toolDir, m_session.CurrentItem(),
                                                context, choices.custom));
    m_runner.StopConverter();
    if (m_session.cancelRequested)
        return;
    DeleteFile(m_session.CurrentItem().intermediatePath);
    m_session.CurrentItem().finished = 1;
    m_session.RedrawCurrent();
    if (!m_session.host.ShutdownTicked())
        AddToITunes();
}

void DevicePipelines::RunListDevice(const ConversionChoices& choices) {
    CIniReader& ini = m_session.ini;
    ini.SetPath(m_session.toolDir +
                ProfileFileName(ProfileFileIndex(choices.device, choices.type3gp)));
    std::vector<std::string> names;
    if (ini.GetSectionNames(names) == 0)
        return;
    // With no profile selected this is the first section, as the list's position 0 + 1 would
    // be for the first profile.
    std::vector<std::string> values = SectionValues(ini, choices.listPosition + 1);

    for (const PipelineStep& step : PipelineSteps(choices.device, choices.type3gp)) {
        switch (step.kind) {
        case PipelineStep::kStatus:
            SetStatus(step.value);
            break;
        case PipelineStep::kProgress:
            m_runner.RunWithProgress(Command(values, step.value, choices));
            m_runner.StopConverter();
            break;
        case PipelineStep::kHidden:
            m_runner.RunHidden(Command(values, step.value, choices));
            break;
        case PipelineStep::kCancelCheck:
            if (m_session.cancelRequested) {
                SetStatus(kStatusCanceled);
                return;
            }
            break;
        case PipelineStep::kDelete:
            DeleteOutputFile(step.suffix);
            break;
        }
    }
}

CommandArgs DevicePipelines::Command(const std::vector<std::string>& values, int position,
                                     const ConversionChoices& choices) {
    if (position >= static_cast<int>(values.size()))
        return {};
    ExpansionContext context{m_session.outputDir, choices.device, choices.listPosition,
                             LocalTimeNow()};
    return ExpandCommand(values[position], m_session.CurrentItem(), context);
}

void DevicePipelines::SetStatus(int status) {
    m_session.CurrentItem().status = status;
    m_session.RedrawCurrent();
}

void DevicePipelines::DeleteOutputFile(const std::string& suffix) {
    DeleteFile(m_session.outputDir + m_session.CurrentItem().outputName + suffix);
}

void DevicePipelines::AddToITunes() {
    // Hands over the finished movie; nothing happens when the program is not installed.
    std::string movie = m_session.outputDir + m_session.CurrentItem().outputName + ".mp4";
    m_runner.RunHidden({kLibraryProgram, movie});
}
