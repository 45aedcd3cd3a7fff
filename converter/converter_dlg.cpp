#include "converter/converter_dlg.h"

#include "converter/converter_settings.h"
#include "converter/profile_chooser.h"
#include "platform/program_folder.h"
#include "platform/ui/control_table.h"
#include "platform/ui/desktop.h"
#include "platform/ui/file_chooser.h"
#include "platform/ui/resources.h"
#include "platform/ui/styles.h"
#include "profiles/device_table.h"
#include "skin/cell_list_ctrl.h"
#include "skin/fade_in_picture.h"
#include "skin/range_slider.h"
#include "skin/region_from_bitmap.h"
#include "skin/skin_button.h"
#include "skin/skin_combo_box.h"
#include "skin/skin_font.h"
#include "skin/skin_group_box.h"
#include "skin/skin_label.h"
#include "skin/transparent_static.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QStandardPaths>

namespace {

using D = CConverterDlg;

// A setting combo box (110 x 19) and its label in the column at 400 (80 wide) or 600 (75).
void AddSetting(std::vector<ControlEntry>& table, int comboId, int labelId, const char* text,
                int row, bool rightColumn) {
    const int comboX = rightColumn ? 680 : 485;
    const int labelX = rightColumn ? 600 : 400;
    table.push_back(Control<CSkinComboBox>(comboId, {}, QRect(comboX, row, 110, 19), 0, false));
    table.push_back(Control<CSkinLabel>(labelId, text,
                                        QRect(labelX, row, rightColumn ? 75 : 80, 19), 0, false));
}

// The control table in client pixels. The iPod's setting combo boxes, the 3GP type and Stop
// start hidden; what the chosen device shows is decided when it is chosen.
std::vector<ControlEntry> ConverterControls() {
    std::vector<ControlEntry> table = {
        Control<CSkinGroupBox>(D::IDC_OUTPUT_GROUP, "Output Setting", QRect(390, 60, 415, 190)),
        Control<CSkinComboBox>(D::IDC_3GP_TYPE, {}, QRect(530, 75, 260, 19), 0, false),
        Control<CSkinLabel>(D::IDC_3GP_TYPE_LABEL, "Select 3GP Type:", QRect(400, 75, 120, 19), 0,
                            false),
        Control<CSkinLabel>(D::IDC_PROFILE_LABEL, "Select Profile:", QRect(400, 142, 80, 15)),
        Control<CTransparentStatic>(D::IDC_DESCRIPTION, {}, QRect(400, 78, 390, 60),
                                    SS_LEFT | SS_NOPREFIX),
        Control<CSkinComboBox>(D::IDC_SETTING, {}, QRect(485, 85, 305, 19), 0, false),
        Control<CSkinLabel>(D::IDC_SETTING_LABEL, "Profile setting", QRect(400, 85, 80, 19), 0,
                            false),
    };
    AddSetting(table, D::IDC_VIDEO_TYPE, D::IDC_VIDEO_TYPE_LABEL, "Video Type", 112, false);
    AddSetting(table, D::IDC_VIDEO_SIZE, D::IDC_VIDEO_SIZE_LABEL, "Video Size", 112, true);
    AddSetting(table, D::IDC_FRAME_RATE, D::IDC_FRAME_RATE_LABEL, "Frame Rate", 140, false);
    AddSetting(table, D::IDC_VIDEO_QUALITY, D::IDC_QUALITY_LABEL, "Video Quality", 140, true);
    AddSetting(table, D::IDC_VIDEO_ASPECT, D::IDC_ASPECT_LABEL, "Video Aspect", 168, false);
    AddSetting(table, D::IDC_AUDIO_QUALITY, D::IDC_AUDIO_QUALITY_LABEL, "Audio Quality", 195,
               false);
    AddSetting(table, D::IDC_CHANNELS, D::IDC_CHANNELS_LABEL, "Channels", 195, true);
    AddSetting(table, D::IDC_SAMPLE_RATE, D::IDC_SAMPLE_RATE_LABEL, "Sample Rate", 223, false);
    AddSetting(table, D::IDC_VOLUME, D::IDC_VOLUME_LABEL, "Volume", 223, true);
    const std::vector<ControlEntry> rest = {
        Control<CSkinLabel>(D::IDC_OUTPUT_LABEL, "Output Directory:", QRect(400, 258, 100, 19)),
        Control<CTransparentStatic>(D::IDC_OUTPUT_FOLDER, {}, QRect(505, 258, 230, 15),
                                    SS_PATHELLIPSIS | SS_NOPREFIX),
        Control<CSkinButton>(D::IDC_OUTPUT_BUTTON, {}, QRect(744, 250, 30, 30)),
        Control<CSkinButton>(D::IDC_SHUTDOWN,
                             "Automatically Shut Down the computer when converting finished",
                             QRect(400, 283, 350, 15), BS_AUTOCHECKBOX),
        Control<CCellListCtrl>(D::IDC_SOURCE_LIST, {}, QRect(10, 317, 790, 145)),
        Control<CFadeInPicture>(D::IDC_LOGO, {}, QRect(17, 60, 346, 188)),
        Control<CRangeSlider>(D::IDC_RANGE, {}, QRect(18, 250, 346, 20)),
        Control<CSkinButton>(D::IDC_PREVIEW, {}, QRect(165, 267, 25, 25)),
        Control<CSkinButton>(D::IDC_STOP_PREVIEW, {}, QRect(192, 267, 25, 25)),
        Control<CSkinButton>(D::IDC_ADD_FILE, {}, QRect(265, 500, 32, 32)),
        Control<CSkinButton>(D::IDC_REMOVE, {}, QRect(305, 500, 32, 32)),
        Control<CSkinButton>(D::IDC_REMOVE_ALL, {}, QRect(345, 500, 32, 32)),
        Control<CSkinButton>(D::IDC_START, {}, QRect(385, 485, 50, 50)),
        Control<CSkinButton>(D::IDC_STOP, {}, QRect(385, 485, 50, 50), 0, false),
        Control<CSkinButton>(D::IDC_HELP, {}, QRect(525, 500, 32, 32)),
        Control<CSkinButton>(D::IDC_CLOSE, {}, QRect(785, 8, 18, 18)),
        Control<CSkinButton>(D::IDC_MINIMIZE, {}, QRect(765, 8, 18, 18)),
        Control<CSkinLabel>(D::IDC_VERSION, {}, QRect(475, 15, 120, 15)),
    };
    table.insert(table.end(), rest.begin(), rest.end());
    return table;
}

// The picture buttons: hot and normal icon, tooltip.
struct PictureButton {
    int id;
    int hotIcon;
    const char* tooltip;
};

const PictureButton kPictureButtons[] = {
    {D::IDC_ADD_FILE, 220, "Add a video to converting task"},
    {D::IDC_REMOVE, 222, "Remove selected video"},
    {D::IDC_REMOVE_ALL, 224, "Remove all videos"},
    {D::IDC_HELP, 226, "Contents"},
    {D::IDC_PREVIEW, 228, "Preview selected videos"},
    {D::IDC_STOP_PREVIEW, 230, "Stop preview"},
    {D::IDC_START, 232, "Start Converting"},
    {D::IDC_STOP, 234, "Stop Converting"},
    {D::IDC_OUTPUT_BUTTON, 236, "Select the output directory"},
    {D::IDC_CLOSE, 149, nullptr},
    {D::IDC_MINIMIZE, 151, nullptr},
};

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

std::string DefaultOutputFolder() {
    QString videos = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    if (videos.isEmpty())
        videos = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    return WithTrailingSlash(videos.toStdString()) + "pellox/";
}

CConverterDlg::CConverterDlg(QWidget* parent, const CRegistry& registry, ProfileChooser& chooser,
                             std::string defaultOutputFolder, std::string buildVersion)
    : CDialog(parent), m_registry(registry), m_chooser(chooser),
      m_defaultOutputFolder(std::move(defaultOutputFolder)),
      m_buildVersion(std::move(buildVersion)) {
    setFont(SkinFont(12, false));
    setWindowTitle("Ostrova");
    ControlTable::Create(this, ConverterControls());
    SetDragMode(DragMode::Anywhere);
    m_sources = std::make_unique<CSourcePanel>(
        *this,
        [this] {
            ConversionChoices choices;
            choices.device = m_chooser.Device();
            choices.type3gp = m_chooser.Type3gp();
            choices.listPosition = m_chooser.ListSelection();
            choices.custom.profile = m_chooser.CustomSelection();
            return choices;
        },
        [this] { return m_outputDir; });
}

LRESULT CConverterDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (m_sources->HandleMessage(message, wParam, lParam, result))
        return result;
    return CDialog::WindowProc(message, wParam, lParam);
}

