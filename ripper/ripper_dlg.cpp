/*
 * Builds the skinned main window from control tables and shows the loaded RipSettings in its
 * combos, folder box, file number box and shutdown box. Each change is written back to the option
 * file at once. Discs, the title rows and their ranges go through the catalogue. Converting goes
 * through the queue, which calls back into the window as rows start, progress and end. The queue
 * runs inside OnStart while the engine's message pump keeps the window answering, and
 * DropsInputWhileRunning filters what the user may do meanwhile. A close asked for during a run is
 * deferred until StartConversion returns.
 */
#include "ripper/ripper_dlg.h"

#include "platform/conversion_end_text.h"
#include "platform/format_text.h"
#include "platform/list_keys.h"
#include "platform/placeholder.h"
#include "platform/program_folder.h"
#include "platform/registry.h"
#include "platform/shutdown_service.h"
#include "platform/translate.h"
#include "platform/ui/control_table.h"
#include "platform/ui/desktop_notification.h"
#include "platform/ui/file_chooser.h"
#include "platform/ui/resources.h"
#include "platform/ui/styles.h"
#include "platform/ui/virtual_keys.h"
#include "platform/ui/window_system.h"
#include "pspmanager/manager_launch.h"
#include "ripper/about_dlg.h"
#include "ripper/engine_runner.h"
#include "ripper/loading_wnd.h"
#include "ripper/preview_surface.h"
#include "ripper/progress_wnd.h"
#include "ripper/rip_settings.h"
#include "ripper/ripper_tab_order.h"
#include "ripper/version_text.h"
#include "ripper/vorbisfile_disc_library.h"
#include "skin/bitmap_slider.h"
#include "skin/color_edit.h"
#include "skin/fade_in_picture.h"
#include "skin/help_page.h"
#include "skin/message_box.h"
#include "skin/range_slider.h"
#include "skin/region_from_bitmap.h"
#include "skin/skin_button.h"
#include "skin/skin_combo_box.h"
#include "skin/skin_font.h"
#include "skin/skin_path_box.h"
#include "skin/title_check_list.h"
#include "skin/transparent_static.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {

using D = CRipperDlg;

// Rectangles are window pixels; Start is the large button at the bottom right, and Minimise and
// Close sit in the caption band.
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

// Preview surface and idle picture share one rectangle, as do Play and Pause at (355, 313).
std::vector<ControlEntry> PreviewControls() {
    return {
        Control<CPreviewSurface>(D::IDC_PREVIEW, {}, QRect(47, 113, 350, 176), 0, false),
        Control<CFadeInPicture>(D::IDC_IDLE_PICTURE, {}, QRect(47, 113, 350, 176)),
        Control<CBitmapSlider>(D::IDC_PREVIEW_POSITION, {}, QRect(47, 293, 345, 15)),
        Control<CRangeSlider>(D::IDC_RANGE, {}, QRect(47, 315, 305, 17)),
        Control<CSkinButton>(D::IDC_PLAY, {}, QRect(355, 313, 21, 21)),
        Control<CSkinButton>(D::IDC_PAUSE, {}, QRect(355, 313, 21, 21), 0, false),
        Control<CSkinButton>(D::IDC_STOP, {}, QRect(380, 313, 21, 21)),
        Control<CTransparentStatic>(
            D::IDC_PREVIEW_NOTE,
            QCoreApplication::translate(
                "CRipperDlg",
                "Preview: Just check out source episode,not matter with output quality!"),
            QRect(47, 333, 360, 11), SS_LEFT | SS_CENTERIMAGE),
    };
}

// Every label is 85 by 18 pixels, left-aligned and centred vertically, so only its top-left corner
// varies.
ControlEntry Label(int id, const QString& text, QPoint at) {
    return Control<CTransparentStatic>(id, text, QRect(at, QSize(85, 18)),
                                       SS_LEFT | SS_CENTERIMAGE);
}

