/*
 * Builds the main converter window: a control table of client-pixel rectangles, skinned picture
 * buttons, a source panel, a device panel and the output-folder controls. The constructor creates
 * the controls and wires the panels together. The source panel reads the device choices and the
 * output folder through callbacks, its converting state is passed on to the device panel, and a
 * change of choices redraws its Output column. Prepare runs once, when the dialog initialises: it
 * skins the buttons, starts the logo, reads the saved output folder, and centres and shapes the
 * window. Each message goes to the source panel first and then to CDialog, with the message map
 * below naming the dialog's own handlers.
 */
#include "converter/converter_dlg.h"

#include "converter/converter_settings.h"
#include "converter/converter_tab_order.h"
#include "converter/device_bar.h"
#include "platform/program_folder.h"
#include "platform/ui/control_table.h"
#include "platform/ui/file_chooser.h"
#include "platform/ui/resources.h"
#include "platform/ui/styles.h"
#include "skin/cell_list_ctrl.h"
#include "skin/fade_in_picture.h"
#include "skin/help_page.h"
#include "skin/range_slider.h"
#include "skin/region_from_bitmap.h"
#include "skin/skin_button.h"
#include "skin/skin_font.h"
#include "skin/skin_group_box.h"
#include "skin/skin_label.h"
#include "skin/transparent_static.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QStandardPaths>

