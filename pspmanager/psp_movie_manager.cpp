#include "pspmanager/psp_movie_manager.h"

#include "pspmanager/movie_transfer.h"
#include "pspmanager/psp_detection.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace {

// An empty folder stays empty: it names no folder, not the root.
std::string withTrailingSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

} // namespace

PspMovieManager::PspMovieManager(std::string localFolder, IPspDrives& drives, IPspManagerView& view)
    : m_localFolder(withTrailingSlash(std::move(localFolder))), m_drives(drives), m_view(view) {}

void PspMovieManager::Start() {
    m_view.ShowLocalFolder(m_localFolder);
    DetectPsp();
    FillMovieList(ManagerSide::Local);
}

void PspMovieManager::DetectPsp() {
    if (m_busy)
        return;
    PspScan scan = ScanForPsp(m_drives.RemovableVolumes());
    m_view.ShowDrives(scan.entries, scan.selected);
    m_pspFolder = scan.pspFolder;
    if (m_pspFolder.empty())
        m_view.ShowPspMissing(kConnectPspMessage);
    ShowMemoryStickSpace(m_pspFolder);
    FillMovieList(ManagerSide::Psp);
}

void PspMovieManager::FillMovieList(ManagerSide side) {
    std::vector<MovieRow>& rows = side == ManagerSide::Local ? m_localRows : m_pspRows;
    const std::string& folder = side == ManagerSide::Local ? m_localFolder : m_pspFolder;
    // Without a PSP its list is emptied rather than left showing a stick that is gone.
    rows = folder.empty() ? std::vector<MovieRow>{} : ListMovies(folder);
    m_view.ShowMovies(side, rows);
}

void PspMovieManager::ShowMemoryStickSpace(const std::string& folder) {
    VolumeSpace space;
    if (!folder.empty())
        space = m_drives.SpaceOf(folder).value_or(VolumeSpace{});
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
    DetectPsp();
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
    if (m_busy || m_pspRows.empty())
        return;
    if (m_pspFolder.empty()) {
        m_view.Beep();
        return;
    }
    std::vector<MovieRow> rows = Selected(ManagerSide::Psp, selectedPspRows);
    if (!rows.empty()) {
        const std::string folder = m_pspFolder;
        RunFileWork([&] { return DeletePairs(folder, rows); });
    }
    DetectPsp();
}

void PspMovieManager::BrowseLocalFolder() {
    if (m_busy)
        return;
    std::optional<std::string> chosen = m_view.BrowseForFolder(kBrowseTitle);
    if (chosen && !chosen->empty()) {
        m_localFolder = withTrailingSlash(*chosen);
        m_view.ShowLocalFolder(m_localFolder);
    }
    FillMovieList(ManagerSide::Local);
}

std::vector<MovieRow> PspMovieManager::Selected(ManagerSide side,
                                                const std::vector<int>& rows) const {
    const std::vector<MovieRow>& all = Rows(side);
    std::vector<MovieRow> selected;
    for (int row : rows) {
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
            m_copyPercent = total == 0 ? 100 : static_cast<int>(copied * 100 / total);
            return true;
        });
    });
    m_copyPercent = -1;
}

void PspMovieManager::RunFileWork(const std::function<std::vector<std::string>()>& work) {
    std::vector<std::string> failures;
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
