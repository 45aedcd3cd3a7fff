/*
 * Holds the movie manager's state and rules, independent of any window. It keeps the computer-side
 * folder, the PSP folder in use, the last volume scan and the rows of both lists. Everything on
 * screen goes through IPspManagerView. Actions check m_busy and then hand slow work to the view's
 * RunKeepingWindowAlive. Thumbnails are decoded by ThumbnailLoader and posted back to the window
 * thread. Each refill of a list bumps that side's generation, so results from older fills are
 * ignored.
 */
#include "pspmanager/psp_movie_manager.h"

#include "platform/format_text.h"
#include "pspmanager/movie_transfer.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace {

// An empty folder stays empty: it names no folder, not the root.
std::string withTrailingSlash(std::string folder) {
    // "C:/movies" becomes "C:/movies/", so names can be appended directly.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

size_t sideIndex(ManagerSide side) {
    // Any side other than Local maps to slot 1.
    return side == ManagerSide::Local ? 0 : 1;
}

} // namespace

std::string DeleteQuestion(size_t movies) {
    // The singular sentence is a separate translatable text, not a number formatted into the
    // plural.
    return movies == 1
               ? Translate("PspMovieManager", "Delete 1 movie from the PSP?")
               : FormatText(Translate("PspMovieManager", "Delete %zu movies from the PSP?").c_str(),
                            movies);
}

PspMovieManager::PspMovieManager(std::string localFolder, IPspDrives& drives, IPspManagerView& view)
    : m_localFolder(withTrailingSlash(std::move(localFolder))), m_drives(drives), m_view(view),
      m_thumbnails([this](const ThumbnailJob& job, std::optional<Picture> picture) {
          // The loader may call back on its own thread; posting makes OnThumbnail touch the rows
          // only on the window thread.
          m_view.PostToWindowThread(
              [this, job, picture = std::move(picture)] { OnThumbnail(job, std::move(picture)); });
      }) {}

void PspMovieManager::Start() {
    m_view.ShowLocalFolder(m_localFolder);
    // Detecting the PSP fills the PSP list; the local list is filled after it.
    DetectPsp();
    FillMovieList(ManagerSide::Local);
}

void PspMovieManager::DetectPsp() {
    // Ignored while file work runs, so the PSP folder in use does not change under a copy.
    if (m_busy)
        return;
    PspScan scan = ScanForPsp(m_drives.RemovableVolumes());
    UsePsp(scan, scan.selected);
    if (m_pspFolder.empty())
        m_view.ShowPspMissing(Translate("PspMovieManager", kConnectPspMessage));
}

void PspMovieManager::Refresh() {
    PspScan scan = ScanForPsp(m_drives.RemovableVolumes());
    // Matched by folder path, not by index, since volumes may appear or disappear and shift the
    // entries.
    auto kept = std::find(scan.pspFolders.begin(), scan.pspFolders.end(), m_pspFolder);
    const bool stillThere = !m_pspFolder.empty() && kept != scan.pspFolders.end();
    // When the PSP in use has gone, the scan's own choice is used, which is -1 if no PSP is left.
    UsePsp(scan, stillThere ? static_cast<int>(kept - scan.pspFolders.begin()) : scan.selected);
}

void PspMovieManager::ChoosePsp(int entry) {
    // Out-of-range entries and re-choosing the folder already in use change nothing and trigger no
    // refill.
    if (entry < 0 || static_cast<size_t>(entry) >= m_scan.pspFolders.size() ||
        m_scan.pspFolders[static_cast<size_t>(entry)] == m_pspFolder)
        return;
    if (m_busy) {
        // Files are being copied to the stick in use: the list goes back to showing it.
        auto used = std::find(m_scan.pspFolders.begin(), m_scan.pspFolders.end(), m_pspFolder);
        m_view.ShowDrives(m_scan.entries, used == m_scan.pspFolders.end()
                                              ? -1
                                              : static_cast<int>(used - m_scan.pspFolders.begin()));
        return;
    }
    // A volume without a movie folder has an empty slot here, which leaves no PSP in use.
    m_pspFolder = m_scan.pspFolders[static_cast<size_t>(entry)];
    ShowMemoryStickSpace(m_pspFolder);
    FillMovieList(ManagerSide::Psp);
}

