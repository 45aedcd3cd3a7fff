#include "ripper/ripper_dlg.h"

#include "platform/program_folder.h"
#include "platform/registry.h"
#include "platform/ui/control_table.h"
#include "platform/ui/desktop.h"
#include "platform/ui/file_chooser.h"
#include "platform/ui/resources.h"
#include "platform/ui/styles.h"
#include "platform/ui/virtual_keys.h"
#include "pspmanager/manager_launch.h"
#include "ripper/rip_settings.h"
#include "ripper/version_text.h"
#include "skin/bitmap_slider.h"
#include "skin/color_edit.h"
#include "skin/fade_in_picture.h"
#include "skin/message_box.h"
#include "skin/range_slider.h"
#include "skin/region_from_bitmap.h"
#include "skin/skin_button.h"
#include "skin/skin_combo_box.h"
#include "skin/skin_font.h"
#include "skin/skin_path_box.h"
#include "skin/title_check_list.h"
#include "skin/transparent_static.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace {

using D = CRipperDlg;

std::vector<ControlEntry> CommandButtons() {
    return {
        Control<CSkinButton>(D::IDC_MANAGER, {}, QRect(45, 535, 50, 56)),
        Control<CSkinButton>(D::IDC_OPEN, {}, QRect(95, 535, 50, 60)),
        Control<CSkinButton>(D::IDC_ABOUT, {}, QRect(145, 535, 50, 60)),
        Control<CSkinButton>(D::IDC_HELP, {}, QRect(195, 535, 50, 60)),
        Control<CSkinButton>(D::IDC_START, {}, QRect(727, 547, 68, 68)),
        Control<CSkinButton>(D::IDC_MINIMIZE, {}, QRect(765, 8, 18, 18)),
        Control<CSkinButton>(D::IDC_CLOSE, {}, QRect(785, 8, 18, 18)),
    };
}

std::vector<ControlEntry> PreviewControls() {
    return {
        Control<CWnd>(D::IDC_PREVIEW, {}, QRect(47, 113, 350, 176), 0, false),
        Control<CFadeInPicture>(D::IDC_IDLE_PICTURE, {}, QRect(47, 113, 350, 176)),
        Control<CBitmapSlider>(D::IDC_PREVIEW_POSITION, {}, QRect(47, 293, 345, 15)),
        Control<CRangeSlider>(D::IDC_RANGE, {}, QRect(47, 315, 305, 17)),
        Control<CSkinButton>(D::IDC_PLAY, {}, QRect(355, 313, 21, 21)),
        Control<CSkinButton>(D::IDC_PAUSE, {}, QRect(355, 313, 21, 21), 0, false),
        Control<CSkinButton>(D::IDC_STOP, {}, QRect(380, 313, 21, 21)),
        Control<CTransparentStatic>(
            D::IDC_PREVIEW_NOTE,
            "Preview: Just check out source episode,not matter with output quality!",
            QRect(47, 333, 360, 11), SS_LEFT | SS_CENTERIMAGE),
    };
}

ControlEntry Label(int id, const QString& text, QPoint at) {
    return Control<CTransparentStatic>(id, text, QRect(at, QSize(85, 18)),
                                       SS_LEFT | SS_CENTERIMAGE);
}

// Two columns of settings: labels at x 425 and 615, combo boxes at x 510 and 685.
std::vector<ControlEntry> SettingsControls() {
    return {
        Label(D::IDC_PRESET_LABEL, "Profile Settings:", {425, 147}),
        Control<CSkinComboBox>(D::IDC_PRESET, {}, QRect(510, 147, 275, 18)),
        Label(D::IDC_SIZE_LABEL, "Video Size:", {425, 179}),
        Control<CSkinComboBox>(D::IDC_SIZE, {}, QRect(510, 179, 95, 18)),
        Label(D::IDC_FRAME_RATE_LABEL, "Frame Rate:", {615, 179}),
        Control<CSkinComboBox>(D::IDC_FRAME_RATE, {}, QRect(685, 179, 100, 18)),
        Label(D::IDC_VIDEO_BITRATE_LABEL, "Video Bitrate:", {425, 211}),
        Control<CSkinComboBox>(D::IDC_VIDEO_BITRATE, {}, QRect(510, 211, 95, 18)),
        Label(D::IDC_AUDIO_BITRATE_LABEL, "Audio Bitrate:", {615, 211}),
        Control<CSkinComboBox>(D::IDC_AUDIO_BITRATE, {}, QRect(685, 211, 100, 18)),
        Label(D::IDC_ASPECT_LABEL, "Aspect Ratio:", {425, 243}),
        Control<CSkinComboBox>(D::IDC_ASPECT, {}, QRect(510, 243, 95, 18)),
        Label(D::IDC_FILE_NUMBER_LABEL, "File Number:", {615, 245}),
        Control<CColorEdit>(D::IDC_FILE_NUMBER, {}, QRect(685, 245, 100, 18)),
        Label(D::IDC_FOLDER_LABEL, "Output Folder:", {425, 277}),
        Control<CSkinPathBox>(D::IDC_FOLDER, {}, QRect(510, 275, 245, 19)),
        Control<CSkinButton>(D::IDC_FOLDER_BUTTON, {}, QRect(755, 270, 30, 30)),
        Control<CSkinButton>(D::IDC_SHUTDOWN, "Shutdown computer when all tasks finished",
                             QRect(425, 307, 240, 15), BS_AUTOCHECKBOX),
    };
}

