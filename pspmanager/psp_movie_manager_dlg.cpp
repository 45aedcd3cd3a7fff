/*
 * Provides the Qt dialog that lays out the skinned controls and forwards each button to
 * PspMovieManager. It also serves as that manager's IPspManagerView. The manager owns the
 * decisions, and this class turns its Show calls into control updates and message boxes. Slow work
 * runs on a worker thread while a timer updates the status text from the manager's copy
 * percentage. Prepare must run before the manager starts, so that both lists already have their
 * default picture when the first rows arrive.
 */
#include "pspmanager/psp_movie_manager_dlg.h"

#include "platform/ui/control_table.h"
#include "platform/ui/desktop.h"
#include "platform/ui/file_chooser.h"
#include "platform/ui/resources.h"
#include "platform/ui/styles.h"
#include "platform/ui/worker_thread.h"
#include "pspmanager/cylinder_gauge.h"
#include "pspmanager/drop_down_list.h"
#include "pspmanager/fit_rect.h"
#include "pspmanager/movie_list_ctrl.h"
#include "skin/color_edit.h"
#include "skin/message_box.h"
#include "skin/skin_button.h"
#include "skin/skin_font.h"
#include "skin/transparent_static.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {

// The control table in pixels (the template's dialog units at 1.5 x 1.625 pixels each).
std::vector<ControlEntry> ManagerControls() {
    using D = CPspMovieManagerDlg;
    // Each entry gives an id, an optional caption, a rectangle in dialog pixels and, for some
    // statics, alignment styles. The ids must match those used in the message map and in the Item
    // lookups.
    return {
        Control<CTransparentStatic>(
            D::IDC_TITLE,
            QCoreApplication::translate("CPspMovieManagerDlg", "Corvane PSP Movie Manager"),
            QRect(20, 5, 200, 18), SS_LEFT | SS_CENTERIMAGE),
        Control<CTransparentStatic>(D::IDC_STATUS, {}, QRect(470, 5, 285, 18),
                                    SS_RIGHT | SS_CENTERIMAGE),
        Control<CTransparentStatic>(
            D::IDC_LOCAL_LABEL,
            QCoreApplication::translate("CPspMovieManagerDlg", "PSP Movie Folder:"),
            QRect(10, 42, 87, 13)),
        Control<CColorEdit>(D::IDC_LOCAL_FOLDER, {}, QRect(100, 37, 214, 23)),
        Control<CSkinButton>(D::IDC_BROWSE, {}, QRect(315, 34, 25, 24)),
        Control<CMovieListCtrl>(D::IDC_LOCAL_LIST, {}, QRect(10, 70, 325, 510)),
        Control<CTransparentStatic>(
            D::IDC_PSP_LABEL,
            QCoreApplication::translate("CPspMovieManagerDlg", "PSP Memory Stick:"),
            QRect(487, 42, 90, 13)),
        Control<CDropDownList>(D::IDC_DRIVES, {}, QRect(583, 39, 229, 24)),
        Control<CMovieListCtrl>(D::IDC_PSP_LIST, {}, QRect(487, 70, 325, 510)),
        Control<CSkinButton>(D::IDC_UPLOAD,
                             QCoreApplication::translate("CPspMovieManagerDlg", "Upload to PSP"),
                             QRect(360, 80, 106, 23)),
        Control<CSkinButton>(
            D::IDC_DOWNLOAD,
            QCoreApplication::translate("CPspMovieManagerDlg", "Download from PSP"),
            QRect(360, 125, 106, 23)),
        Control<CSkinButton>(D::IDC_DELETE,
                             QCoreApplication::translate("CPspMovieManagerDlg", "Delete from PSP"),
                             QRect(358, 164, 106, 23)),
        Control<CSkinButton>(D::IDC_DETECT,
                             QCoreApplication::translate("CPspMovieManagerDlg", "Detect PSP"),
                             QRect(358, 202, 106, 23)),
        Control<CCylinderGauge>(D::IDC_GAUGE, {}, QRect(378, 242, 69, 289)),
        Control<CSkinButton>(D::IDC_MINIMIZE, {}, QRect(765, 3, 18, 18)),
        Control<CSkinButton>(D::IDC_CLOSE, {}, QRect(785, 3, 18, 18)),
    };
}

QString Text(const std::string& text) {
    // Converts UTF-8 std::string text to QString.
    return QString::fromStdString(text);
}

} // namespace

CPspMovieManagerDlg::CPspMovieManagerDlg(QWidget* parent, const std::string& localFolder,
                                         IPspDrives& drives, const std::string& programFolder)
    : CDialog(parent), m_programFolder(programFolder), m_manager(localFolder, drives, *this) {
    setFont(SkinFont(12, false));
    // Creates every control before Prepare looks them up by id.
    ControlTable::Create(this, ManagerControls());
    SetDragMode(DragMode::Anywhere);
}

CPspMovieManagerDlg::~CPspMovieManagerDlg() = default;