// Two columns of settings: labels at x 425 and 615, combo boxes at x 510 and 685.
std::vector<ControlEntry> SettingsControls() {
    return {
        Label(D::IDC_PRESET_LABEL, QCoreApplication::translate("CRipperDlg", "Profile Settings:"),
              {425, 147}),
        Control<CSkinComboBox>(D::IDC_PRESET, {}, QRect(510, 147, 275, 18)),
        Label(D::IDC_SIZE_LABEL, QCoreApplication::translate("CRipperDlg", "Video Size:"),
              {425, 179}),
        Control<CSkinComboBox>(D::IDC_SIZE, {}, QRect(510, 179, 95, 18)),
        Label(D::IDC_FRAME_RATE_LABEL, QCoreApplication::translate("CRipperDlg", "Frame Rate:"),
              {615, 179}),
        Control<CSkinComboBox>(D::IDC_FRAME_RATE, {}, QRect(685, 179, 100, 18)),
        Label(D::IDC_VIDEO_BITRATE_LABEL,
              QCoreApplication::translate("CRipperDlg", "Video Bitrate:"), {425, 211}),
        Control<CSkinComboBox>(D::IDC_VIDEO_BITRATE, {}, QRect(510, 211, 95, 18)),
        Label(D::IDC_AUDIO_BITRATE_LABEL,
              QCoreApplication::translate("CRipperDlg", "Audio Bitrate:"), {615, 211}),
        Control<CSkinComboBox>(D::IDC_AUDIO_BITRATE, {}, QRect(685, 211, 100, 18)),
        Label(D::IDC_ASPECT_LABEL, QCoreApplication::translate("CRipperDlg", "Aspect Ratio:"),
              {425, 243}),
        Control<CSkinComboBox>(D::IDC_ASPECT, {}, QRect(510, 243, 95, 18)),
        Label(D::IDC_FILE_NUMBER_LABEL, QCoreApplication::translate("CRipperDlg", "File Number:"),
              {615, 245}),
        Control<CColorEdit>(D::IDC_FILE_NUMBER, {}, QRect(685, 245, 100, 18)),
        Label(D::IDC_FOLDER_LABEL, QCoreApplication::translate("CRipperDlg", "Output Folder:"),
              {425, 277}),
        Control<CSkinPathBox>(D::IDC_FOLDER, {}, QRect(510, 275, 245, 19)),
        Control<CSkinButton>(D::IDC_FOLDER_BUTTON, {}, QRect(755, 270, 30, 30)),
        Control<CSkinButton>(
            D::IDC_SHUTDOWN,
            QCoreApplication::translate("CRipperDlg", "Shutdown computer when all tasks finished"),
            QRect(425, 307, 240, 15), BS_AUTOCHECKBOX),
    };
}

// Gathers the command buttons, the preview group and the settings group in that order, then adds
// the title list and the version text.
std::vector<ControlEntry> RipperControls() {
    std::vector<ControlEntry> controls = CommandButtons();
    // Both builders have the same signature, so the braced list holds plain function pointers that
    // are called one after another.
    for (auto* part : {PreviewControls, SettingsControls}) {
        std::vector<ControlEntry> more = part();
        controls.insert(controls.end(), more.begin(), more.end());
    }
    controls.push_back(Control<CTitleCheckList>(D::IDC_TITLES, {}, QRect(34, 350, 745, 153)));
    controls.push_back(Control<CTransparentStatic>(D::IDC_VERSION, {}, QRect(530, 18, 150, 18),
                                                   SS_LEFT | SS_CENTERIMAGE));
    return controls;
}

// A skinned button's hot and normal icon resources and its untranslated tooltip, or null when it
// has none.
struct ButtonArt {
    int id;
    int hotIcon;
    int normalIcon;
    const char* tooltip;
};

// Tooltips are only marked here; SkinButtons translates them under the same "CRipperDlg" context,
// which must stay the same for the lookup to find them.
const ButtonArt kButtonArt[] = {
    {D::IDC_OPEN, 137, 138, QT_TRANSLATE_NOOP("CRipperDlg", "Open dvd movie directory")},
    {D::IDC_MANAGER, 215, 214, QT_TRANSLATE_NOOP("CRipperDlg", "PSP Movie Manager")},
    {D::IDC_ABOUT, 212, 211, QT_TRANSLATE_NOOP("CRipperDlg", "About ...")},
    {D::IDC_HELP, 141, 142, QT_TRANSLATE_NOOP("CRipperDlg", "Get local help")},
    {D::IDC_START, 147, 148, QT_TRANSLATE_NOOP("CRipperDlg", "Start Converting")},
    {D::IDC_PLAY, 188, 189, QT_TRANSLATE_NOOP("CRipperDlg", "Play")},
    {D::IDC_PAUSE, 159, 160, QT_TRANSLATE_NOOP("CRipperDlg", "Pause")},
    {D::IDC_STOP, 190, 191, QT_TRANSLATE_NOOP("CRipperDlg", "Stop Play")},
    {D::IDC_CLOSE, 149, 150, nullptr},
    {D::IDC_MINIMIZE, 151, 152, nullptr},
    {D::IDC_FOLDER_BUTTON, 133, 134,
     QT_TRANSLATE_NOOP("CRipperDlg", "Select the output directory")},
    {D::IDC_SHUTDOWN, 157, 158, nullptr},
};

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// Lets the window answer the user while the engine converts: pending events are handled every
// 40 ms, which keeps the window repainting within 100 ms without costing the engine a
// pass through the event loop after every packet.
constexpr int64_t kPumpIntervalMs = 40;

