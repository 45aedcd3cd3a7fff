// The movie manager window: the computer-side folder and the PSP's movie folder side by side,
// the transfer buttons between them and the Memory Stick gauge. The decisions are made by
// PspMovieManager; this window places the controls, forwards the buttons and shows the results.
#pragma once

#include "platform/ui/dialog.h"
#include "pspmanager/psp_movie_manager.h"

#include <QPixmap>
#include <memory>

class CCylinderGauge;
class CDropDownList;
class CMovieListCtrl;

class CPspMovieManagerDlg : public CDialog, private IPspManagerView {
public:
    enum ControlId {
        IDC_MINIMIZE = 1011,
        IDC_CLOSE = 1012,
        IDC_LOCAL_LIST = 1104,
        IDC_PSP_LIST = 1106,
        IDC_UPLOAD = 1108,
        IDC_DOWNLOAD = 1111,
        IDC_GAUGE = 1113,
        IDC_DETECT = 1114,
        IDC_DELETE = 1115,
        IDC_LOCAL_LABEL = 1116,
        IDC_LOCAL_FOLDER = 1117,
        IDC_BROWSE = 1118,
        IDC_PSP_LABEL = 1119,
        IDC_DRIVES = 1120,
        IDC_TITLE = 1122,
        IDC_STATUS = 1123 // what the manager is doing while files are copied or deleted
    };
    static constexpr int kBackgroundBitmap = 213;
    static constexpr QSize kSize{825, 598};

    // `programFolder` holds "default.bmp", the picture of movies without a thumbnail.
    CPspMovieManagerDlg(QWidget* parent, const std::string& localFolder, IPspDrives& drives,
                        const std::string& programFolder);
    ~CPspMovieManagerDlg() override;

    // Sets the window up as when it opens (DoModal calls it too).
    void Prepare();
    PspMovieManager& Manager() { return m_manager; }

protected:
    void OnInitDialog() override;
    // Enter does not close the manager; the close button and Escape do.
    void OnOK() override {}
    const MessageMap* GetMessageMap() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OnClose();
    void OnMinimize();
    void OnDetectPsp();
    void OnUpload();
    void OnDownload();
    void OnDelete();
    void OnBrowse();
    void OnDriveChosen();
    void SkinButtons();
    void ShowWorkStatus();
    QPixmap DefaultPicture() const;

    void ShowLocalFolder(const std::string& folder) override;
    void ShowDrives(const std::vector<std::string>& entries, int selected) override;
    void ShowMovies(ManagerSide side, const std::vector<MovieRow>& rows) override;
    void ShowThumbnail(ManagerSide side, int row, const Picture& picture) override;
    void ShowSpace(uint64_t totalBytes, uint64_t usedBytes) override;
    void ShowPspMissing(const std::string& text) override;
    void ShowFailures(const std::string& text) override;
    void Beep() override;
    bool AskYesNo(const std::string& text) override;
    std::optional<std::string> BrowseForFolder(const std::string& title) override;
    void RunKeepingWindowAlive(const std::function<void()>& work) override;
    void PostToWindowThread(std::function<void()> task) override;

    std::string m_programFolder;
    PspMovieManager m_manager;
    QPixmap m_background;
    bool m_prepared = false;
};