std::vector<ControlEntry> RipperControls() {
    std::vector<ControlEntry> controls = CommandButtons();
    for (auto* part : {PreviewControls, SettingsControls}) {
        std::vector<ControlEntry> more = part();
        controls.insert(controls.end(), more.begin(), more.end());
    }
    controls.push_back(Control<CTitleCheckList>(D::IDC_TITLES, {}, QRect(34, 350, 745, 153)));
    controls.push_back(Control<CTransparentStatic>(D::IDC_VERSION, {}, QRect(530, 18, 150, 18),
                                                   SS_LEFT | SS_CENTERIMAGE));
    return controls;
}

struct ButtonArt {
    int id;
    int hotIcon;
    int normalIcon;
    const char* tooltip;
};

const ButtonArt kButtonArt[] = {
    {D::IDC_OPEN, 137, 138, "Open dvd movie directory"},
    {D::IDC_MANAGER, 215, 214, "PSP Movie Manager"},
    {D::IDC_ABOUT, 212, 211, "About ..."},
    {D::IDC_HELP, 141, 142, "Get local help"},
    {D::IDC_START, 147, 148, "Start Converting"},
    {D::IDC_PLAY, 188, 189, "Play"},
    {D::IDC_PAUSE, 159, 160, "Pause"},
    {D::IDC_STOP, 190, 191, "Stop Play"},
    {D::IDC_CLOSE, 149, 150, nullptr},
    {D::IDC_MINIMIZE, 151, 152, nullptr},
    {D::IDC_FOLDER_BUTTON, 133, 134, "Select the output directory"},
    {D::IDC_SHUTDOWN, 157, 158, nullptr},
};

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

CRipperDlg::CRipperDlg(QWidget* parent) : CDialog(parent) {
    setFont(SkinFont(12, false));
    setWindowTitle("Quarnel");
    ControlTable::Create(this, RipperControls());
    SetDragMode(DragMode::CaptionBand, kCaptionBand);
}

CRipperDlg::~CRipperDlg() {
    if (m_prepared)
        m_settings.SaveSettings(m_optionFile);
}

const MessageMap* CRipperDlg::GetMessageMap() const {
    static const MessageMap map(
        nullptr, {
                     OnCommand(IDC_CLOSE, &D::OnClose),
                     OnCommand(IDC_MINIMIZE, &D::OnMinimize),
                     OnCommand(IDC_HELP, &D::OnHelp),
                     OnCommand(IDC_ABOUT, &D::OnAbout),
                     OnCommand(IDC_MANAGER, &D::OnManager),
                     OnCommand(IDC_SHUTDOWN, &D::OnShutdownTicked),
                     OnCommand(IDC_FOLDER_BUTTON, &D::OnChooseFolder),
                     OnNotify(IDC_PRESET, CBN_SELCHANGE, &D::OnPresetChosen),
                     OnNotify(IDC_SIZE, CBN_SELCHANGE, &D::OnSizeChosen),
                     OnNotify(IDC_FRAME_RATE, CBN_SELCHANGE, &D::OnFrameRateChosen),
                     OnNotify(IDC_VIDEO_BITRATE, CBN_SELCHANGE, &D::OnVideoBitrateChosen),
                     OnNotify(IDC_ASPECT, CBN_SELCHANGE, &D::OnAspectChosen),
                     OnNotify(IDC_AUDIO_BITRATE, CBN_SELCHANGE, &D::OnAudioBitrateChosen),
                 });
    return &map;
}

void CRipperDlg::OnInitDialog() {
    Prepare();
}

void CRipperDlg::Prepare(const std::string& optionFile) {
    if (m_prepared)
        return;
    m_prepared = true;
    m_optionFile = optionFile;
    m_settings.LoadSettings(m_optionFile);
    setWindowIcon(LoadIcon(kProgramIcon));
    ShowVersion();
    SkinButtons();
    PrepareTrackBar();
    Item<CTitleCheckList>(IDC_TITLES)->Init();
    Item<CFadeInPicture>(IDC_IDLE_PICTURE)->Start(kIdlePictureBitmap);
    Item<CColorEdit>(IDC_FILE_NUMBER)->SetLimitText(6);
    for (int id : {IDC_VERSION, IDC_PREVIEW_NOTE})
        Item<CTransparentStatic>(id)->setStyleSheet("color: #55657f");
    Item<CTransparentStatic>(IDC_PREVIEW_NOTE)->setFont(SkinFont(10, false));
    FillSettingsCombos();
    ShowSettings();
    ShapeFromBackground();
}

