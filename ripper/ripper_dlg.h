// dravik's main window: the title list, the preview, the output settings and the command
// buttons on a borderless window shaped from its background bitmap. The window lays out its
// controls and forwards their commands; the decisions live in the ripper's logic.
#pragma once

#include "platform/registry.h"
#include "platform/ui/dialog.h"
#include "ripper/conversion_queue.h"
#include "ripper/engine_job.h"
#include "ripper/preview_panel.h"
#include "ripper/queue_observer.h"
#include "ripper/rip_settings.h"
#include "ripper/ripper_prompts.h"
#include "ripper/settings_combos.h"
#include "ripper/title_catalogue.h"
#include "ripper/title_list_adapter.h"
#include "ripper/vorbisfile_preview_source.h"

#include <QPixmap>
#include <QSize>
#include <memory>

class CLoadingWnd;
class CProgressWnd;
class IDiscLibrary;
class IEngineRunner;
class IShutdownService;

// What the main window works with besides its controls. The program leaves them empty and the
// window uses the disc library, the linked engine, the system's shutdown and the skinned
// message box; tests put fakes in their place.
struct RipperParts {
    IDiscLibrary* library = nullptr;
    IEngineRunner* engine = nullptr;
    IShutdownService* shutdown = nullptr;
    IRipperPrompts* prompts = nullptr;
};

class CRipperDlg : public CDialog, private IRipperDialogs, private IQueueObserver {
public:
    enum ControlId {
        IDC_PREVIEW = 1000,
        IDC_RANGE = 1001,
        IDC_TITLES = 1002,
        IDC_OPEN = 1003,
        IDC_START = 1006,
        IDC_HELP = 1010,
        IDC_MINIMIZE = 1011,
        IDC_CLOSE = 1012,
        IDC_ABOUT = 1013,
        IDC_PLAY = 1014,
        IDC_PAUSE = 1015,
        IDC_PRESET = 1017,
        IDC_PRESET_LABEL = 1018,
        IDC_SIZE_LABEL = 1019,
        IDC_SIZE = 1020,
        IDC_FRAME_RATE_LABEL = 1021,
        IDC_FRAME_RATE = 1022,
        IDC_VIDEO_BITRATE_LABEL = 1023,
        IDC_VIDEO_BITRATE = 1024,
        IDC_ASPECT_LABEL = 1025,
        IDC_ASPECT = 1026,
        IDC_AUDIO_BITRATE_LABEL = 1027,
        IDC_AUDIO_BITRATE = 1028,
        IDC_FOLDER_LABEL = 1035,
        IDC_FOLDER_BUTTON = 1037,
        IDC_SHUTDOWN = 1038,
        IDC_FOLDER = 1039,
        IDC_PREVIEW_POSITION = 1041,
        IDC_STOP = 1058,
        IDC_IDLE_PICTURE = 1059,
        IDC_VERSION = 1060,
        IDC_PREVIEW_NOTE = 1088,
        IDC_MANAGER = 1103,
        IDC_FILE_NUMBER_LABEL = 1105,
        IDC_FILE_NUMBER = 1107
    };
    static constexpr int kBackgroundBitmap = 185;
    static constexpr int kIdlePictureBitmap = 190;
    static constexpr int kProgramIcon = 128;
    static constexpr QSize kSize{827, 629};
    static constexpr int kCaptionBand = 30;

    static constexpr int kListPageRows = 7;

    explicit CRipperDlg(const RipperParts& parts = {}, QWidget* parent = nullptr);
    ~CRipperDlg() override;

    // Sets the window up as when it opens (DoModal calls it too): the settings come from
    // `optionFile`, where the window saves them again when it goes.
    void Prepare(const std::string& optionFile = OptionFilePath());

    const RipSettings& Settings() const { return m_settings; }
    static int ComboId(SettingsCombo combo);

    // A disc to open once the window is up (the program's argument): a folder, an image
    // file or a drive.
    void SetStartDisc(const std::string& path) { m_startDisc = path; }
    // Lists the disc at `path` as the Open button does after its chooser.
    void OpenDiscPath(const std::string& path);

    const CTitleCatalogue& Catalogue() const { return m_catalogue; }
    const CTitleListAdapter& TitleList() const { return *m_titles; }
    CProgressWnd* ProgressWindow() const { return m_progress; }
    // True from the start of a conversion until its queue has unwound.
    bool QueueRunning() const { return m_queue.IsRunning(); }
    CPreviewPlayer& Preview() { return m_preview->Player(); }