// The timer is static and shared by every call. Its first call finds it invalid and pumps at once.
// With calls at 0, 10, 35 and 41 ms, pumping happens at 0 and 41 only. The argument is unused.
void PumpWhileConverting(void*) {
    static QElapsedTimer sinceLastPump;
    if (sinceLastPump.isValid() && sinceLastPump.elapsed() < kPumpIntervalMs)
        return;
    sinceLastPump.start();
    PumpMessages();
}

// The six navigation keys the title list understands; any other key yields nullopt. Both the
// running-queue filter and OnTitleListKey rely on this same set.
std::optional<ListKey> ListKeyOf(int virtualKey) {
    switch (virtualKey) {
    case VK_UP:
        return ListKey::Up;
    case VK_DOWN:
        return ListKey::Down;
    case VK_PRIOR:
        return ListKey::PageUp;
    case VK_NEXT:
        return ListKey::PageDown;
    case VK_HOME:
        return ListKey::Home;
    case VK_END:
        return ListKey::End;
    default:
        return std::nullopt;
    }
}

// The parts the caller gave, the program's own in place of those it left out.
template <class Own, class Part> Part* Chosen(Part* given, std::unique_ptr<Part>& own) {
    // A part the caller supplies is used as is and `own` stays empty; otherwise a fresh `Own` is
    // made and `own` keeps it alive for the window's lifetime.
    if (given)
        return given;
    own = std::make_unique<Own>();
    return own.get();
}

} // namespace

// `m_job`, `m_catalogue` and `m_queue` take references to the parts chosen into `m_parts`, so they
// need `m_parts` initialised before them. Parts missing from `parts` are made and owned by the
// `m_own*` members.
CRipperDlg::CRipperDlg(const RipperParts& parts, QWidget* parent)
    : CDialog(parent), m_parts{Chosen<CVorbisfileDiscLibrary>(parts.library, m_ownLibrary),
                               Chosen<CLinkedEngine>(parts.engine, m_ownEngine),
                               parts.shutdown ? parts.shutdown
                                              : (m_ownShutdown = MakeSystemShutdownService()).get(),
                               parts.prompts ? parts.prompts : &m_ownPrompts},
      m_registry(CRegistry::CurrentUser()), m_job(*m_parts.engine, m_registry, PlaceholderPath()),
      m_catalogue(*m_parts.library, *m_parts.prompts, *this),
      m_queue(m_catalogue, m_settings, m_job, *m_parts.prompts, *this, *m_parts.shutdown) {
    setFont(SkinFont(12, false));
    setWindowTitle("Quarnel");
    // The controls must exist before any `Item` lookup below, and before the title adapter and
    // preview panel that wrap them.
    ControlTable::Create(this, RipperControls());
    OrderRipperTabs(*this);
    SetDragMode(DragMode::CaptionBand, kCaptionBand);
    m_titles = std::make_unique<CTitleListAdapter>(*Item<CTitleCheckList>(IDC_TITLES), m_catalogue);
    // The catalogue reports range changes for the selected row through this listener, and
    // MoveSlider copies them to the range slider.
    m_catalogue.SetSliderListener([this](const SliderState& state) { MoveSlider(state); });
    m_preview = std::make_unique<CPreviewPanel>(PreviewControlsOf(), m_previewSource);
    // The catalogue and the queue stop the preview only when they really go on: a disc that
    // is listed already, a cancelled browser or a refused start leave it playing.
    m_catalogue.SetPreviewStopper([this] { m_preview->Player().Stop(); });
    // The pump is process-wide, with no context pointer, and the destructor removes it again.
    engine_set_message_pump(PumpWhileConverting, nullptr);
}

CRipperDlg::~CRipperDlg() {
    // The engine keeps its callback and pump for the process; neither may reach this window
    // once it is gone.
    m_parts.engine->SetProgressCallback(nullptr, nullptr);
    engine_set_message_pump(nullptr, nullptr);
    // Saves here only when a prepared window never went through CloseWithSettingsSaved.
    if (m_prepared && !m_settingsSaved)
        m_settings.SaveSettings(m_optionFile);
}

// The settings are written back as the window closes; a file that cannot be written is said
// rather than passed over, and the window closes all the same.
void CRipperDlg::CloseWithSettingsSaved() {
    // The flag is set before the write, so a failed write is reported once here and the destructor
    // does not try again.
    if (m_prepared && !m_settingsSaved) {
        m_settingsSaved = true;
        if (!m_settings.SaveSettings(m_optionFile))
            m_parts.prompts->Show(
                FormatText(Translate("CRipperDlg", "Unable to save the settings to %s.").c_str(),
                           m_optionFile.c_str()),
                "Warning", MessageKind::Warning);
    }
    // The dialog ends whether or not the write succeeded.
    EndDialog(IDCANCEL);
}

