#include "ripper/conversion_queue.h"

#include "engine/engine.h"
#include "platform/shutdown_service.h"
#include "platform/volumes.h"
#include "ripper/engine_job.h"
#include "ripper/rip_settings.h"
#include "ripper/ripper_ui.h"
#include "ripper/title_catalogue.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr int kThumbnailWidth = 160;
constexpr int kThumbnailHeight = 120;
constexpr int kThumbnailOffsetSeconds = 30;
constexpr const char* kSelectionNotStored =
    "the title choice could not be stored for the DVD source (is the settings folder full or "
    "read-only?).";
constexpr const char* kMovieNotWritten =
    "the movie could not be written (is the output disk full?). The unfinished files were "
    "removed.";
constexpr const char* kNotConverted = "the title could not be read or converted.";

const char* failureReason(int result) {
    return result == ENGINE_RESULT_FAILED ? kMovieNotWritten : kNotConverted;
}

// A run that converted, or stopped on request, leaves a usable file.
bool runSucceeded(int result) {
    return result == ENGINE_RESULT_DONE || result == ENGINE_RESULT_STOPPED;
}

std::string numberedName(const std::string& folder, int number, const char* extension) {
    char name[32];
    std::snprintf(name, sizeof name, "M4V%05d.%s", number, extension);
    return folder + name;
}

// The position of the first choice equal to the cell's text; `current` when none is, 0 when
// there are no choices.
int choiceIndex(const std::vector<std::string>& choices, const std::string& text, int current) {
    if (choices.empty())
        return 0;
    auto found = std::find(choices.begin(), choices.end(), text);
    return found == choices.end() ? current : static_cast<int>(found - choices.begin());
}

int64_t clockMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string rowLabel(const CTreeGridRowInfo& row, int chapterPosition) {
    char label[64];
    if (chapterPosition < 0)
        std::snprintf(label, sizeof label, "entire Title%.2d.%.2d", row.item->titleSetIndex + 1,
                      row.item->titleIndex + 1);
    else
        std::snprintf(label, sizeof label, "Chapter%2d in Title%.2d.%.2d", chapterPosition + 1,
                      row.item->titleSetIndex + 1, row.item->titleIndex + 1);
    return label;
}

} // namespace

CConversionQueue::CConversionQueue(CTitleCatalogue& catalogue, RipSettings& settings,
                                   CEngineJob& job, IMessageBox& messages, IProgressView& progress,
                                   IShutdownService& shutdown)
    : m_catalogue(catalogue), m_settings(settings), m_job(job), m_messages(messages),
      m_progress(progress), m_shutdown(shutdown), m_freeBytes(FreeBytes) {}

void CConversionQueue::StartConversion() {
    if (m_catalogue.RowCount() == 0 || m_converting)
        return;
    if (!discStillInPlace())
        return;
    if (m_stopPreview)
        m_stopPreview();
    if (!anyRowTicked())
        return;
    if (!prepareOutputFolder())
        return;
    if (!CheckFreeSpace(EstimateRequiredSpace()))
        return;
    AssignOutputNames();

    m_converting = true;
    m_cancelled = false;
    m_failed = false;
    m_catalogue.SetConverting(true);
    // A row that fails ends the start like a cancel: its number stays for the next start.
    for (int index = 0; index < m_catalogue.RowCount(); ++index) {
        const CTreeGridRowInfo& row = m_catalogue.Rows()[static_cast<size_t>(index)];
        if (row.parent >= 0)
            continue;
        if (!convertOrStop(row, -1))
            break;
        ++m_settings.videoFileNumber;
        int position = 0;
        bool stopped = false;
        for (int c = index + 1; c < m_catalogue.RowCount(); ++c, ++position) {
            const CTreeGridRowInfo& chapter = m_catalogue.Rows()[static_cast<size_t>(c)];
            if (chapter.parent != index)
                break;
            if ((stopped = !convertOrStop(chapter, position)))
                break;
            ++m_settings.videoFileNumber;
        }
        if (stopped)
            break;
    }
    m_converting = false;
    m_catalogue.SetConverting(false);
    if (m_cancelled || m_failed)
        return;
    if (m_settings.shutdown)
        m_shutdown.PowerOff();
    m_messages.Show("     Conversion Finished !      ", "Successful", MessageKind::Information);
}

// Converts the row when it is ticked; false when the queue must stop (cancelled or failed).
bool CConversionQueue::convertOrStop(const CTreeGridRowInfo& row, int chapterPosition) {
    if (m_cancelled)
        return false;
    if (row.checked && !ConvertRow(row, chapterPosition))
        m_failed = true;
    return !m_cancelled && !m_failed;
}

void CConversionQueue::OnCancel() {
    m_cancelled = true;
    m_converting = false;
    m_job.Stop();
}

bool CConversionQueue::discStillInPlace() {
    bool labelRead = false;
    std::string identity = m_catalogue.DiscIdentity(m_catalogue.DiscPath(), &labelRead);
    if (!labelRead) {
        m_messages.Show("Please close the DVD-Rom.", "Information", MessageKind::Information);
        return false;
    }
    if (identity != m_catalogue.DiscLabel()) {
        m_messages.Show(
            "You have changed the DVD movie disc, please reload it into the source list.",
            "Information", MessageKind::Information);
        return false;
    }
    return true;
}

bool CConversionQueue::anyRowTicked() const {
    const auto& rows = m_catalogue.Rows();
    return std::any_of(rows.begin(), rows.end(), [](const auto& row) { return row.checked; });
}