const MessageMap* CPspMovieManagerDlg::GetMessageMap() const {
    using D = CPspMovieManagerDlg;
    // Built once, on first use; each button id routes to one handler, and the drive list's
    // selection change routes to OnDriveChosen.
    static const MessageMap map(nullptr, {
                                             OnCommand(IDC_CLOSE, &D::OnClose),
                                             OnCommand(IDC_MINIMIZE, &D::OnMinimize),
                                             OnCommand(IDC_DETECT, &D::OnDetectPsp),
                                             OnCommand(IDC_UPLOAD, &D::OnUpload),
                                             OnCommand(IDC_DOWNLOAD, &D::OnDownload),
                                             OnCommand(IDC_DELETE, &D::OnDelete),
                                             OnCommand(IDC_BROWSE, &D::OnBrowse),
                                             OnNotify(IDC_DRIVES, CBN_SELCHANGE, &D::OnDriveChosen),
                                         });
    return &map;
}

void CPspMovieManagerDlg::OnInitDialog() {
    Prepare();
}

void CPspMovieManagerDlg::Prepare() {
    // Guarded so that a second initialisation neither starts the manager again nor reskins the
    // controls.
    if (m_prepared)
        return;
    m_prepared = true;
    const QPixmap picture = DefaultPicture();
    Item<CMovieListCtrl>(IDC_LOCAL_LIST)->SetDefaultPicture(picture);
    Item<CMovieListCtrl>(IDC_PSP_LIST)->SetDefaultPicture(picture);
    auto* folder = Item<CColorEdit>(IDC_LOCAL_FOLDER);
    // The folder field only displays the path; it changes through Browse.
    folder->setEnabled(false);
    folder->SetBkColor(QColor(240, 240, 240));
    Item<CTransparentStatic>(IDC_TITLE)->setFont(SkinFont(14, true));
    Item<CTransparentStatic>(IDC_TITLE)->setStyleSheet("color: white");
    Item<CTransparentStatic>(IDC_STATUS)->setStyleSheet("color: white");
    SkinButtons();
    m_background = LoadBitmap(kBackgroundBitmap);
    // Started after the controls are set up, because Start immediately shows the folder, the
    // drives and the lists.
    m_manager.Start();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    setGeometry(screen.width() / 2 - 412, screen.height() / 2 - 299, kSize.width(), kSize.height());
}

void CPspMovieManagerDlg::SkinButtons() {
    const std::pair<int, std::pair<int, int>> iconButtons[] = {
        {IDC_CLOSE, {149, 150}}, {IDC_MINIMIZE, {151, 152}}, {IDC_BROWSE, {133, 134}}};
    // Each icon button gets a pair of resource icons and vertical alignment, with no border.
    for (const auto& [id, icons] : iconButtons) {
        auto* button = Item<CSkinButton>(id);
        button->SetIcons(icons.first, icons.second);
        button->SetTransparent(false);
        button->SetDrawBorder(false);
        button->SetAlign(CSkinButton::ST_ALIGN_VERT);
    }
    // Text buttons show the background's plates through their faces.
    for (int id : {IDC_UPLOAD, IDC_DOWNLOAD, IDC_DELETE, IDC_DETECT})
        Item<CSkinButton>(id)->SetTransparent(false);
}

// "default.bmp" fitted into the thumbnail box; its magenta shows the list behind it.
QPixmap CPspMovieManagerDlg::DefaultPicture() const {
    QPixmap box(kThumbnailWidth, kThumbnailHeight);
    // Starts transparent, so the parts of the box outside the fitted picture, or the whole box
    // when the file is missing, let the list show through.
    box.fill(Qt::transparent);
    QImage image(Text(m_programFolder + "default.bmp"));
    if (image.isNull())
        return box;
    image = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb magenta = qRgb(255, 0, 255);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Compares RGB only, ignoring alpha, so every pure magenta pixel becomes fully
            // transparent.
            if ((line[x] & 0xFFFFFF) == (magenta & 0xFFFFFF))
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    // Scales the picture to fit the 80 x 60 box with its proportions kept; the box's empty margins
    // stay transparent.
    const FitRect at = FitRectKeepAspect({0, 0, kThumbnailWidth, kThumbnailHeight}, image.width(),
                                         image.height(), false);
    QPainter painter(&box);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(at.left, at.top, at.width, at.height), image);
    return box;
}

void CPspMovieManagerDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_background.isNull())
        painter.fillRect(rect(), palette().window());
    else
        painter.drawPixmap(rect(), m_background);
}

void CPspMovieManagerDlg::OnClose() {
    EndDialog(IDCANCEL);
}

void CPspMovieManagerDlg::OnMinimize() {
    showMinimized();
}

void CPspMovieManagerDlg::OnDetectPsp() {
    m_manager.DetectPsp();
}

void CPspMovieManagerDlg::OnUpload() {
    m_manager.UploadToPsp(Item<CMovieListCtrl>(IDC_LOCAL_LIST)->GetSelectedRows());
}

void CPspMovieManagerDlg::OnDownload() {
    m_manager.DownloadFromPsp(Item<CMovieListCtrl>(IDC_PSP_LIST)->GetSelectedRows());
}