const MessageMap* CRipperDlg::GetMessageMap() const {
    // The three title-list notifications share one handler, since each may change the selected
    // row. The image code from Open is not a button click; eventFilter sends it when Open is
    // right-clicked.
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
                     OnCommand(IDC_OPEN, &D::OnOpen),
                     OnNotify(IDC_OPEN, kOpenImageCode, &D::OnOpenImage),
                     OnCommand(IDC_START, &D::OnStart),
                     OnNotify(IDC_FILE_NUMBER, EN_CHANGE, &D::OnFileNumberChanged),
                     OnNotifyMessage(IDC_TITLES, NM_CLICK, &D::OnTitleListClick),
                     OnNotifyMessage(IDC_TITLES, NM_RCLICK, &D::OnTitleListClick),
                     OnNotifyMessage(IDC_TITLES, NM_DBLCLK, &D::OnTitleListClick),
                     OnMessage(WM_RIPPER_CANCEL, &D::OnRipperCancel),
                     OnRegisteredMessage(CRangeSlider::kRangeChangedMessage, &D::OnRangeChanged),
                     OnCommand(IDC_PLAY, &D::OnPreviewPlay),
                     OnCommand(IDC_PAUSE, &D::OnPreviewPause),
                     OnCommand(IDC_STOP, &D::OnPreviewStop),
                     OnMessage(WM_HSCROLL, &D::OnPreviewSeek),
                 });
    return &map;
}

void CRipperDlg::OnInitDialog() {
    Prepare();
    // The disc named on the command line is read once the window stands.
    if (!m_startDisc.empty())
        QTimer::singleShot(0, this, [this] { OpenDiscPath(m_startDisc); });
}

void CRipperDlg::Prepare(const std::string& optionFile) {
    // Runs once only; `m_prepared` also gates every later write of the settings, so nothing is
    // written before they were loaded.
    if (m_prepared)
        return;
    m_prepared = true;
    m_optionFile = optionFile;
    // Loads before the combos are filled and shown, so the window starts with the stored values.
    m_settings.LoadSettings(m_optionFile);
    setWindowIcon(LoadIcon(kProgramIcon));
    ShowVersion();
    SkinButtons();
    PrepareTrackBar();
    Item<CTitleCheckList>(IDC_TITLES)->Init();
    Item<CFadeInPicture>(IDC_IDLE_PICTURE)->Start(kIdlePictureBitmap);
    // Six characters, so that "12,345" can be typed.
    Item<CColorEdit>(IDC_FILE_NUMBER)->SetLimitText(6);
    // The filter catches focus leaving the number editor and the context menu on Open; see
    // eventFilter.
    Item<CColorEdit>(IDC_FILE_NUMBER)->Editor()->installEventFilter(this);
    GetDlgItem(IDC_OPEN)->installEventFilter(this);
    for (int id : {IDC_VERSION, IDC_PREVIEW_NOTE})
        Item<CTransparentStatic>(id)->setStyleSheet("color: #55657f");
    Item<CTransparentStatic>(IDC_PREVIEW_NOTE)->setFont(SkinFont(10, false));
    // Entries must be in the combos before ShowSettings can select them.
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
    // Reached only for a value outside the enum; 0 matches no control.
    return 0;
}

void CRipperDlg::FillSettingsCombos() {
    for (SettingsCombo combo : kSettingsCombos) {
        auto* box = Item<CSkinComboBox>(ComboId(combo));
        // Entries are translated under the "SettingsCombos" context, separate from the window's
        // own texts.
        for (const char* entry : SettingsComboEntries(combo))
            box->AddString(QCoreApplication::translate("SettingsCombos", entry));
    }
}

void CRipperDlg::ShowSettings() {
    for (SettingsCombo combo : kSettingsCombos)
        ShowCombo(combo);
    ShowFileNumber();
    Item<CSkinPathBox>(IDC_FOLDER)->SetText(Text(m_settings.outputFolder));
    Item<CSkinButton>(IDC_SHUTDOWN)->SetCheck(m_settings.shutdown != 0);
}

void CRipperDlg::ShowCombo(SettingsCombo combo) {
    // The selection is derived from the settings, never from what the combo showed before.
    Item<CSkinComboBox>(ComboId(combo))->SetCurrentEntry(SettingsComboSelection(m_settings, combo));
}

void CRipperDlg::OnSettingsCombo(SettingsCombo combo) {
    const int entry = Item<CSkinComboBox>(ComboId(combo))->GetCurSel();
    // A negative entry means nothing is selected, and the settings are left alone.
    if (entry < 0)
        return;
    // A choice may move other combos, such as a preset setting the size and bitrates; each combo
    // returned is redrawn from the settings.
    for (SettingsCombo moved : ChooseSettingsEntry(m_settings, combo, entry))
        ShowCombo(moved);
    SettingsChanged();
}

