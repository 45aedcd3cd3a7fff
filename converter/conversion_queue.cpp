#include "converter/conversion_queue.h"

#include "converter/progress_text.h"
#include "runner/delete_file.h"
#include "runner/stop_cleanup.h"

#include <algorithm>
#include <filesystem>

namespace {

// True when the device's output file would be the item's own source file.
bool WritesOverSource(const SourceItem& item, const std::string& outputDir,
                      const ConversionChoices& choices) {
    std::string output =
        outputDir + OutputText(item, choices.device, choices.type3gp, choices.listPosition);
    std::error_code error;
    return std::filesystem::equivalent(item.sourcePath, output, error) && !error;
}

} // namespace

ConversionQueue::ConversionQueue(ConversionSession& session)
    : m_session(session), m_runner(session), m_pipelines(session, m_runner) {}

void ConversionQueue::ConvertQueue() {
    ConversionSession& s = m_session;
    if (s.converting || s.items.empty())
        return;
    if (std::none_of(s.items.begin(), s.items.end(), [](const SourceItem& i) { return i.checked; }))
        return;
    s.host.StopPreview();
    if (s.outputDir.empty()) {
        s.host.ShowMessage(kNoOutputFolderMessage, "Error");
        return;
    }
    std::error_code ignored;
    std::filesystem::create_directory(s.outputDir, ignored);

    s.converting = true;
    s.host.SetConverting(true);
    s.cancelRequested = false;
    m_stopFiles.clear();
    ResetItems();

    for (int i = 0; i < static_cast<int>(s.items.size()); ++i)
        if (s.items[i].checked && !ConvertItem(i))
            break;

    s.host.SetConverting(false);
    s.converting = false;
    if (!s.cancelRequested && s.host.ShutdownTicked())
        s.host.ShutdownComputer();
    else
        s.host.ShowMessage(kFinishedMessage, "Information");
}

bool ConversionQueue::ConvertItem(int index) {
    ConversionSession& s = m_session;
    s.currentItem = index;
    s.itemStartTick = MonotonicMilliseconds();
    ConversionChoices choices = s.host.Choices();
    if (WritesOverSource(s.items[index], s.outputDir, choices)) {
        // An .mpg source converted for the Xbox into its own folder, say: the converter would
        // truncate the file it reads.
        s.items[index].status = kStatusCanceled;
        s.host.RedrawItem(index);
        return true;
    }
    if (s.items[index].needsIntermediate == 1 && m_firstPass) {
        m_firstPass(index);
        if (s.cancelRequested)
            return false;
    }
    m_pipelines.Run(choices);
    if (s.cancelRequested) {
        DeleteStopFiles(); // again: a step may have written them after the Stop
        return false;
    }
    SourceItem& item = s.items[index];
    if (item.needsIntermediate == 1)
        DeleteFile(item.intermediatePath);
    item.finished = 1;
    s.host.RedrawItem(index);
    return true;
}

void ConversionQueue::ResetItems() {
    for (SourceItem& item : m_session.items) {
        item.finished = 0;
        item.framesPerSecond = 0;
        item.currentSeconds = 0;
        item.sizeKB = 0;
        item.status = kStatusIdle;
    }
}

void ConversionQueue::StopConversion() {
    ConversionSession& s = m_session;
    s.cancelRequested = true;
    if (!s.converting || s.currentItem < 0 || s.currentItem >= static_cast<int>(s.items.size()))
        return;
    ConversionChoices choices = s.host.Choices();
    const SourceItem& item = s.items[s.currentItem];
    StopCleanup cleanup = StopCleanupFor(choices.device, choices.type3gp, item.status);
    if (cleanup.stopConverter)
        m_runner.StopConverter();
    m_stopFiles.clear();
    for (const std::string& suffix : cleanup.suffixes)
        m_stopFiles.push_back(s.outputDir + item.outputName + suffix);
    if (item.needsIntermediate == 1)
        m_stopFiles.push_back(item.intermediatePath);
    DeleteStopFiles();
}

void ConversionQueue::DeleteStopFiles() {
    for (const std::string& path : m_stopFiles)
        DeleteFile(path);
}
