// The movie manager's decisions: which PSP is used, what each list shows, the space figures,
// and the four file actions. The window forwards its buttons here and shows what it is told.
#pragma once

#include "platform/translate.h"
#include "pspmanager/psp_detection.h"
#include "pspmanager/psp_manager_ports.h"
#include "pspmanager/thumbnail_loader.h"

#include <atomic>
#include <string>
#include <vector>

inline constexpr const char* kConnectPspMessage =
    TRANSLATE_NOOP("PspMovieManager", "Please connect PSP to Computer with the special USB cable.");
inline constexpr const char* kBrowseTitle =
    TRANSLATE_NOOP("PspMovieManager", "Select PSP Movie Folder");

class PspMovieManager {
public:
    PspMovieManager(std::string localFolder, IPspDrives& drives, IPspManagerView& view);

    // Shows the computer-side folder, finds the PSP and fills both lists.
    void Start();
    // Scans the volumes and uses the last PSP found.
    void DetectPsp();
    // The user chose entry `entry` of the drive list: its PSP is used from now on; a volume
    // without the movie folder leaves no PSP in use.
    void ChoosePsp(int entry);
    // Lists the side's movies (with the window kept alive); their thumbnails follow as they
    // are decoded.
    void FillMovieList(ManagerSide side);
    void ShowMemoryStickSpace(const std::string& folder);

    // The actions take the selected rows of the list they act on, by row index.
    void UploadToPsp(const std::vector<int>& selectedLocalRows);
    void DownloadFromPsp(const std::vector<int>& selectedPspRows);
    void DeleteFromPsp(const std::vector<int>& selectedPspRows);
    void BrowseLocalFolder();

    const std::string& LocalFolder() const { return m_localFolder; }
    const std::string& PspFolder() const { return m_pspFolder; }
    const std::vector<MovieRow>& Rows(ManagerSide side) const {
        return side == ManagerSide::Local ? m_localRows : m_pspRows;
    }
    bool Busy() const { return m_busy; }
    // True while thumbnails of the lists' last fills are still being decoded.
    bool LoadingThumbnails() const { return m_thumbnailsDue[0] + m_thumbnailsDue[1] > 0; }
    // How far the running copy has come, 0 to 100; -1 while no copy runs. Read by the window
    // while the copy works on another thread.
    int CopyPercent() const { return m_copyPercent; }

private:
    // Scans again after an action, keeping the PSP in use when it is still there.
    void Refresh();
    void UsePsp(const PspScan& scan, int selected);
    void OnThumbnail(const ThumbnailJob& job, std::optional<Picture> picture);
    std::vector<MovieRow> Selected(ManagerSide side, const std::vector<int>& rows) const;
    void CopySelected(ManagerSide from, const std::vector<int>& selected);
    // Runs file work with the window kept alive and reports its failures.
    void RunFileWork(const std::function<std::vector<std::string>()>& work);

    std::string m_localFolder;
    std::string m_pspFolder;
    PspScan m_scan; // what the drive list shows
    std::vector<MovieRow> m_localRows;
    std::vector<MovieRow> m_pspRows;
    IPspDrives& m_drives;
    IPspManagerView& m_view;
    bool m_busy = false;
    std::atomic<int> m_copyPercent{-1};
    unsigned m_fills[2] = {0, 0};       // per side: the fill whose thumbnails are wanted
    size_t m_thumbnailsDue[2] = {0, 0}; // per side: thumbnails of that fill not yet here
    ThumbnailLoader m_thumbnails;       // last: its thread ends before the rest goes
};

// "Delete N movies from the PSP?", asked before movies are deleted.
std::string DeleteQuestion(size_t movies);