void CRipperDlg::OnChooseFolder() {
    const QString chosen = FileChooser().BrowseForFolder(
        this, QCoreApplication::translate("CRipperDlg", "Select output folder"),
        Text(m_settings.outputFolder));
    // An empty answer means the browser was cancelled.
    if (chosen.isEmpty())
        return;
    m_settings.ChooseOutputFolder(chosen.toStdString());
    // Shows the stored folder, which ChooseOutputFolder may have given a trailing "/", rather than
    // the raw answer.
    Item<CSkinPathBox>(IDC_FOLDER)->SetText(Text(m_settings.outputFolder));
    SettingsChanged();
}

void CRipperDlg::OnFileNumberChanged() {
    // Runs on every keystroke. Text that does not parse to 10001..90000 leaves the number as it
    // was, and the box keeps the typed text until focus leaves it. The settings are written even
    // when the number did not change.
    m_settings.TypeVideoFileNumber(GetDlgItem(IDC_FILE_NUMBER)->GetWindowText().toStdString());
    SettingsChanged();
}

void CRipperDlg::ShowFileNumber() {
    Item<CColorEdit>(IDC_FILE_NUMBER)->SetWindowText(QString::number(m_settings.videoFileNumber));
}

// The file number box shows the number in force once the user leaves it.
bool CRipperDlg::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the box replaces half-typed or refused text with the number in force.
    if (event->type() == QEvent::FocusOut && watched == Item<CColorEdit>(IDC_FILE_NUMBER)->Editor())
        ShowFileNumber();
    if (event->type() == QEvent::ContextMenu && watched == GetDlgItem(IDC_OPEN)) {
        // Right-click on Open becomes the image-open notification, which the message map routes to
        // OnOpenImage; returning true keeps any other menu from appearing.
        SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OPEN, kOpenImageCode));
        return true;
    }
    return CDialog::eventFilter(watched, event);
}

void CRipperDlg::OnShutdownTicked() {
    // Stored as 0 or 1, the form the option file keeps.
    m_settings.shutdown = Item<CSkinButton>(IDC_SHUTDOWN)->GetCheck() ? 1 : 0;
    SettingsChanged();
}

// The settings are written (atomically) as soon as they change, so that no way of ending the
// program, a kill or a session end included, loses them. A write that fails here is said when
// the window closes and writes them again.
void CRipperDlg::SettingsChanged() {
    // The result is ignored here; CloseWithSettingsSaved writes again on close and reports a
    // failure then.
    if (m_prepared)
        m_settings.SaveSettings(m_optionFile);
}

void CRipperDlg::SkinButtons() {
    // Every button in the table gets the same hand cursor, no border and no transparency.
    const QCursor hand(Qt::PointingHandCursor);
    for (const ButtonArt& art : kButtonArt) {
        auto* button = Item<CSkinButton>(art.id);
        button->SetIcons(art.hotIcon, art.normalIcon);
        button->SetTransparent(false);
        button->SetDrawBorder(false);
        button->SetBtnCursor(hand);
        // Close, Minimise and Shutdown have no tooltip, so the first two are given accessible
        // names below.
        if (art.tooltip)
            button->SetTooltipText(QCoreApplication::translate("CRipperDlg", art.tooltip));
    }
    // Names for screen readers where no tooltip or label names the control.
    Item<CSkinButton>(IDC_CLOSE)->setAccessibleName(
        QCoreApplication::translate("CRipperDlg", "Close"));
    Item<CSkinButton>(IDC_MINIMIZE)
        ->setAccessibleName(QCoreApplication::translate("CRipperDlg", "Minimise"));
    Item<CFadeInPicture>(IDC_IDLE_PICTURE)
        ->setAccessibleName(QCoreApplication::translate("CRipperDlg", "Preview"));
    Item<CTitleCheckList>(IDC_TITLES)
        ->setAccessibleName(QCoreApplication::translate("CRipperDlg", "Titles and chapters"));
}

void CRipperDlg::PrepareTrackBar() {
    auto* track = Item<CBitmapSlider>(IDC_PREVIEW_POSITION);
    track->SetSliderCursor(QCursor(Qt::PointingHandCursor));
    track->SetThumbBitmap(137, 6, 12);
    track->SetChannelBitmaps(138, 139);
    track->SetThumbOffset(3);
    // Position slider runs from 0 to 100.
    track->SetRange(0, 100);
}

void CRipperDlg::ShowVersion() {
    // The registry value may be absent; VersionLabelText is given the empty optional in that case.
    const std::optional<std::string> stored =
        CRegistry::CurrentUser().DefaultValue(kVersionRegistryKey);
    Item<CTransparentStatic>(IDC_VERSION)->SetWindowText(Text(VersionLabelText(stored)));
}