void PspMovieManager::UsePsp(const PspScan& scan, int selected) {
    m_scan = scan;
    m_view.ShowDrives(scan.entries, selected);
    // selected is either -1 or an index from this same scan, so it is within pspFolders.
    m_pspFolder = selected < 0 ? "" : scan.pspFolders[static_cast<size_t>(selected)];
    ShowMemoryStickSpace(m_pspFolder);
    FillMovieList(ManagerSide::Psp);
}

void PspMovieManager::FillMovieList(ManagerSide side) {
    std::vector<MovieRow>& rows = side == ManagerSide::Local ? m_localRows : m_pspRows;
    const std::string& folder = side == ManagerSide::Local ? m_localFolder : m_pspFolder;
    // Without a PSP its list is emptied rather than left showing a stick that is gone.
    std::vector<MovieRow> listed;
    if (!folder.empty()) {
        // A slow stick lists on the worker thread; the window refuses actions meanwhile.
        const bool wasBusy = std::exchange(m_busy, true);
        // Listed without pictures; the thumbnails are decoded afterwards through jobs.
        m_view.RunKeepingWindowAlive([&] { listed = ListMovies(folder, false); });
        m_busy = wasBusy;
    }
    rows = std::move(listed);
    m_view.ShowMovies(side, rows);
    const size_t index = sideIndex(side);
    // The new generation makes OnThumbnail drop any picture still arriving from an earlier fill of
    // this side.
    const unsigned fill = ++m_fills[index];
    std::vector<ThumbnailJob> jobs;
    for (size_t row = 0; row < rows.size(); ++row) {
        if (!rows[row].thumbnailName.empty())
            jobs.push_back({static_cast<int>(side), fill, static_cast<int>(row),
                            folder + rows[row].thumbnailName});
    }
    m_thumbnailsDue[index] = jobs.size();
    // Hands over the new jobs for this side, so the list shows its rows at once and the pictures
    // follow.
    m_thumbnails.Replace(static_cast<int>(side), std::move(jobs));
}

void PspMovieManager::OnThumbnail(const ThumbnailJob& job, std::optional<Picture> picture) {
    const auto side = static_cast<ManagerSide>(job.list);
    const size_t index = sideIndex(side);
    std::vector<MovieRow>& rows = side == ManagerSide::Local ? m_localRows : m_pspRows;
    // Stale generations, and rows past the end of the list, are ignored without counting.
    if (job.generation != m_fills[index] || static_cast<size_t>(job.row) >= rows.size())
        return;
    // Counted even when decoding failed, so LoadingThumbnails reaches false once every job has
    // answered.
    --m_thumbnailsDue[index];
    if (!picture)
        return;
    rows[static_cast<size_t>(job.row)].picture = std::move(picture);
    m_view.ShowThumbnail(side, job.row, *rows[static_cast<size_t>(job.row)].picture);
}

void PspMovieManager::ShowMemoryStickSpace(const std::string& folder) {
    VolumeSpace space;
    if (!folder.empty())
        space = m_drives.SpaceOf(folder).value_or(VolumeSpace{});
    // Clamps free to total so used never wraps: a total of 100 with 120 free shows 0 used. Without
    // a PSP, both figures are 0.
    const uint64_t free = std::min(space.freeBytes, space.totalBytes);
    m_view.ShowSpace(space.totalBytes, space.totalBytes - free);
}

void PspMovieManager::UploadToPsp(const std::vector<int>& selectedLocalRows) {
    if (m_busy)
        return;
    if (m_localRows.empty() || m_pspFolder.empty()) {
        m_view.Beep();
        return;
    }
    CopySelected(ManagerSide::Local, selectedLocalRows);
    // Scans again so the PSP list and space gauge show the uploaded movies.
    Refresh();
}