    // Tests: whether a movie stopped by a cancel plays (by default the file is read back).
    void SetPlayableCheck(std::function<bool(const std::string&)> check) {
        m_queue.SetPlayableCheck(std::move(check));
    }

    // A termination signal (the session ends, a kill): a running rip is cancelled as Cancel
    // does, without asking, so its movie is finished or removed; the window closes once the
    // queue has unwound, or at once when it is idle.
    void OnTerminationSignal();

    enum class CaptionCommand { About, Minimise, Close };
    void RunCaptionCommand(CaptionCommand command);

    bool PreTranslateMessage(MSG* msg) override;

protected:
    void OnInitDialog() override;
    // Enter and Escape never close the main window.
    void OnOK() override {}
    void OnCancel() override {}
    const MessageMap* GetMessageMap() const override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // IRipperDialogs and IQueueObserver, for the catalogue and the queue.
    std::optional<std::string> BrowseForDisc(const std::string& title) override;
    void ShowLoading() override;
    void HideLoading() override;
    void ConversionStarting() override;
    void RowStarted(const RipJob& job, const std::string& text) override;
    void RowProgress(const ProgressFigures& figures, const EngineProgress& progress) override;
    void RowEnded(const JobOutcome& job) override;
    void QueueEnded(const QueueOutcome& outcome) override;

    // A right-click on Open, as a notification of the Open button.
    static constexpr int kOpenImageCode = 0x100;
    bool DropsInputWhileRunning(UINT message, WPARAM wParam);
    void OnOpen();
    void OnOpenImage();
    void OnStart();
    LRESULT OnRipperCancel(WPARAM, LPARAM);
    LRESULT OnRangeChanged(WPARAM, LPARAM);
    void OnTitleListClick(NMHDR*, LRESULT*);
    void OnRowSelected();
    void ShowListedDisc();
    void MoveSlider(const SliderState& state);
    bool OnTitleListKey(int key);
    void OnFileNumberChanged();
    void ShowFileNumber();
    void ShowCaptionMenu(QPoint globalPosition);
    // The preview (ripper_dlg_preview.cpp).
    PreviewControls PreviewControlsOf() const;
    void OnPreviewPlay();
    void OnPreviewPause();
    void OnPreviewStop();
    LRESULT OnPreviewSeek(WPARAM wParam, LPARAM lParam);
    void OnClose();
    void CloseWithSettingsSaved();
    void OnMinimize();
    void OnHelp();
    void OnAbout();
    void OnManager();
    void SkinButtons();
    void PrepareTrackBar();
    void ShowVersion();
    void ShapeFromBackground();
    void FillSettingsCombos();
    void ShowSettings();
    void ShowCombo(SettingsCombo combo);
    void OnSettingsCombo(SettingsCombo combo);
    void OnPresetChosen() { OnSettingsCombo(SettingsCombo::Preset); }
    void OnSizeChosen() { OnSettingsCombo(SettingsCombo::Size); }
    void OnFrameRateChosen() { OnSettingsCombo(SettingsCombo::FrameRate); }
    void OnVideoBitrateChosen() { OnSettingsCombo(SettingsCombo::VideoBitrate); }
    void OnAspectChosen() { OnSettingsCombo(SettingsCombo::Aspect); }
    void OnAudioBitrateChosen() { OnSettingsCombo(SettingsCombo::AudioBitrate); }
    void OnShutdownTicked();
    void SettingsChanged();
    void OnChooseFolder();

    // The parts the program uses when the caller gave none.
    std::unique_ptr<IDiscLibrary> m_ownLibrary;
    std::unique_ptr<IEngineRunner> m_ownEngine;
    std::unique_ptr<IShutdownService> m_ownShutdown;
    CSkinnedPrompts m_ownPrompts;
    RipperParts m_parts;

    QPixmap m_background;
    bool m_prepared = false;
    bool m_settingsSaved = false;
    RipSettings m_settings;
    std::string m_optionFile;
    std::string m_startDisc;
    CRegistry m_registry;
    CEngineJob m_job;
    CTitleCatalogue m_catalogue;
    CConversionQueue m_queue;
    std::unique_ptr<CTitleListAdapter> m_titles;
    CProgressWnd* m_progress = nullptr;
    CLoadingWnd* m_loading = nullptr;
    bool m_ignoreSlider = false;
    bool m_closeWhenUnwound = false;
    CVorbisfilePreviewSource m_previewSource;
    std::unique_ptr<CPreviewPanel> m_preview;
};