bool CConversionQueue::prepareOutputFolder() {
    std::string& folder = m_settings.outputFolder;
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    std::error_code error;
    fs::create_directories(folder, error);
    if (!IsLocalAbsolutePath(folder) || !fs::is_directory(folder, error)) {
        m_messages.Show(folder + " is invalid directory!", "Information", MessageKind::Information);
        return false;
    }
    return true;
}

int CConversionQueue::EstimateRequiredSpace() const {
    int64_t megabytes = 0;
    for (const CTreeGridRowInfo& row : m_catalogue.Rows()) {
        if (!row.checked)
            continue;
        int64_t kbits =
            int64_t{m_settings.channels} * m_settings.audioBitrate + m_settings.videoBitrate;
        megabytes += static_cast<int64_t>(static_cast<double>(kbits) *
                                          std::max(row.end - row.start, 0.0) / 8192);
    }
    return static_cast<int>(std::min<int64_t>(megabytes, INT_MAX));
}

bool CConversionQueue::CheckFreeSpace(int requiredMegabytes) {
    std::optional<uint64_t> bytes = m_freeBytes(m_settings.outputFolder);
    if (!bytes)
        return true;
    if (*bytes / 1024 / 1024 > static_cast<uint64_t>(std::max(requiredMegabytes, 0)))
        return true;
    char text[128];
    std::snprintf(text, sizeof text,
                  "Free space should be over %dMb.Please change the output folder.",
                  requiredMegabytes);
    m_messages.Show(text, "Information", MessageKind::Information);
    return false;
}

void CConversionQueue::AssignOutputNames() {
    for (int k = 0; k < m_catalogue.RowCount(); ++k) {
        CTreeGridRowInfo& row = m_catalogue.Row(k);
        TitleSelection& selection = *row.item;
        selection.audio =
            choiceIndex(row.choices[kAudioColumn], row.texts[kAudioColumn], selection.audio);
        selection.subtitle = choiceIndex(row.choices[kSubtitleColumn], row.texts[kSubtitleColumn],
                                         selection.subtitle);
        int number = m_settings.videoFileNumber + k;
        selection.outputPath = numberedName(m_settings.outputFolder, number, "MP4");
        selection.thumbnailPath = numberedName(m_settings.outputFolder, number, "THM");
    }
}

bool CConversionQueue::ConvertRow(const CTreeGridRowInfo& row, int chapterPosition) {
    const TitleSelection& selection = *row.item;
    m_rowFrames = static_cast<int64_t>((row.end - row.start) * m_settings.frameRate);
    m_rowStartMs = clockMilliseconds();

    m_job.SetStart(row.start);
    m_job.SetEnd(row.end);
    m_job.SetDiscPath(m_catalogue.DiscPath());
    m_job.SetOutputPath(selection.outputPath);
    m_job.SetAudio(selection.audio);
    m_job.SetSubtitle(selection.subtitle);
    m_job.SetTitleIndex(selection.titleIndex);
    m_job.SetTitleSetIndex(selection.titleSetIndex);
    m_job.SetSize(m_settings.width, m_settings.height);
    m_job.SetFrameRate(m_settings.frameRate);
    m_job.SetFrameRateIndex(m_settings.frameRateIndex);
    m_job.SetVideoBitrate(m_settings.videoBitrate);
    m_job.SetAudioBitrate(m_settings.audioBitrate);
    m_job.SetChannels(m_settings.channels);
    m_job.SetVolume(m_settings.volume);
    m_job.SetAspect(m_settings.AspectText());
    m_job.SetForce(0);
    m_job.SetSynth(0);

    m_progress.OpenProgress("Converting " + rowLabel(row, chapterPosition) + " ...");
    m_job.SetProgressCallback(m_progressCallback, m_progressContext);
    int result = m_job.BuildConvertArgs();
    if (!m_job.SelectionStored()) {
        failRow(row, chapterPosition, kSelectionNotStored, false);
        return false;
    }
    if (!runSucceeded(result)) {
        failRow(row, chapterPosition, failureReason(result), false);
        return false;
    }

    std::error_code error;
    if (!fs::is_regular_file(selection.thumbnailPath, error)) {
        int seconds = static_cast<int>(row.end - row.start);
        bool opensItsTitle = chapterPosition <= 0;
        int offset =
            seconds > kThumbnailOffsetSeconds && opensItsTitle ? kThumbnailOffsetSeconds : 0;
        m_job.SetStart(row.start + offset);
        m_job.BuildThumbnailArgs(selection.thumbnailPath, kThumbnailWidth, kThumbnailHeight);
        if (!m_job.SelectionStored() || !runSucceeded(m_job.LastResult())) {
            failRow(row, chapterPosition,
                    m_job.SelectionStored() ? failureReason(m_job.LastResult())
                                            : kSelectionNotStored,
                    true);
            return false;
        }
    }
    m_progress.CloseProgress();
    return true;
}

void CConversionQueue::failRow(const CTreeGridRowInfo& row, int chapterPosition,
                               const std::string& reason, bool removeThumbnail) {
    std::error_code ignored;
    fs::remove(row.item->outputPath, ignored);
    if (removeThumbnail)
        fs::remove(row.item->thumbnailPath, ignored);
    m_progress.CloseProgress();
    m_messages.Show("Converting " + rowLabel(row, chapterPosition) + " failed: " + reason, "Error",
                    MessageKind::Error);
}