// The window stands at the screen's top-left corner, cut to its background's shape; without
// the background it stays rectangular.
void CRipperDlg::ShapeFromBackground() {
    const QImage background = LoadBitmapImage(kBackgroundBitmap);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The window is fixed at `kSize` and placed at the primary screen's top-left corner.
    setGeometry(screen.left(), screen.top(), kSize.width(), kSize.height());
    setFixedSize(kSize);
    // ShapeWindow's pixmap is what paintEvent draws; when it is null, paintEvent fills the window
    // with the palette instead.
    m_background = ShapeWindow(*this, background);
}

void CRipperDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_background.isNull())
        painter.fillRect(rect(), palette().window());
    else
        painter.drawPixmap(0, 0, m_background);
}

bool CRipperDlg::PreTranslateMessage(MSG* msg) {
    // Only key presses are looked at here; other messages go through WindowProc.
    if (msg->message != WM_KEYDOWN)
        return false;
    // F1 opens help from any control.
    if (msg->wParam == VK_F1) {
        OnHelp();
        return true;
    }
    // The remaining keys matter only when aimed at the title list.
    if (msg->hwnd != GetDlgItem(IDC_TITLES))
        return false;
    // While the queue runs, navigation keys are swallowed; otherwise OnTitleListKey decides
    // whether it consumed the key.
    return DropsInputWhileRunning(WM_KEYDOWN, msg->wParam) ||
           OnTitleListKey(static_cast<int>(msg->wParam));
}

LRESULT CRipperDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Every message passes the running-queue filter before normal handling; returning 0 drops it.
    if (DropsInputWhileRunning(message, wParam))
        return 0;
    return CDialog::WindowProc(message, wParam, lParam);
}

// While the queue runs, nothing may open a disc, start again, preview, move through or range
// the rows, or change the settings, the output folder or the file number: the input is
// dropped here. A settings combo the user moved shows the settings in force again.
bool CRipperDlg::DropsInputWhileRunning(UINT message, WPARAM wParam) {
    // Nothing is dropped while the queue is idle.
    if (!m_queue.IsRunning())
        return false;
    switch (message) {
    case WM_COMMAND:
        for (SettingsCombo combo : kSettingsCombos) {
            if (ComboId(combo) == LOWORD(wParam)) {
                // The combo's visible selection is put back to the settings in force before the
                // change is dropped.
                ShowCombo(combo);
                return true;
            }
        }
        // Stop, Pause, Close, Minimise, Help, About and Manager still pass, so a running queue can
        // be watched, stopped or closed.
        switch (LOWORD(wParam)) {
        case IDC_OPEN:
        case IDC_START:
        case IDC_PLAY:
        case IDC_FOLDER_BUTTON:
        case IDC_FILE_NUMBER:
            return true;
        default:
            return false;
        }
    case WM_NOTIFY:
        // Every notification from the title list is dropped, whatever its code.
        return wParam == IDC_TITLES;
    case WM_KEYDOWN: // aimed at the title list
        return ListKeyOf(static_cast<int>(wParam)).has_value();
    default:
        // Range changes arrive as a registered message, so they are matched against their
        // registered number.
        return message == RegisterWindowMessage(CRangeSlider::kRangeChangedMessage);
    }
}

// The list's navigation keys move the selection here, so the range slider follows; Delete
// never removes a row.
bool CRipperDlg::OnTitleListKey(int key) {
    // Delete is consumed so the list never removes a row itself.
    if (key == VK_DELETE)
        return true;
    const std::optional<ListKey> listKey = ListKeyOf(key);
    if (!listKey)
        return false;
    auto* list = Item<CTitleCheckList>(IDC_TITLES);
    // RowForListKey works out the new row from the key, the current row, the row count and the
    // page size. Nullopt, as in an empty list, still consumes the key but moves nothing.
    const std::optional<int> row =
        RowForListKey(*listKey, list->GetSelectedRow(), list->GetItemCount(), kListPageRows);
    if (!row)
        return true;
    list->SetSelectedRow(*row);
    list->EnsureVisible(*row);
    list->UpdateBars();
    // The catalogue then hears of the new row, so the range slider follows.
    OnRowSelected();
    return true;
}

// A close request from the window manager is the close button.
LRESULT CRipperDlg::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The window manager's close takes the same path as the close button, so it asks during a run
    // and saves the settings.
    if (message == WM_CLOSE) {
        OnClose();
        return 0;
    }
    return CDialog::DefWindowProc(message, wParam, lParam);
}

// While the queue runs, closing asks first; after Yes the queue stops after its row and the
// window closes once it has unwound.
void CRipperDlg::OnClose() {
    if (m_queue.IsRunning()) {
        // A No answer leaves the queue running and the window open.
        if (!m_parts.prompts->AskYesNo(
                Translate("CRipperDlg", "Converting now, are you sure to cancel?"), "Information",
                MessageKind::Information))
            return;
        // OnStart sees the flag once StartConversion returns and closes the window then.
        m_closeWhenUnwound = true;
        m_queue.OnCancel();
        return;
    }
    CloseWithSettingsSaved();
}