namespace {

using D = CConverterDlg;

// The control table in client pixels, the device side's lines last so that they lie above the
// "Output Setting" frame. Stop starts hidden.
std::vector<ControlEntry> ConverterControls() {
    std::vector<ControlEntry> table = {
        Control<CSkinGroupBox>(D::IDC_OUTPUT_GROUP,
                               QCoreApplication::translate("CConverterDlg", "Output Setting"),
                               QRect(390, 60, 415, 190)),
        Control<CSkinLabel>(D::IDC_OUTPUT_LABEL,
                            QCoreApplication::translate("CConverterDlg", "Output Directory:"),
                            QRect(400, 258, 100, 19)),
        Control<CTransparentStatic>(D::IDC_OUTPUT_FOLDER, {}, QRect(505, 258, 230, 15),
                                    SS_PATHELLIPSIS | SS_NOPREFIX),
        Control<CSkinButton>(D::IDC_OUTPUT_BUTTON, {}, QRect(744, 250, 30, 30)),
        Control<CSkinButton>(
            D::IDC_SHUTDOWN,
            QCoreApplication::translate(
                "CConverterDlg", "Automatically Shut Down the computer when converting finished"),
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
    const std::vector<ControlEntry> deviceSide = CDevicePanel::Controls();
    table.insert(table.end(), deviceSide.begin(), deviceSide.end());
    return table;
}

// The picture buttons: hot and normal icon, tooltip.
struct PictureButton {
    int id;
    // The icon number for the hot state. SkinButtons takes the normal icon from the next number,
    // so each pair must be adjacent, for example 220 and 221 for Add.
    int hotIcon;
    // nullptr leaves the button without a tooltip. Close and Minimise get accessible names in
    // SkinButtons instead.
    const char* tooltip;
};

// The tooltips are stored untranslated, marked with QT_TRANSLATE_NOOP, and translated when
// SkinButtons applies them.
const PictureButton kPictureButtons[] = {
    {D::IDC_ADD_FILE, 220, QT_TRANSLATE_NOOP("CConverterDlg", "Add a video to converting task")},
    {D::IDC_REMOVE, 222, QT_TRANSLATE_NOOP("CConverterDlg", "Remove selected video")},
    {D::IDC_REMOVE_ALL, 224, QT_TRANSLATE_NOOP("CConverterDlg", "Remove all videos")},
    {D::IDC_HELP, 226, QT_TRANSLATE_NOOP("CConverterDlg", "Contents")},
    {D::IDC_PREVIEW, 228, QT_TRANSLATE_NOOP("CConverterDlg", "Preview selected videos")},
    {D::IDC_STOP_PREVIEW, 230, QT_TRANSLATE_NOOP("CConverterDlg", "Stop preview")},
    {D::IDC_START, 232, QT_TRANSLATE_NOOP("CConverterDlg", "Start Converting")},
    {D::IDC_STOP, 234, QT_TRANSLATE_NOOP("CConverterDlg", "Stop Converting")},
    {D::IDC_OUTPUT_BUTTON, 236, QT_TRANSLATE_NOOP("CConverterDlg", "Select the output directory")},
    {D::IDC_CLOSE, 149, nullptr},
    {D::IDC_MINIMIZE, 151, nullptr},
};

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

std::string DefaultOutputFolder() {
    // The Videos folder is used, or the home folder when there is none. The folder need not exist
    // yet, because ConvertQueue creates it and its parents before converting.
    QString videos = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    if (videos.isEmpty())
        videos = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    return WithTrailingSlash(videos.toStdString()) + "pellox/";
}

CConverterDlg::CConverterDlg(QWidget* parent, const CRegistry& registry, ProfileChooser& chooser,
                             std::string defaultOutputFolder, std::string buildVersion)
    : CDialog(parent), m_registry(registry), m_choices(chooser), m_devicePanel(*this, m_choices),
      m_defaultOutputFolder(std::move(defaultOutputFolder)),
      m_buildVersion(std::move(buildVersion)) {
    setFont(SkinFont(12, false));
    setWindowTitle("Ostrova");
    // The controls are created before the tab order is set and before the panels that look them up
    // are made.
    ControlTable::Create(this, ConverterControls());
    OrderConverterTabs(*this);
    SetDragMode(DragMode::Anywhere);
    // The panel is given callbacks rather than values, so each call reads the current choices and
    // the current folder, including a folder chosen later.
    m_sources = std::make_unique<CSourcePanel>(
        *this, [this] { return m_choices.Current(); }, [this] { return m_outputDir; });
    m_sources->SetConvertingListener([this](bool on) { m_devicePanel.SetConverting(on); });
    m_choices.SetChangeListener([this](const ConversionChoices&) {
        m_sources->RedrawOutputColumns(); // the Output column follows the device side
    });
}

LRESULT CConverterDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // When the source panel handles a message, its result is returned and the dialog never sees
    // that message.
    if (m_sources->HandleMessage(message, wParam, lParam, result))
        return result;
    return CDialog::WindowProc(message, wParam, lParam);
}

const MessageMap* CConverterDlg::GetMessageMap() const {
    // A static local, so the map is built once, on the first call, and shared by every instance of
    // the dialog.
    static const MessageMap map(nullptr, [] {
        std::vector<MessageMapEntry> entries = {
            OnCommand(IDC_CLOSE, &D::OnClose),
            OnCommand(IDC_MINIMIZE, &D::OnMinimize),
            OnCommand(IDC_HELP, &D::OnHelp),
            OnCommand(IDC_OUTPUT_BUTTON, &D::OnOutputFolder),
            OnMessage(WM_DEVICE_BAR_CHANGE, &D::OnDeviceBar),
        };
        // One entry for each device chooser: a selection change from any of them goes to the
        // device panel, together with that chooser's id.
        for (int id : CDevicePanel::ChooserIds())
            entries.push_back({MessageMapEntry::Kind::Command, WM_COMMAND, id, CBN_SELCHANGE,
                               [id](CWnd& wnd, WPARAM, LPARAM) -> LRESULT {
                                   static_cast<D&>(wnd).DevicePanel().OnSelectionChange(id);
                                   return 0;
                               }});
        return entries;
    }());
    return &map;
}

LRESULT CConverterDlg::OnDeviceBar(WPARAM device, LPARAM) {
    m_devicePanel.OnDeviceBar(static_cast<int>(device));
    return 0;
}

void CConverterDlg::OnInitDialog() {
    Prepare();
}

void CConverterDlg::Prepare() {
    // The guard makes Prepare run only once, even if it is called again.
    if (m_prepared)
        return;
    m_prepared = true;
    setWindowIcon(LoadIcon(128));
    if (m_splash)
        m_splash->close();
    SkinButtons();
    m_sources->Prepare();
    Item<CFadeInPicture>(IDC_LOGO)->Start(kLogoBitmap, kLogoFadeDelay);
    auto* range = Item<CRangeSlider>(IDC_RANGE);
    // The slider starts with its whole range selected.
    range->SetBounds(0, 120);
    range->SetSelection(0, 120);
    m_devicePanel.Prepare();
    Item<CSkinLabel>(IDC_VERSION)->SetWindowText(Text(VersionLabel(m_registry, m_buildVersion)));
    const OutputFolder folder = ReadOutputFolder(m_registry, m_defaultOutputFolder);
    m_outputDir = folder.used;
    ShowOutputFolder(folder.shown);

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The window is centred on the primary screen, using integer division. For a window 800 wide
    // on a 1920-pixel screen, x = 960 - 400 = 560.
    setGeometry(screen.width() / 2 - kSize.width() / 2, screen.height() / 2 - kSize.height() / 2,
                kSize.width(), kSize.height());
    // The window is shaped after its geometry is set. paintEvent draws this pixmap, or fills with
    // the palette when it is null.
    m_background = ShapeWindow(*this, LoadBitmapImage(kBackgroundBitmap));
}

void CConverterDlg::SkinButtons() {
    for (const PictureButton& entry : kPictureButtons) {
        auto* button = Item<CSkinButton>(entry.id);
        button->SetIcons(entry.hotIcon, entry.hotIcon + 1);
        button->SetTransparent(false);
        button->SetDrawBorder(false);
        button->SetAlign(CSkinButton::ST_ALIGN_VERT);
        if (entry.tooltip)
            button->SetTooltipText(QCoreApplication::translate("CConverterDlg", entry.tooltip));
    }
    auto* shutdown = Item<CSkinButton>(IDC_SHUTDOWN);
    // The shutdown checkbox is not in kPictureButtons. It has its own icon pair and is aligned
    // horizontally, beside its text.
    shutdown->SetIcons(157, 158);
    shutdown->SetTransparent(false);
    shutdown->SetAlign(CSkinButton::ST_ALIGN_HORIZ);
    // Names for screen readers where no tooltip or label names the control.
    Item<CSkinButton>(IDC_CLOSE)->setAccessibleName(
        QCoreApplication::translate("CConverterDlg", "Close"));
    Item<CSkinButton>(IDC_MINIMIZE)
        ->setAccessibleName(QCoreApplication::translate("CConverterDlg", "Minimise"));
    Item<CFadeInPicture>(IDC_LOGO)->setAccessibleName(
        QCoreApplication::translate("CConverterDlg", "Preview"));
    GetDlgItem(IDC_SOURCE_LIST)
        ->setAccessibleName(QCoreApplication::translate("CConverterDlg", "Videos to convert"));
}

void CConverterDlg::ShowOutputFolder(const std::string& shown) {
    // A long folder is shortened in its middle; the tooltip shows it whole.
    auto* folder = Item<CTransparentStatic>(IDC_OUTPUT_FOLDER);
    folder->SetWindowText(Text(shown));
    folder->setToolTip(Text(shown));
}

void CConverterDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // With no background bitmap, the palette's window colour fills the whole client area.
    if (m_background.isNull())
        painter.fillRect(rect(), palette().window());
    else
        painter.drawPixmap(0, 0, m_background);
}

LRESULT CConverterDlg::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_CLOSE and WM_HELP run the same handlers as the Close and Help buttons.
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
    // Closing always ends the dialog with IDCANCEL.
    EndDialog(IDCANCEL);
}

void CConverterDlg::OnMinimize() {
    showMinimized();
}

void CConverterDlg::OnHelp() {
    OpenHelpPage(this, Text(HelpPagePath("pellox")));
}

// Cancelling the browser keeps the folder and saves it again.
void CConverterDlg::OnOutputFolder() {
    // The browser opens at the current output folder.
    const QString chosen = FileChooser().BrowseForFolder(this, {}, Text(m_outputDir));
    if (!chosen.isEmpty()) {
        ShowOutputFolder(chosen.toStdString());
        // The folder is shown as chosen but stored with a trailing slash, because output paths are
        // built by appending names to it.
        m_outputDir = WithTrailingSlash(chosen.toStdString());
    }
    SaveOutputFolder(m_registry, m_outputDir);
}