const MessageMap* CConverterDlg::GetMessageMap() const {
    static const MessageMap map(nullptr, {
                                             OnCommand(IDC_CLOSE, &D::OnClose),
                                             OnCommand(IDC_MINIMIZE, &D::OnMinimize),
                                             OnCommand(IDC_HELP, &D::OnHelp),
                                             OnCommand(IDC_OUTPUT_BUTTON, &D::OnOutputFolder),
                                         });
    return &map;
}

void CConverterDlg::OnInitDialog() {
    Prepare();
}

void CConverterDlg::Prepare() {
    if (m_prepared)
        return;
    m_prepared = true;
    setWindowIcon(LoadIcon(128));
    SkinButtons();
    m_sources->Prepare();
    Item<CFadeInPicture>(IDC_LOGO)->Start(kLogoBitmap, kLogoFadeDelay);
    auto* range = Item<CRangeSlider>(IDC_RANGE);
    range->SetBounds(0, 120);
    range->SetSelection(0, 120);
    m_chooser.SelectDevice(kDevicePsp);
    ShowDeviceControls();
    Item<CSkinLabel>(IDC_VERSION)->SetWindowText(Text(VersionLabel(m_registry, m_buildVersion)));
    const OutputFolder folder = ReadOutputFolder(m_registry, m_defaultOutputFolder);
    m_outputDir = folder.used;
    ShowOutputFolder(folder.shown);

    m_background = LoadBitmap(kBackgroundBitmap);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    setGeometry(screen.width() / 2 - kSize.width() / 2, screen.height() / 2 - kSize.height() / 2,
                kSize.width(), kSize.height());
    if (!m_background.isNull())
        SetWindowRgn(RegionFromBitmap(m_background.toImage(), kSeeThroughColour, 0));
}