void PspMovieManager::DownloadFromPsp(const std::vector<int>& selectedPspRows) {
    if (m_busy)
        return;
    if (m_pspRows.empty() || m_pspFolder.empty()) {
        m_view.Beep();
        return;
    }
    CopySelected(ManagerSide::Psp, selectedPspRows);
}

void PspMovieManager::DeleteFromPsp(const std::vector<int>& selectedPspRows) {
    // An empty PSP list returns without a beep, unlike the copy actions.
    if (m_busy || m_pspRows.empty())
        return;
    if (m_pspFolder.empty()) {
        m_view.Beep();
        return;
    }
    std::vector<MovieRow> rows = Selected(ManagerSide::Psp, selectedPspRows);
    if (!rows.empty()) {
        if (!m_view.AskYesNo(DeleteQuestion(rows.size())))
            return;
        const std::string folder = m_pspFolder;
        RunFileWork([&] { return DeletePairs(folder, rows); });
    }
    // Runs even when nothing valid was selected.
    Refresh();
}

void PspMovieManager::BrowseLocalFolder() {
    if (m_busy)
        return;
    std::optional<std::string> chosen =
        m_view.BrowseForFolder(Translate("PspMovieManager", kBrowseTitle));
    if (chosen && !chosen->empty()) {
        m_localFolder = withTrailingSlash(*chosen);
        m_view.ShowLocalFolder(m_localFolder);
    }
    // The local list is filled again even when browsing was cancelled.
    FillMovieList(ManagerSide::Local);
}

std::vector<MovieRow> PspMovieManager::Selected(ManagerSide side,
                                                const std::vector<int>& rows) const {
    const std::vector<MovieRow>& all = Rows(side);
    std::vector<MovieRow> selected;
    for (int row : rows) {
        // Indexes outside the list are skipped; duplicates stay in and are removed later by
        // PlanPairCopies.
        if (row >= 0 && static_cast<size_t>(row) < all.size())
            selected.push_back(all[static_cast<size_t>(row)]);
    }
    return selected;
}

void PspMovieManager::CopySelected(ManagerSide from, const std::vector<int>& selected) {
    const bool upload = from == ManagerSide::Local;
    // A computer-side folder that does not exist yet is made, as a download into a fresh
    // output folder expects; the PSP's folder never is, so a pulled stick fails instead.
    if (!upload) {
        std::error_code ignored;
        // Failure is ignored here; a folder that could not be made shows up as copy failures.
        std::filesystem::create_directories(m_localFolder, ignored);
    }
    std::vector<PairCopy> plan =
        PlanPairCopies(upload ? m_localFolder : m_pspFolder, Selected(from, selected),
                       upload ? m_pspFolder : m_localFolder);
    if (plan.empty())
        return;
    const uint64_t total = PlanBytes(plan);
    m_copyPercent = 0;
    RunFileWork([&] {
        return CopyPairs(plan, [&](uint64_t copied) {
            // Written on the worker thread and read by the window, which is why m_copyPercent is
            // atomic. For example, 3 MB of 12 MB gives 25; an empty total shows 100.
            m_copyPercent = total == 0 ? 100 : static_cast<int>(copied * 100 / total);
            return true;
        });
    });
    // -1 tells ShowWorkStatus that no copy is running any more.
    m_copyPercent = -1;
}

void PspMovieManager::RunFileWork(const std::function<std::vector<std::string>()>& work) {
    std::vector<std::string> failures;
    // Set before the work starts, so button handlers arriving during the event loop return at
    // once.
    m_busy = true;
    m_view.RunKeepingWindowAlive([&] { failures = work(); });
    m_busy = false;
    if (failures.empty())
        return;
    std::string text;
    for (const std::string& line : failures)
        text += (text.empty() ? "" : "\n") + line;
    m_view.ShowFailures(text);
}