void CPspMovieManagerDlg::OnDelete() {
    m_manager.DeleteFromPsp(Item<CMovieListCtrl>(IDC_PSP_LIST)->GetSelectedRows());
}

void CPspMovieManagerDlg::OnBrowse() {
    m_manager.BrowseLocalFolder();
}

void CPspMovieManagerDlg::OnDriveChosen() {
    // GetCurSel can report -1 or an index; ChoosePsp ignores anything out of range.
    m_manager.ChoosePsp(Item<CDropDownList>(IDC_DRIVES)->GetCurSel());
}

void CPspMovieManagerDlg::ShowLocalFolder(const std::string& folder) {
    Item<CColorEdit>(IDC_LOCAL_FOLDER)->SetWindowText(Text(folder));
}

void CPspMovieManagerDlg::ShowDrives(const std::vector<std::string>& entries, int selected) {
    auto* drives = Item<CDropDownList>(IDC_DRIVES);
    // Refills the drop-down from scratch, so entries from the previous scan do not linger.
    drives->ResetContent();
    for (const std::string& entry : entries)
        drives->AddString(Text(entry));
    // selected may be -1, which leaves no entry chosen.
    drives->SetCurSel(selected);
}

void CPspMovieManagerDlg::ShowMovies(ManagerSide side, const std::vector<MovieRow>& rows) {
    Item<CMovieListCtrl>(side == ManagerSide::Local ? IDC_LOCAL_LIST : IDC_PSP_LIST)->SetRows(rows);
}

void CPspMovieManagerDlg::ShowThumbnail(ManagerSide side, int row, const Picture& picture) {
    Item<CMovieListCtrl>(side == ManagerSide::Local ? IDC_LOCAL_LIST : IDC_PSP_LIST)
        ->SetItemPicture(row, ToImage(picture));
}

void CPspMovieManagerDlg::ShowSpace(uint64_t totalBytes, uint64_t usedBytes) {
    auto* gauge = Item<CCylinderGauge>(IDC_GAUGE);
    // The gauge's range is the stick's total size, and its position is the used bytes.
    gauge->SetRange(0, static_cast<int64_t>(totalBytes));
    gauge->SetFilledColor(QColor(0x00, 0x00, 0xFF), false);
    gauge->SetEmptyColor(QColor(0xAD, 0xD8, 0xE6), false);
    gauge->SetShowCaption(true, false);
    gauge->SetTooltip(
        QCoreApplication::translate("CPspMovieManagerDlg", "PSP Memory Stick Space Information."));
    gauge->SetTransparent(false);
    gauge->SetPos(static_cast<int64_t>(usedBytes));
    // Asks for a repaint, since the gauge is set to draw non-transparent.
    update();
}

void CPspMovieManagerDlg::ShowPspMissing(const std::string& text) {
    Desktop().SystemMessageBox(this,
                               QCoreApplication::translate("CPspMovieManagerDlg", "Information"),
                               Text(text), SystemMessageIcon::Information);
}

void CPspMovieManagerDlg::ShowFailures(const std::string& text) {
    ShowMessageBox(Text(text), {}, MB_ICONERROR);
}

void CPspMovieManagerDlg::Beep() {
    Desktop().Beep();
}

bool CPspMovieManagerDlg::AskYesNo(const std::string& text) {
    return ShowMessageBox(Text(text), {}, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

std::optional<std::string> CPspMovieManagerDlg::BrowseForFolder(const std::string& title) {
    QString chosen =
        FileChooser().BrowseForFolder(this, Text(title), Text(m_manager.LocalFolder()));
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.toStdString();
}

// The work runs on a helper thread while this thread goes on painting the windows and showing
// how far a copy has come; the manager refuses other actions until it is done.
void CPspMovieManagerDlg::RunKeepingWindowAlive(const std::function<void()>& work) {
    // The status shows from the first tick on, so work done at once (a listing) shows none.
    QTimer status;
    // Ticks every 100 ms while the work runs, updating the status text; work that ends before the
    // first tick leaves the status empty.
    QObject::connect(&status, &QTimer::timeout, this, [this] { ShowWorkStatus(); });
    status.start(100);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The window thread waits here until the work is done; the status timer keeps firing in the
    // meantime.
    RunOnWorkerThread(work);
    status.stop();
    QApplication::restoreOverrideCursor();
    // Clears the status, whether a copy ran or not.
    Item<CTransparentStatic>(IDC_STATUS)->SetWindowText({});
}

// Queued on this window, so a task still waiting when the window goes is dropped with it.
void CPspMovieManagerDlg::PostToWindowThread(std::function<void()> task) {
    // Qt::QueuedConnection defers the task to this object's event loop, even when it is called
    // from that same thread.
    QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

void CPspMovieManagerDlg::ShowWorkStatus() {
    const int percent = m_manager.CopyPercent();
    Item<CTransparentStatic>(IDC_STATUS)
        ->SetWindowText(percent < 0
                            ? QCoreApplication::translate("CPspMovieManagerDlg", "Please wait...")
                            : QCoreApplication::translate("CPspMovieManagerDlg", "Copying... %1 %")
                                  .arg(percent));
}
