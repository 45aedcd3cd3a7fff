#include "converter/conversion_queue.h"

#include "converter/media_facts.h"
#include "converter/progress_text.h"
#include "platform/format_text.h"
#include "platform/translate.h"
#include "runner/delete_file.h"
#include "runner/stop_cleanup.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace {

// Why the source cannot be converted, or "" when it can be read.
std::string UnreadableSource(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return FormatText(Translate("ConversionQueue", "cannot read the source file: %s").c_str(),
                          std::strerror(errno));
    close(fd);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return Translate("ConversionQueue", "the source is not a file");
    return {};
}

std::string FileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// A range whose end is not after its start, where the source's length is known (a source whose
// length could not be read has the range 0 .. 0 and is converted whole).
bool EmptyRange(const SourceItem& item) {
    return item.checked && item.endSeconds > 0 && item.endSeconds <= item.beginSeconds;
}

bool NonEmptyFile(const std::string& path) {
    std::error_code error;
    auto size = std::filesystem::file_size(path, error);
    return !error && size > 0;
}

} // namespace

ConversionQueue::ConversionQueue(ConversionSession& session)
    : m_session(session), m_runner(session), m_pipelines(session, m_runner) {
    if (!m_session.readOutput)
        m_session.readOutput = ReadOutputFacts;
}

void ConversionQueue::ConvertQueue() {
    ConversionSession& s = m_session;
    if (s.converting || s.items.empty())
        return;
    if (std::none_of(s.items.begin(), s.items.end(), [](const SourceItem& i) { return i.checked; }))
        return;
    s.host.StopPreview();
    if (s.outputDir.empty()) {
        s.host.ShowMessage(Translate("ConversionQueue", kNoOutputFolderMessage), "Error");
        return;
    }
    auto empty = std::find_if(s.items.begin(), s.items.end(), EmptyRange);
    if (empty != s.items.end()) {
        s.host.ShowMessage(FormatText(Translate("ConversionQueue", kEmptyRangeMessage).c_str(),
                                      FileName(empty->sourcePath).c_str()),
                           "Error");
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

    int count = static_cast<int>(std::count_if(s.items.begin(), s.items.end(),
                                               [](const SourceItem& i) { return i.checked; }));
    int number = 0;
    int finished = 0;
    for (int i = 0; i < static_cast<int>(s.items.size()); ++i) {
        if (!s.items[i].checked)
            continue;
        s.host.ShowQueuePosition(i, ++number, count);
        if (!ConvertItem(i))
            break;
        finished += s.items[i].finished == 1;
    }

    s.host.ShowQueuePosition(-1, 0, 0);
    s.host.SetConverting(false);
    s.converting = false;
    s.host.QueueEnded(finished, m_failed, s.cancelRequested, s.outputDir);
    // The computer powers off only after a queue in which every item was done: a failed item
    // keeps it on, so that its reason can be read.
    if (s.cancelRequested)
        s.host.ShowMessage(
            FormatText(Translate("ConversionQueue", kStoppedMessage).c_str(), finished, count),
            "Information");
    else if (m_failed > 0)
        s.host.ShowMessage(Translate("ConversionQueue", s.host.ShutdownTicked()
                                                            ? kSomeFailedNoShutdownMessage
                                                            : kSomeFailedMessage),
                           "Warning");
    else if (s.host.ShutdownTicked())
        s.host.ShutdownComputer();
    else
        s.host.ShowMessage(Translate("ConversionQueue", kFinishedMessage), "Information");
}

bool ConversionQueue::CanStart(const SourceItem& item) {
    std::string reason = UnreadableSource(item.sourcePath);
    if (reason.empty())
        return true;
    m_pipelines.Fail(reason);
    return false;
}

// Reads what the converter is given (the first pass's file for a RealMedia source); a sound
// file is refused: every device's profile makes a movie.
bool ConversionQueue::ReadSource(const SourceItem& item) {
    const std::string& input =
        item.needsIntermediate == 1 ? item.intermediatePath : item.sourcePath;
    m_session.source = ReadSourceFacts(input);
    if (!m_session.source.known || m_session.source.hasVideo)
        return true;
    m_pipelines.Fail(FileName(item.sourcePath) + " " +
                     Translate("ConversionQueue", kNoPictureReason));
    return false;
}

bool ConversionQueue::ConvertItem(int index) {
    ConversionSession& s = m_session;
    s.currentItem = index;
    s.itemStartTick = MonotonicMilliseconds();
    s.createdFiles.clear();
    s.source = SourceFacts();
    ConversionChoices choices = s.host.Choices();
    if (!CanStart(s.items[index])) {
        ++m_failed;
        return true;
    }
    if (s.items[index].needsIntermediate == 1 && m_firstPass) {
        m_firstPass(index);
        if (s.cancelRequested) {
            DeleteUnfinishedFiles();
            return false;
        }
        if (!NonEmptyFile(s.items[index].intermediatePath))
            m_pipelines.Fail(
                Translate("ConversionQueue", "the first pass could not read the source"));
    }
    if (s.items[index].status != kStatusFailed && ReadSource(s.items[index]))
        m_pipelines.Run(choices);
    if (s.cancelRequested) {
        DeleteUnfinishedFiles();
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

// Nothing of an item that did not finish may look finished: what its steps made goes, and
// what the clean-up table names (a step may have written it after the Stop).
void ConversionQueue::DeleteUnfinishedFiles() {
    DeleteStopFiles();
    for (const std::string& path : m_session.createdFiles)
        DeleteFile(path);
    m_session.createdFiles.clear();
    SourceItem& item = m_session.CurrentItem();
    if (item.needsIntermediate == 1 && !item.intermediatePath.empty())
        DeleteFile(item.intermediatePath);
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
