#include "ripper/conversion_queue.h"

#include "engine/engine.h"
#include "engine/output_check.h"
#include "platform/format_text.h"
#include "platform/shutdown_service.h"
#include "platform/translate.h"
#include "platform/volumes.h"
#include "ripper/engine_job.h"
#include "ripper/movie_draft.h"
#include "ripper/movie_numbers.h"
#include "ripper/rip_settings.h"
#include "ripper/ripper_ui.h"
#include "ripper/title_catalogue.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

constexpr int kThumbnailWidth = 160;
constexpr int kThumbnailHeight = 120;
constexpr int kThumbnailOffsetSeconds = 30;
constexpr const char* kSelectionNotStored = TRANSLATE_NOOP(
    "CConversionQueue",
    "the title choice could not be stored for the DVD source (is the settings folder full or "
    "read-only?).");
constexpr const char* kMovieNotWritten = TRANSLATE_NOOP(
    "CConversionQueue",
    "the movie could not be written (is the output disk full?). The unfinished files were "
    "removed.");
constexpr const char* kNotConverted =
    TRANSLATE_NOOP("CConversionQueue", "the title could not be read or converted.");
constexpr const char* kNothingWritten = TRANSLATE_NOOP(
    "CConversionQueue", "nothing could be read from the title, so nothing was written.");
constexpr const char* kStoppedEmpty = TRANSLATE_NOOP(
    "CConversionQueue",
    "it was cancelled before a picture and its sound were converted, so nothing was written.");

std::string reasonText(const char* reason) {
    return Translate("CConversionQueue", reason);
}

std::string failureReason(int result) {
    return reasonText(result == ENGINE_RESULT_FAILED ? kMovieNotWritten : kNotConverted);
}

// A run that converted, or stopped on request, leaves a usable file.
bool runSucceeded(int result) {
    return result == ENGINE_RESULT_DONE || result == ENGINE_RESULT_STOPPED;
}

// A file the engine wrote: the engine may report success for a title it could not read.
bool holdsData(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error) && fs::file_size(path, error) > 0 && !error;
}

// Removes a file the queue wrote; never a folder of that name.
void removeFile(const std::string& path) {
    std::error_code error;
    if (fs::is_regular_file(fs::symlink_status(path, error)))
        fs::remove(path, error);
}

int64_t clockMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string rowLabel(const CTreeGridRowInfo& row, int chapterPosition) {
    if (chapterPosition < 0)
        return FormatText(Translate("CConversionQueue", "entire Title%.2d.%.2d").c_str(),
                          row.item->titleSetIndex + 1, row.item->titleIndex + 1);
    return FormatText(Translate("CConversionQueue", "Chapter%2d in Title%.2d.%.2d").c_str(),
                      chapterPosition + 1, row.item->titleSetIndex + 1, row.item->titleIndex + 1);
}

} // namespace

CConversionQueue::CConversionQueue(CTitleCatalogue& catalogue, RipSettings& settings,
                                   CEngineJob& job, IMessageBox& messages, IProgressView& progress,
                                   IShutdownService& shutdown)
    : m_catalogue(catalogue), m_settings(settings), m_job(job), m_messages(messages),
      m_progress(progress), m_shutdown(shutdown), m_freeBytes(FreeBytes),
      m_playable(engine::holds_picture_and_sound) {}

void CConversionQueue::StartConversion() {
    if (m_running)
        return;
    m_running = true;
    m_catalogue.SetConverting(true);
    runQueue();
    m_catalogue.SetConverting(false);
    m_running = false;
}

void CConversionQueue::runQueue() {
    if (m_catalogue.RowCount() == 0)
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
    m_silent = false;
    m_failed = false;
    m_rowsConverted = 0;
    convertTickedRows();
    m_converting = false;
    if (m_saveSettings)
        m_saveSettings();
    if (m_queueEnded)
        m_queueEnded();
    if (m_cancelled || m_failed)
        return;
    if (m_settings.shutdown)
        m_shutdown.PowerOff();
    m_messages.Show(Translate("CConversionQueue", "     Conversion Finished !      "), "Successful",
                    MessageKind::Information);
}

// Rows in list order: a title row, then its chapter rows, counted from 0. The video file
// number moves past every row passed, and past a cancelled row whose movie was kept; a row
// that failed leaves no file and keeps its number for the next start. A movie that found its
// number taken when it was done took a later one, and the number moves past that too.
void CConversionQueue::convertTickedRows() {
    for (int index = 0; index < m_catalogue.RowCount(); ++index) {
        const CTreeGridRowInfo& row = m_catalogue.Rows()[static_cast<size_t>(index)];
        int chapterPosition = row.parent < 0 ? -1 : index - row.parent - 1;
        bool goOn = convertOrStop(row, chapterPosition);
        bool numberUsed = goOn || row.item->written;
        m_settings.videoFileNumber =
            std::max(m_settings.videoFileNumber, row.item->fileNumber + (numberUsed ? 1 : 0));
        if (!goOn)
            return;
    }
}