void CConverterDlg::SkinButtons() {
    for (const PictureButton& entry : kPictureButtons) {
        auto* button = Item<CSkinButton>(entry.id);
        button->SetIcons(entry.hotIcon, entry.hotIcon + 1);
        button->SetTransparent(false);
        button->SetDrawBorder(false);
        button->SetAlign(CSkinButton::ST_ALIGN_VERT);
        if (entry.tooltip)
            button->SetTooltipText(entry.tooltip);
    }
    auto* shutdown = Item<CSkinButton>(IDC_SHUTDOWN);
    shutdown->SetIcons(157, 158);
    shutdown->SetTransparent(false);
    shutdown->SetAlign(CSkinButton::ST_ALIGN_HORIZ);
}

void CConverterDlg::ShowOutputFolder(const std::string& shown) {
    // A long folder is shortened in its middle; the tooltip shows it whole.
    auto* folder = Item<CTransparentStatic>(IDC_OUTPUT_FOLDER);
    folder->SetWindowText(Text(shown));
    folder->setToolTip(Text(shown));
}

void CConverterDlg::ShowDeviceControls() {
    const DeviceControls shown = m_chooser.Controls();
    for (int id = IDC_SETTING_LABEL; id <= IDC_VOLUME; ++id)
        GetDlgItem(id)->setVisible(shown.customSettings);
    for (int id : {IDC_QUALITY_LABEL, IDC_CHANNELS_LABEL, IDC_ASPECT_LABEL})
        GetDlgItem(id)->setVisible(shown.customSettings);
    for (int id : {IDC_3GP_TYPE, IDC_3GP_TYPE_LABEL})
        GetDlgItem(id)->setVisible(shown.type3gp);
    GetDlgItem(IDC_PROFILE_LABEL)->setVisible(shown.profileList);
    auto* description = Item<CTransparentStatic>(IDC_DESCRIPTION);
    description->setVisible(shown.profileList);
    const ControlRect at = shown.description;
    description->setGeometry(at.x, at.y, at.width, at.height);
    description->SetWindowText(Text(m_chooser.Description()));
}

void CConverterDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_background.isNull())
        painter.fillRect(rect(), palette().window());
    else
        painter.drawPixmap(0, 0, m_background);
}

LRESULT CConverterDlg::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        OnClose();
        return 0;
    }
    if (message == WM_HELP) {
        OnHelp();
        return 0;
    }
    return CDialog::DefWindowProc(message, wParam, lParam);
}

void CConverterDlg::OnClose() {
    EndDialog(IDCANCEL);
}

void CConverterDlg::OnMinimize() {
    showMinimized();
}

void CConverterDlg::OnHelp() {
    Desktop().OpenWithDefaultProgram(Text(HelpPagePath("pellox")));
}

// Cancelling the browser keeps the folder and saves it again.
void CConverterDlg::OnOutputFolder() {
    const QString chosen = FileChooser().BrowseForFolder(this, {}, Text(m_outputDir));
    if (!chosen.isEmpty()) {
        ShowOutputFolder(chosen.toStdString());
        m_outputDir = WithTrailingSlash(chosen.toStdString());
    }
    SaveOutputFolder(m_registry, m_outputDir);
}
