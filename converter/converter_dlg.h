// pellox's main window: the output settings on the right, the preview and range on the left,
// the source list below and the buttons at the bottom. The decisions live in the converter's
// Qt-free classes; this window places the controls and forwards the buttons.
#pragma once

#include "converter/source_panel.h"
#include "platform/registry.h"
#include "platform/ui/dialog.h"

#include <QPixmap>
#include <memory>
#include <string>

class ProfileChooser;

class CConverterDlg : public CDialog {
public:
    enum ControlId {
        IDC_VERSION = 1003,
        IDC_CLOSE = 1004,
        IDC_SOURCE_LIST = 1011,
        IDC_ADD_FILE = 1012,
        IDC_REMOVE = 1013,
        IDC_REMOVE_ALL = 1014,
        IDC_HELP = 1016,
        IDC_MINIMIZE = 1019,
        IDC_OUTPUT_FOLDER = 1021,
        IDC_OUTPUT_BUTTON = 1022,
        IDC_OUTPUT_LABEL = 1034,
        IDC_PROFILE_LABEL = 1036,
        IDC_ASPECT_LABEL = 1039,
        IDC_QUALITY_LABEL = 1044,
        IDC_CHANNELS_LABEL = 1045,
        IDC_RANGE = 1047,
        IDC_START = 1048,
        IDC_STOP = 1049,
        IDC_OUTPUT_GROUP = 1052,
        IDC_PREVIEW = 1054,
        IDC_STOP_PREVIEW = 1055,
        IDC_LOGO = 1058,
        IDC_SHUTDOWN = 1059,
        IDC_PROFILE_LIST = 1065,
        IDC_DESCRIPTION = 1066,
        IDC_SETTING_LABEL = 1071,
        IDC_SETTING = 1072,
        IDC_VIDEO_TYPE_LABEL = 1073,
        IDC_VIDEO_TYPE = 1074,
        IDC_VIDEO_SIZE_LABEL = 1075,
        IDC_VIDEO_SIZE = 1076,
        IDC_FRAME_RATE_LABEL = 1077,
        IDC_FRAME_RATE = 1078,
        IDC_VIDEO_QUALITY = 1079,
        IDC_VIDEO_ASPECT = 1080,
        IDC_AUDIO_QUALITY_LABEL = 1081,
        IDC_AUDIO_QUALITY = 1082,
        IDC_CHANNELS = 1083,
        IDC_SAMPLE_RATE_LABEL = 1084,
        IDC_SAMPLE_RATE = 1085,
        IDC_VOLUME_LABEL = 1086,
        IDC_VOLUME = 1087,
        IDC_DEVICE_BAR = 1088,
        IDC_3GP_TYPE = 1089,
        IDC_3GP_TYPE_LABEL = 1090
    };
    static constexpr int kBackgroundBitmap = 185;
    static constexpr int kLogoBitmap = 190;
    static constexpr int kLogoFadeDelay = 20; // milliseconds a fade step, about 1 s in all
    static constexpr QSize kSize{825, 550};

    // `registry` holds the output folder and the version text; `defaultOutputFolder` is used
    // when it holds no folder; `buildVersion` when it holds no version. `chooser` decides
    // what each device shows.
    CConverterDlg(QWidget* parent, const CRegistry& registry, ProfileChooser& chooser,
                  std::string defaultOutputFolder, std::string buildVersion);

    // Sets the window up as when it opens (DoModal calls it too).
    void Prepare();
    // The folder the outputs go to, ending in "/".
    const std::string& OutputDir() const { return m_outputDir; }
    // The source list, the preview, Start and Stop.
    CSourcePanel& Sources() { return *m_sources; }

protected:
    void OnInitDialog() override;
    // Enter and Escape close nothing here.
    void OnOK() override {}
    void OnCancel() override {}
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    const MessageMap* GetMessageMap() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OnClose();
    void OnMinimize();
    void OnHelp();
    void OnOutputFolder();
    void SkinButtons();
    void ShowOutputFolder(const std::string& shown);
    // Shows the choosers and the description of the chooser's current device.
    void ShowDeviceControls();

    CRegistry m_registry;
    ProfileChooser& m_chooser;
    std::string m_defaultOutputFolder;
    std::string m_buildVersion;
    std::string m_outputDir;
    QPixmap m_background;
    bool m_prepared = false;
    std::unique_ptr<CSourcePanel> m_sources;
};

// The user's videos folder with a "pellox" folder inside: where outputs go until the user
// chooses another folder.
std::string DefaultOutputFolder();