// Converts the row when it is ticked; false when the queue must stop (cancelled or failed).
bool CConversionQueue::convertOrStop(const CTreeGridRowInfo& row, int chapterPosition) {
    if (m_cancelled)
        return false;
    if (row.checked && !ConvertRow(row, chapterPosition))
        m_failed = true;
    else if (row.checked && !m_cancelled)
        ++m_rowsConverted;
    return !m_cancelled && !m_failed;
}

int64_t CConversionQueue::RowElapsedMilliseconds() const {
    return clockMilliseconds() - m_rowStartMs;
}

void CConversionQueue::OnCancel(bool silently) {
    m_silent = m_silent || silently;
    m_cancelled = true;
    m_converting = false;
    m_job.Stop();
}

bool CConversionQueue::discStillInPlace() {
    bool labelRead = false;
    std::string identity = m_catalogue.DiscIdentity(m_catalogue.DiscPath(), &labelRead);
    if (!labelRead) {
        m_messages.Show(Translate("CConversionQueue", "Please close the DVD-Rom."), "Information",
                        MessageKind::Information);
        return false;
    }
    if (identity != m_catalogue.DiscLabel()) {
        m_messages.Show(
            Translate(
                "CConversionQueue",
                "You have changed the DVD movie disc, please reload it into the source list."),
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
        m_messages.Show(
            FormatText(Translate("CConversionQueue", "%s is invalid directory!").c_str(),
                       folder.c_str()),
            "Information", MessageKind::Information);
        return false;
    }
    // Said now, not after the first row as if the disc had failed.
    CMovieDraft probe;
    std::string reason;
    if (!probe.Create(folder, &reason)) {
        m_messages.Show(
            FormatText(Translate("CConversionQueue",
                                 "%s cannot be written to (%s). Please change the output folder.")
                           .c_str(),
                       folder.c_str(), reason.c_str()),
            "Information", MessageKind::Information);
        return false;
    }
    RemoveAbandonedDrafts(folder);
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
    m_messages.Show(
        FormatText(Translate("CConversionQueue",
                             "Free space should be over %dMb.Please change the output folder.")
                       .c_str(),
                   requiredMegabytes),
        "Information", MessageKind::Information);
    return false;
}

void CConversionQueue::nameRow(TitleSelection& selection, int number) const {
    selection.fileNumber = number;
    selection.outputPath = MovieFileName(m_settings.outputFolder, number, "MP4");
    selection.thumbnailPath = MovieFileName(m_settings.outputFolder, number, "THM");
}

// Numbers already used in the output folder, by earlier rips or by movies copied back from a
// PSP, are passed over. These names are what a row expects; a row gets its name only once
// its movie is complete (CMovieDraft), the next free one should another rip have taken it.
void CConversionQueue::AssignOutputNames() {
    std::set<int> taken = TakenMovieNumbers(m_settings.outputFolder);
    int number = m_settings.videoFileNumber;
    for (int k = 0; k < m_catalogue.RowCount(); ++k) {
        CTreeGridRowInfo& row = m_catalogue.Row(k);
        TitleSelection& selection = *row.item;
        selection.audio = row.ShownChoice(kAudioColumn);
        selection.subtitle = row.ShownChoice(kSubtitleColumn);
        number = FreeMovieNumber(taken, number);
        nameRow(selection, number);
        selection.written = false;
        ++number;
    }
}

bool CConversionQueue::ConvertRow(const CTreeGridRowInfo& row, int chapterPosition) {
    TitleSelection& selection = *row.item;
    m_rowFrames = static_cast<int64_t>((row.end - row.start) * m_settings.frameRate);
    m_rowStartMs = clockMilliseconds();
    fillJob(row);
    m_progress.OpenProgress(FormatText(Translate("CConversionQueue", "Converting %s ...").c_str(),
                                       rowLabel(row, chapterPosition).c_str()));

    CMovieDraft draft;
    std::string reason;
    if (!draft.Create(m_settings.outputFolder, &reason)) {
        failRow(row, chapterPosition, folderFailure(reason));
        return false;
    }
    m_job.SetOutputPath(draft.MoviePath());
    m_job.SetTitle(fs::path(selection.outputPath).stem().string());
    m_job.SetProgressCallback(m_progressCallback, m_progressContext);
    int result = m_job.BuildConvertArgs();
    std::string failure = runFailure(result, draft.MoviePath());
    if (!failure.empty()) {
        failRow(row, chapterPosition, failure);
        return false;
    }
    // A cancel keeps what was converted only when it plays.
    if (result == ENGINE_RESULT_STOPPED && !m_playable(draft.MoviePath())) {
        failRow(row, chapterPosition, reasonText(kStoppedEmpty), true);
        return false;
    }
    int number = draft.PublishMovie(selection.fileNumber, &reason);
    if (number < 0) {
        failRow(row, chapterPosition, folderFailure(reason));
        return false;
    }
    nameRow(selection, number);
    selection.written = true;
    if (!makeThumbnail(row, chapterPosition, draft))
        return false;
    m_progress.CloseProgress();
    return true;
}

// A range that ends within a frame of its title's end (the slider's whole seconds may even
// pass it) goes to the end of what the disc holds: an end of 0.
void CConversionQueue::fillJob(const CTreeGridRowInfo& row) {
    const TitleSelection& selection = *row.item;
    const CTreeGridRowInfo& title =
        row.parent < 0 ? row : m_catalogue.Rows()[static_cast<size_t>(row.parent)];
    double frame = m_settings.frameRate > 0 ? 1 / m_settings.frameRate : 0;
    m_job.SetStart(row.start);
    m_job.SetEnd(row.end >= title.item->end - frame ? 0 : row.end);
    m_job.SetDiscPath(m_catalogue.DiscPath());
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
}

// Why the run that was to write `written` failed; empty when it did not.
std::string CConversionQueue::runFailure(int result, const std::string& written) const {
    std::error_code error;
    if (!fs::is_directory(m_settings.outputFolder, error))
        return folderFailure("");
    if (!m_job.SelectionStored())
        return reasonText(kSelectionNotStored);
    if (!runSucceeded(result))
        return failureReason(result);
    return holdsData(written) ? "" : reasonText(kNothingWritten);
}

std::string CConversionQueue::folderFailure(const std::string& reason) const {
    std::error_code error;
    if (!fs::is_directory(m_settings.outputFolder, error))
        return FormatText(Translate("CConversionQueue", "the output folder %s is gone.").c_str(),
                          m_settings.outputFolder.c_str());
    return FormatText(
        Translate("CConversionQueue", "the output folder %s cannot be written to (%s).").c_str(),
        m_settings.outputFolder.c_str(), reason.c_str());
}

// The thumbnail from the first picture of the range, or 30 s into a long title or first
// chapter. A thumbnail already there is kept. It is made after a cancel too: the stop is
// forgotten for it. Should it be stopped all the same (a second cancel), the movie is kept
// without it.
bool CConversionQueue::makeThumbnail(const CTreeGridRowInfo& row, int chapterPosition,
                                     CMovieDraft& draft) {
    const std::string& path = row.item->thumbnailPath;
    std::error_code error;
    if (fs::is_regular_file(path, error))
        return true;
    int seconds = static_cast<int>(row.end - row.start);
    bool opensItsTitle = chapterPosition <= 0;
    int offset = seconds > kThumbnailOffsetSeconds && opensItsTitle ? kThumbnailOffsetSeconds : 0;
    m_job.SetStart(row.start + offset);
    // The picture's single frame against the movie's total would set the figures back to 0 %.
    m_job.SetProgressCallback(nullptr, nullptr);
    m_job.ClearStop();
    m_job.BuildThumbnailArgs(draft.PicturePath(), kThumbnailWidth, kThumbnailHeight);
    int result = m_job.LastResult();
    if (result == ENGINE_RESULT_STOPPED && !holdsData(draft.PicturePath()))
        return true;
    std::string failure = runFailure(result, draft.PicturePath());
    std::string reason;
    if (failure.empty() && !draft.PublishPicture(path, &reason))
        failure = FormatText(
            Translate("CConversionQueue", "the thumbnail could not be given its name (%s).")
                .c_str(),
            reason.c_str());
    if (!failure.empty()) {
        failRow(row, chapterPosition, failure);
        return false;
    }
    return true;
}

// The row's movie goes when it had been named; its unfinished files go with the draft. After
// a cancel the user knows why the row ended: no message, unless nothing at all was kept.
void CConversionQueue::failRow(const CTreeGridRowInfo& row, int chapterPosition,
                               const std::string& reason, bool evenWhenCancelled) {
    if (row.item->written)
        removeFile(row.item->outputPath);
    row.item->written = false;
    m_progress.CloseProgress();
    if (m_cancelled && (!evenWhenCancelled || m_silent))
        return;
    m_messages.Show(FormatText(Translate("CConversionQueue", "Converting %s failed: %s").c_str(),
                               rowLabel(row, chapterPosition).c_str(), reason.c_str()),
                    "Error", MessageKind::Error);
}