void CRipperDlg::OnTerminationSignal() {
    // A question or another window waiting for an answer would hold the queue (or this
    // window) until someone answers: it is closed as if cancelled.
    QWidget* modal = QApplication::activeModalWidget();
    // This window and the progress window are left open, since the queue unwinds through them.
    if (auto* box = dynamic_cast<CWnd*>(modal); box && box != this && box != m_progress)
        box->EndDialog(IDCANCEL);
    if (m_queue.IsRunning()) {
        m_closeWhenUnwound = true;
        // Cancels like OnClose, but without asking and passing `true`; OnStart closes the window
        // once the queue returns.
        m_queue.OnCancel(true);
        return;
    }
    CloseWithSettingsSaved();
}

void CRipperDlg::mousePressEvent(QMouseEvent* event) {
    // A right-click within the caption band opens the window menu; other clicks keep the base
    // behaviour, such as dragging by the caption band.
    if (event->button() == Qt::RightButton && event->position().y() < kCaptionBand) {
        ShowCaptionMenu(event->globalPosition().toPoint());
        return;
    }
    CDialog::mousePressEvent(event);
}

// A borderless window has no window menu of its own: the caption band offers its commands.
void CRipperDlg::ShowCaptionMenu(QPoint globalPosition) {
    QMenu menu(this);
    QAction* about = menu.addAction(QCoreApplication::translate("CRipperDlg", "&About Quarnel..."));
    menu.addSeparator();
    QAction* minimise = menu.addAction(QCoreApplication::translate("CRipperDlg", "Mi&nimise"));
    QAction* close = menu.addAction(QCoreApplication::translate("CRipperDlg", "&Close"));
    // Blocks until the menu closes; a dismissed menu returns null and runs nothing.
    QAction* chosen = menu.exec(globalPosition);
    if (chosen == about)
        RunCaptionCommand(CaptionCommand::About);
    else if (chosen == minimise)
        RunCaptionCommand(CaptionCommand::Minimise);
    else if (chosen == close)
        RunCaptionCommand(CaptionCommand::Close);
}

void CRipperDlg::RunCaptionCommand(CaptionCommand command) {
    switch (command) {
    case CaptionCommand::About:
        OnAbout();
        break;
    case CaptionCommand::Minimise:
        OnMinimize();
        break;
    case CaptionCommand::Close:
        OnClose();
        break;
    }
}

// --- the disc and the title list -------------------------------------------------------------

void CRipperDlg::OnOpen() {
    // Only a newly opened disc refills the list; a cancelled browser, a listed disc or a busy
    // queue leave it as it was.
    if (m_catalogue.OpenDisc() == DiscOpenResult::Opened)
        ShowListedDisc();
}

// A right-click on Open chooses a disc image file in place of a folder.
void CRipperDlg::OnOpenImage() {
    // The final argument is passed as false, and only the first chosen file is opened.
    const QStringList chosen = FileChooser().ChooseFilesToOpen(
        this, QCoreApplication::translate("CRipperDlg", "Open DVD Movie from a disc image"),
        QCoreApplication::translate("CRipperDlg",
                                    "DVD images (*.iso *.ISO *.img *.IMG);;All files (*)"),
        false);
    if (!chosen.isEmpty())
        OpenDiscPath(chosen.front().toStdString());
}

// A running queue keeps the disc listed: the catalogue answers Busy.
void CRipperDlg::OpenDiscPath(const std::string& path) {
    if (m_catalogue.OpenDiscPath(path) == DiscOpenResult::Opened)
        ShowListedDisc();
}

// Fills the list from a newly opened disc and selects the ticked (longest) title, whose range
// the slider shows.
void CRipperDlg::ShowListedDisc() {
    // The list may hold rows the catalogue does not, so rows are translated through ListRowOf.
    m_titles->Fill();
    const auto& rows = m_catalogue.Rows();
    auto ticked =
        std::find_if(rows.begin(), rows.end(), [](const TitleRow& row) { return row.ticked; });
    // A disc with no ticked title is listed with nothing selected.
    if (ticked == rows.end())
        return;
    const int row = static_cast<int>(ticked - rows.begin());
    auto* list = Item<CTitleCheckList>(IDC_TITLES);
    list->SetSelectedRow(m_titles->ListRowOf(row));
    list->EnsureVisible(m_titles->ListRowOf(row));
    // The catalogue is told of the row by its own index, and it reports the slider state through
    // the listener.
    m_catalogue.OnRowSelected(row);
}