int CRipperDlg::ComboId(SettingsCombo combo) {
    switch (combo) {
    case SettingsCombo::Preset:
        return IDC_PRESET;
    case SettingsCombo::Size:
        return IDC_SIZE;
    case SettingsCombo::FrameRate:
        return IDC_FRAME_RATE;
    case SettingsCombo::VideoBitrate:
        return IDC_VIDEO_BITRATE;
    case SettingsCombo::Aspect:
        return IDC_ASPECT;
    case SettingsCombo::AudioBitrate:
        return IDC_AUDIO_BITRATE;
    }
    return 0;
}

void CRipperDlg::FillSettingsCombos() {
    for (SettingsCombo combo : kSettingsCombos) {
        auto* box = Item<CSkinComboBox>(ComboId(combo));
        for (const char* entry : SettingsComboEntries(combo))
            box->AddString(entry);
    }
}

void CRipperDlg::ShowSettings() {
    for (SettingsCombo combo : kSettingsCombos)
        ShowCombo(combo);
    Item<CColorEdit>(IDC_FILE_NUMBER)->SetWindowText(QString::number(m_settings.videoFileNumber));
    Item<CSkinPathBox>(IDC_FOLDER)->SetText(Text(m_settings.outputFolder));
    Item<CSkinButton>(IDC_SHUTDOWN)->SetCheck(m_settings.shutdown != 0);
}

void CRipperDlg::ShowCombo(SettingsCombo combo) {
    Item<CSkinComboBox>(ComboId(combo))->SetCurrentEntry(SettingsComboSelection(m_settings, combo));
}

void CRipperDlg::OnSettingsCombo(SettingsCombo combo) {
    const int entry = Item<CSkinComboBox>(ComboId(combo))->GetCurSel();
    if (entry < 0)
        return;
    for (SettingsCombo moved : ChooseSettingsEntry(m_settings, combo, entry))
        ShowCombo(moved);
}

void CRipperDlg::OnChooseFolder() {
    const QString chosen = FileChooser().BrowseForFolder(this, "Select output folder", {});
    if (chosen.isEmpty())
        return;
    m_settings.ChooseOutputFolder(chosen.toStdString());
    Item<CSkinPathBox>(IDC_FOLDER)->SetText(Text(m_settings.outputFolder));
}

void CRipperDlg::OnShutdownTicked() {
    m_settings.shutdown = Item<CSkinButton>(IDC_SHUTDOWN)->GetCheck() ? 1 : 0;
}

void CRipperDlg::SkinButtons() {
    const QCursor hand(Qt::PointingHandCursor);
    for (const ButtonArt& art : kButtonArt) {
        auto* button = Item<CSkinButton>(art.id);
        button->SetIcons(art.hotIcon, art.normalIcon);
        button->SetTransparent(false);
        button->SetDrawBorder(false);
        button->SetBtnCursor(hand);
        if (art.tooltip)
            button->SetTooltipText(art.tooltip);
    }
}

void CRipperDlg::PrepareTrackBar() {
    auto* track = Item<CBitmapSlider>(IDC_PREVIEW_POSITION);
    track->SetSliderCursor(QCursor(Qt::PointingHandCursor));
    track->SetThumbBitmap(137, 6, 12);
    track->SetChannelBitmaps(138, 139);
    track->SetThumbOffset(3);
    track->SetRange(0, 100);
}

void CRipperDlg::ShowVersion() {
    const std::optional<std::string> stored =
        CRegistry::CurrentUser().DefaultValue(kVersionRegistryKey);
    Item<CTransparentStatic>(IDC_VERSION)->SetWindowText(Text(VersionLabelText(stored)));
}

// The window stands at the screen's top-left corner, cut to its background's shape; without
// the background it stays rectangular.
void CRipperDlg::ShapeFromBackground() {
    const QImage background = LoadBitmapImage(kBackgroundBitmap);
    m_background = QPixmap::fromImage(background);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    setGeometry(screen.left(), screen.top(), kSize.width(), kSize.height());
    setFixedSize(kSize);
    if (!background.isNull())
        SetWindowRgn(RegionFromBitmap(background, kSeeThroughColour, 0));
}

void CRipperDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_background.isNull())
        painter.fillRect(rect(), palette().window());
    else
        painter.drawPixmap(0, 0, m_background);
}

bool CRipperDlg::PreTranslateMessage(MSG* msg) {
    if (msg->message != WM_KEYDOWN)
        return false;
    if (msg->wParam == VK_F1) {
        OnHelp();
        return true;
    }
    return false;
}

// A close request from the window manager is the close button.
LRESULT CRipperDlg::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        OnClose();
        return 0;
    }
    return CDialog::DefWindowProc(message, wParam, lParam);
}

void CRipperDlg::OnClose() {
    EndDialog(IDCANCEL);
}

void CRipperDlg::OnMinimize() {
    showMinimized();
}

void CRipperDlg::OnHelp() {
    Desktop().OpenWithDefaultProgram(Text(HelpPagePath("dravik")));
}

void CRipperDlg::OnAbout() {
    ShowMessageBox(Text("Quarnel\n" + VersionLabelText(std::nullopt)), "About Quarnel",
                   MB_ICONINFORMATION);
}

void CRipperDlg::OnManager() {
    OpenPspMovieManager(this, m_settings.outputFolder, false);
}
