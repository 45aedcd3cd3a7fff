#include "converter/conversion_queue.h"

#include "converter/progress_text.h"
#include "runner/delete_file.h"
#include "runner/stop_cleanup.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace {

// True when the device's output file would be the item's own source file.
bool WritesOverSource(const SourceItem& item, const std::string& outputDir,
                      const ConversionChoices& choices) {
    std::string output =
        outputDir + OutputText(item, choices.device, choices.type3gp, choices.listPosition);
    std::error_code error;
    return std::filesystem::equivalent(item.sourcePath, output, error) && !error;
}

// Why the source cannot be converted, or "" when it can be read.
std::string UnreadableSource(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::string("cannot read the source file: ") + std::strerror(errno);
    close(fd);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return "the source is not a file";
    return {};
}

bool NonEmptyFile(const std::string& path) {
    std::error_code error;
    auto size = std::filesystem::file_size(path, error);
    return !error && size > 0;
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
    std::filesystem::create_directories(s.outputDir, ignored); // the videos folder may be new too

    s.converting = true;
    s.host.SetConverting(true);
    s.cancelRequested = false;
    m_stopFiles.clear();
    m_failed = 0;
    ResetItems();

    int converted = 0;
    for (int i = 0; i < static_cast<int>(s.items.size()); ++i) {
        if (!s.items[i].checked)
            continue;
        const int failedBefore = m_failed;
        if (!ConvertItem(i))
            break;
        if (m_failed == failedBefore)
            ++converted;
    }

    s.host.SetConverting(false);
    s.converting = false;
    s.host.QueueEnded(converted, m_failed, s.cancelRequested, s.outputDir);
    if (!s.cancelRequested && s.host.ShutdownTicked())
        s.host.ShutdownComputer();
    else if (m_failed > 0)
        s.host.ShowMessage(kSomeFailedMessage, "Warning");
    else
        s.host.ShowMessage(kFinishedMessage, "Information");
}

bool ConversionQueue::CanStart(const SourceItem& item, const ConversionChoices& choices) {
    std::string reason = UnreadableSource(item.sourcePath);
    if (reason.empty() && WritesOverSource(item, m_session.outputDir, choices))
        // An .mpg source converted for the Xbox into its own folder, say: the converter would
        // truncate the file it reads.
        reason = "skipped: its output would replace the source file itself";
    if (reason.empty())
        return true;
    m_pipelines.Fail(reason);
    return false;
}

bool ConversionQueue::ConvertItem(int index) {
    ConversionSession& s = m_session;
    s.currentItem = index;
    s.itemStartTick = MonotonicMilliseconds();
    s.createdFiles.clear();
    ConversionChoices choices = s.host.Choices();
    if (!CanStart(s.items[index], choices)) {
        ++m_failed;
        return true;
    }
    if (s.items[index].needsIntermediate == 1 && m_firstPass) {
        m_firstPass(index);
        if (s.cancelRequested)
            return false;
        if (!NonEmptyFile(s.items[index].intermediatePath))
            m_pipelines.Fail("the first pass could not read the source");
    }
    if (s.items[index].status != kStatusFailed)
        m_pipelines.Run(choices);
    if (s.cancelRequested) {
        DeleteStopFiles(); // again: a step may have written them after the Stop
        return false;
    }
    SourceItem& item = s.items[index];
    if (item.needsIntermediate == 1)
        DeleteFile(item.intermediatePath);
    if (item.status == kStatusFailed) {
        ++m_failed;
        s.host.RedrawItem(index);
        return true;
    }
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
        item.failureReason.clear();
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
    const std::vector<std::string>& created = m_session.createdFiles;
    for (const std::string& path : m_stopFiles) {
        bool ours = std::find(created.begin(), created.end(), path) != created.end() ||
                    path == m_session.CurrentItem().intermediatePath;
        if (ours)
            DeleteFile(path); // never a file the item's steps did not make
    }
}
