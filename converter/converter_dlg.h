// pellox's main window: the output settings on the right, the preview and range on the left,
// the source list below and the buttons at the bottom. The decisions live in the converter's
// Qt-free classes; this window places the controls and forwards the buttons, and the device
// side's notifications to CDevicePanel.
#pragma once

#include "converter/converter_ids.h"
#include "converter/device_choices.h"
#include "converter/device_panel.h"
#include "converter/source_panel.h"
#include "platform/registry.h"
#include "platform/ui/dialog.h"

#include <QPixmap>
#include <QPointer>
#include <memory>
#include <string>

class CConverterDlg : public CDialog, public ConverterIds {
public:
    static constexpr int kBackgroundBitmap = 185;
    static constexpr int kLogoBitmap = 190;
    static constexpr int kLogoFadeDelay = 20; // milliseconds a fade step, about 1 s in all
    static constexpr QSize kSize{825, 550};

    // `registry` holds the output folder and the version text; `defaultOutputFolder` is used
    // when it holds no folder; `buildVersion` when it holds no version. `chooser` decides
    // what each device shows.
    CConverterDlg(QWidget* parent, const CRegistry& registry, ProfileChooser& chooser,
                  std::string defaultOutputFolder, std::string buildVersion);

    // The start-up picture, closed once the window is set up.
    void SetSplash(QWidget* splash) { m_splash = splash; }
    // Sets the window up as when it opens (DoModal calls it too).
    void Prepare();
    // The device side: what it has chosen, and the panel that shows it.
    DeviceChoices& Choices() { return m_choices; }
    CDevicePanel& DevicePanel() { return m_devicePanel; }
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
    LRESULT OnDeviceBar(WPARAM device, LPARAM);

    CRegistry m_registry;
    DeviceChoices m_choices;
    CDevicePanel m_devicePanel;
    QPointer<QWidget> m_splash;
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