std::optional<std::string> CRipperDlg::BrowseForDisc(const std::string& title) {
    const QString chosen = FileChooser().BrowseForFolder(this, Text(title), {});
    // An empty answer means the browser was cancelled, and the caller gets nullopt.
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.toStdString();
}

void CRipperDlg::ShowLoading() {
    // Made once, parented to this window, and reused for every later load.
    if (!m_loading)
        m_loading = new CLoadingWnd(this);
    m_loading->ShowOver();
}

void CRipperDlg::HideLoading() {
    if (m_loading)
        m_loading->hide();
}

void CRipperDlg::OnTitleListClick(NMHDR*, LRESULT*) {
    OnRowSelected();
}

void CRipperDlg::OnRowSelected() {
    // CatalogueRowOf gives a negative row for a list row with no catalogue row, or for no
    // selection; the catalogue is then not told.
    const int row = m_titles->CatalogueRowOf(Item<CTitleCheckList>(IDC_TITLES)->GetSelectedRow());
    if (row >= 0)
        m_catalogue.OnRowSelected(row);
}

void CRipperDlg::MoveSlider(const SliderState& state) {
    auto* slider = Item<CRangeSlider>(IDC_RANGE);
    // Any range-changed message sent while the bounds and selection are set is ignored by
    // OnRangeChanged, so the catalogue's own values are not fed back to it.
    m_ignoreSlider = true;
    slider->SetBounds(state.limitLow, state.limitHigh);
    slider->SetSelection(state.low, state.high);
    m_ignoreSlider = false;
}

LRESULT CRipperDlg::OnRangeChanged(WPARAM, LPARAM) {
    if (m_ignoreSlider)
        return 0;
    double low = 0, high = 0;
    Item<CRangeSlider>(IDC_RANGE)->GetSelection(low, high);
    m_catalogue.OnRangeChanged(low, high);
    // The selected row is redrawn, since its range has just changed.
    m_titles->ShowRow(m_catalogue.SelectedRow());
    return 0;
}

// --- converting ------------------------------------------------------------------------------

void CRipperDlg::OnStart() {
    // The whole queue runs inside this call, with the message pump keeping the window answering
    // until it returns.
    m_queue.StartConversion();
    // The queue may have grown the file number, so the box shows the new value.
    ShowFileNumber();
    if (m_closeWhenUnwound)
        CloseWithSettingsSaved();
}

LRESULT CRipperDlg::OnRipperCancel(WPARAM, LPARAM) {
    // A plain cancel, as the progress window or another sender asks.
    m_queue.OnCancel();
    return 0;
}

void CRipperDlg::ConversionStarting() {
    // The preview player is stopped before the engine starts on the first row.
    m_preview->Player().Stop();
}

void CRipperDlg::RowStarted(const RipJob&, const std::string& text) {
    // One progress window is made on the first row and reopened for each later row.
    if (!m_progress)
        m_progress = new CProgressWnd(this, *m_parts.prompts);
    m_progress->Open(text);
}

void CRipperDlg::RowProgress(const ProgressFigures& figures, const EngineProgress&) {
    if (m_progress)
        m_progress->Update(figures.barPosition, figures.text);
}

void CRipperDlg::RowEnded(const JobOutcome&) {
    if (m_progress)
        m_progress->Close();
}

// The grown video file number is kept before a power-off can end the program; the desktop
// hears how the rows ended when the window is not in front.
void CRipperDlg::QueueEnded(const QueueOutcome& outcome) {
    // Saved at once, since the shutdown flag may end the program before the window closes.
    if (m_prepared)
        m_settings.SaveSettings(m_optionFile);
    const int failed = outcome.Count(JobEnd::Failed);
    // The summary counts failed rows, and the body counts finished and failed rows and names the
    // output folder.
    NotifyWhenInactive(
        this, Text(ConversionEndSummary(m_queue.WasCancelled(), failed)),
        Text(ConversionEndBody(outcome.Count(JobEnd::Done), failed, m_settings.outputFolder)));
}

void CRipperDlg::OnMinimize() {
    showMinimized();
}

void CRipperDlg::OnHelp() {
    OpenHelpPage(this, Text(HelpPagePath("dravik")));
}

void CRipperDlg::OnAbout() {
    CAboutDlg about(this);
    about.DoModal();
}

// The manager copies and deletes movies: never while the queue writes them.
void CRipperDlg::OnManager() {
    // ManagerMayOpen decides from the running state; a refusal explains itself and opens nothing.
    if (!ManagerMayOpen(m_queue.IsRunning())) {
        m_parts.prompts->Show(Translate("OpenPspMovieManager", kManagerRefusedMessage),
                              "Information", MessageKind::Information);
        return;
    }
    OpenPspMovieManager(this, m_settings.outputFolder, m_queue.IsRunning());
}
