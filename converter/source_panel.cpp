/*
 * Ties the converter dialog's source list, range slider, video view and buttons to a SourceList
 * over the panel's conversion session, a queue that converts ticked items, and a preview player.
 * Window messages arrive through HandleMessage, and Qt events of the list control and dialog
 * arrive through eventFilter; both drop user input while a conversion runs. Prepare must run
 * before anything that touches the list control, slider or view, which it looks up or creates. The
 * session is built around the panel itself, and the panel's caption, redraw, message and shutdown
 * methods are the window's side of a conversion.
 */
#include "converter/source_panel.h"

#include "converter/converter_ids.h"
#include "converter/device_bar.h"
#include "converter/source_cells.h"
#include "converter/video_view.h"
#include "platform/conversion_end_text.h"
#include "platform/shutdown_service.h"
#include "platform/ui/desktop_notification.h"
#include "platform/ui/file_chooser.h"
#include "platform/ui/window_system.h"
#include "platform/ui/worker_thread.h"
#include "skin/cell_list_ctrl.h"
#include "skin/message_box.h"
#include "skin/range_slider.h"
#include "skin/skin_button.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolTip>
#include <QUrl>

namespace {

using D = ConverterIds;

// Row redraws reported during a conversion are gathered and painted at most once per this
// interval.
constexpr int kRedrawIntervalMs = 250;
constexpr double kNewSourceStillSeconds = 1.0; // a new file shows this picture
constexpr ColorRef kBarColour = RGB(154, 30, 28);
constexpr QRect kVideoRect{17, 60, 346, 188};
constexpr const char* kCloseWhileConvertingQuestion =
    TRANSLATE_NOOP("CSourcePanel", "Converting now, are you sure to cancel?");

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// A failed probe comes back with readable false and the library's error text, which
// SourceList::Add passes on as the refusal reason.
SourceProbe ProbeWith(const CVideoEdit& video, const std::string& path) {
    SourceProbe probe;
    probe.readable = video.Probe(path, probe.seconds, probe.error);
    return probe;
}

// The local files among dropped links; none when any link is not a local file.
std::vector<std::string> LocalFiles(const QMimeData* data) {
    std::vector<std::string> files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            return {};
        files.push_back(url.toLocalFile().toStdString());
    }
    return files;
}

// Keys outside this set give nullopt, and OnListKey then leaves them to the list control.
std::optional<SourceList::Key> ListKeyOf(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Up:
        return SourceList::Key::Up;
    case Qt::Key_Down:
        return SourceList::Key::Down;
    case Qt::Key_PageUp:
        return SourceList::Key::PageUp;
    case Qt::Key_PageDown:
        return SourceList::Key::PageDown;
    case Qt::Key_Home:
        return SourceList::Key::Home;
    case Qt::Key_End:
        return SourceList::Key::End;
    default:
        return std::nullopt;
    }
}

} // namespace

// m_list probes files through m_video; the preview plays through m_video and m_sound and asks for
// wake-ups through the panel as IPreviewWaker.
CSourcePanel::CSourcePanel(CWnd& dialog, ChoicesSource choices, FolderSource outputDir)
    : m_dialog(dialog), m_choices(std::move(choices)), m_outputDir(std::move(outputDir)),
      m_session(*this, {}),
      m_list(m_session, [this](const std::string& path) { return ProbeWith(m_video, path); }),
      m_queue(m_session), m_firstPass(m_session),
      m_preview(m_video, static_cast<IPreviewWaker&>(*this), m_sound),
      m_rangeMessage(RegisterWindowMessage(CRangeSlider::kRangeChangedMessage)) {
    // Each first pass the queue asks for runs through m_firstPass with the item's index.
    m_queue.SetFirstPass([this](int index) { m_firstPass.Run(index); });
    m_video.SetListener(this);
    // Opening a file can take a while (a slow disk, a file the library reads far into): it
    // runs on a worker thread while the window goes on painting; input waits until it is done.
    m_video.SetBlockingRunner([](const std::function<void()>& work) {
        RunOnWorkerThread(work, QEventLoop::ExcludeUserInputEvents);
    });
    // The redraw timer is single-shot, and RedrawItem starts it only when it is idle, so a burst
    // of progress reports costs one repaint.
    m_redrawTimer.setSingleShot(true);
    m_redrawTimer.setInterval(kRedrawIntervalMs);
    connect(&m_redrawTimer, &QTimer::timeout, this, [this] { FlushRedraws(); });
    // The preview asks for a wake-up through WakeAfter and CancelWake; when this timer fires, the
    // preview is turned once.
    m_wakeTimer.setSingleShot(true);
    connect(&m_wakeTimer, &QTimer::timeout, this, [this] { m_preview.Turn(); });
}

CSourcePanel::~CSourcePanel() {
    // The video editor is detached first so it cannot call back into a panel that is being
    // destroyed.
    m_video.SetListener(nullptr);
}

void CSourcePanel::Prepare() {
    m_listCtrl = m_dialog.Item<CCellListCtrl>(D::IDC_SOURCE_LIST);
    m_slider = m_dialog.Item<CRangeSlider>(D::IDC_RANGE);
    // Headings are translated at run time; the table holds only the source text.
    for (int column = 0; column < static_cast<int>(std::size(kSourceColumns)); ++column) {
        const SourceColumn& c = kSourceColumns[column];
        m_listCtrl->InsertColumn(column, QCoreApplication::translate("CSourcePanel", c.heading),
                                 c.centred ? DT_CENTER : DT_LEFT, c.width);
    }
    m_listCtrl->SetFullRowSelect(true);
    m_listCtrl->AttachScrollBars();
    // The filter sends the list's key presses, mouse presses and tooltips to eventFilter.
    m_listCtrl->installEventFilter(this);

    m_view = new CVideoView(&m_dialog, kVideoControlId);
    m_view->setGeometry(kVideoRect);
    // The view stays hidden, with the logo showing, until ShowSelection first shows an item.
    m_view->hide();
    m_video.SetPictureSink(m_view, kVideoRect.width(), kVideoRect.height());
    m_video.SetSoundSink(&m_preview);

    m_dialog.setAcceptDrops(true);
    // Drag and drop on the dialog reaches OnDrop through the same filter.
    m_dialog.installEventFilter(this);
}

void CSourcePanel::SetToolFolders(std::string toolDir, std::vector<std::string> programFolders) {
    m_session.toolDir = std::move(toolDir);
    m_session.programFolders = std::move(programFolders);
}

bool CSourcePanel::InputIgnored(UINT message, WPARAM wParam) const {
    if (!Converting())
        return false;
    // While converting, only the Stop, Close, Minimize and Help commands get through, and device
    // bar changes are dropped; every other message passes, so painting and timers go on.
    if (message == WM_COMMAND) {
        const int id = LOWORD(wParam);
        return id != D::IDC_STOP && id != D::IDC_CLOSE && id != D::IDC_MINIMIZE &&
               id != D::IDC_HELP;
    }
    return message == WM_DEVICE_BAR_CHANGE;
}

bool CSourcePanel::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = 0;
    // Cell requests are answered before the converting check, so the list keeps painting progress
    // during a conversion.
    if (message == WM_LIST_GETCELL) {
        OnCellRequest(*reinterpret_cast<CellInfo*>(lParam));
        return true;
    }
    if (InputIgnored(message, wParam))
        return true;
    if (message == WM_LIST_CELLCLICK) {
        OnCellClick(*reinterpret_cast<const CellHit*>(lParam));
        return true;
    }
    if (message == m_rangeMessage) {
        OnRangeChanged(static_cast<int>(wParam), lParam != 0);
        return true;
    }
    // Returning false lets the dialog close as usual; returning true keeps it open.
    if (message == WM_CLOSE)
        return OnCloseRequest();
    // Only button clicks are handled below; other commands go back to the dialog.
    if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED)
        return false;
    switch (LOWORD(wParam)) {
    case D::IDC_ADD_FILE:
        OnAddFile();
        return true;
    case D::IDC_REMOVE:
        OnRemove();
        return true;
    case D::IDC_REMOVE_ALL:
        OnRemoveAll();
        return true;
    case D::IDC_START:
        OnStart();
        return true;
    case D::IDC_STOP:
        OnStop();
        return true;
    case D::IDC_PREVIEW:
        OnPreview();
        return true;
    case D::IDC_STOP_PREVIEW:
        OnStopPreview();
        return true;
    case D::IDC_CLOSE:
        return OnCloseRequest();
    default:
        return false;
    }
}

// Sources

void CSourcePanel::OnAddFile() {
    const QStringList chosen =
        FileChooser().ChooseFilesToOpen(&m_dialog, {}, Text(SourceFileFilter()), true);
    std::vector<std::string> paths;
    for (const QString& path : chosen)
        paths.push_back(path.toStdString());
    AddFiles(paths);
}

void CSourcePanel::AddFiles(const std::vector<std::string>& paths) {
    std::string refused;
    bool added = false;
    // Each path is tried on its own, so one unreadable file does not stop the others; all refusals
    // are collected into one warning.
    for (const std::string& path : paths) {
        const std::string reason = m_list.Add(path);
        if (reason.empty())
            added = true;
        else
            refused += (refused.empty() ? "" : "\n") + NotAddedMessage(path, reason);
    }
    if (added) {
        ItemCountChanged();
        // The last file added is the selection, and its still is taken one second in.
        ShowSelection(kNewSourceStillSeconds);
    }
    if (!refused.empty())
        ShowMessage(refused, "Warning");
}

void CSourcePanel::OnRemove() {
    if (!m_list.RemoveSelected())
        return;
    ItemCountChanged();
    // The list control learns the new count before ShowSelection scrolls to the selected row.
    if (m_list.Count() == 0)
        ShowEmptyList();
    else
        ShowSelection();
}

void CSourcePanel::OnRemoveAll() {
    if (!m_list.RemoveAll())
        return;
    ItemCountChanged();
    ShowEmptyList();
}

void CSourcePanel::ItemCountChanged() {
    m_listCtrl->SetItemCount(m_list.Count());
    m_listCtrl->update();
}

void CSourcePanel::ShowEmptyList() {
    m_preview.Reset();
    m_view->Clear();
    m_listCtrl->SetSelectedRow(-1);
}

void CSourcePanel::ShowSelection(std::optional<double> stillAt) {
    if (!m_list.SelectedItem())
        return;
    // The path is copied rather than the pointer kept, so the check below can tell whether the
    // selection still names the same file.
    const std::string path = m_list.SelectedItem()->sourcePath;
    const double duration = m_video.Duration(path);
    // Timers ran while the file was read; the list may have changed meanwhile.
    const SourceItem* item = m_list.SelectedItem();
    if (!item || item->sourcePath != path)
        return;
    // m_movingSlider makes OnRangeChanged ignore any range message that setting the slider sends,
    // so the item's stored range is not rewritten.
    m_movingSlider = true;
    // A file without a length still gets a slider that cannot select outside 0 .. 0.
    m_slider->SetBounds(0, duration);
    m_slider->SetSelection(item->beginSeconds, item->endSeconds);
    m_movingSlider = false;
    m_view->show();
    if (QWidget* logo = m_dialog.GetDlgItem(D::IDC_LOGO))
        logo->hide();
    // Without stillAt, the still is taken at the item's begin time.
    m_preview.LoadStill(item->sourcePath, stillAt.value_or(item->beginSeconds));
    const int row = m_list.Selected();
    m_listCtrl->SetSelectedRow(row);
    m_listCtrl->EnsureVisible(row);
    m_listCtrl->UpdateBars();
    m_listCtrl->SetFocus();
}

// The list

void CSourcePanel::OnCellRequest(CellInfo& cell) {
    // Rows outside the list get nothing, and the cell keeps whatever it already held.
    if (cell.row < 0 || cell.row >= m_list.Count())
        return;
    cell.SetColourSlots(
        {RGB(10, 5, 20), RGB(220, 220, 220), RGB(20, 20, 120), RGB(30, 0, 96), RGB(49, 66, 97)});
    const SourceCell shown = SourceCellOf(m_list.At(cell.row), cell.column, m_choices());
    cell.text = shown.text;
    if (shown.checkBox) {
        cell.hasCheckBox = true;
        cell.centreCheckBox = true;
        cell.checkState = shown.checked ? DFCS_CHECKED : 0;
    }
    if (shown.barPosition >= 0) {
        cell.barMaximum = 100;
        cell.barPosition = shown.barPosition;
        cell.barColour = kBarColour;
        cell.barTextColour = cell.textColour; // the bar is thinner than the letters
    }
}

void CSourcePanel::OnCellClick(const CellHit& hit) {
    if (hit.onCheckBox) {
        if (m_list.ToggleChecked(hit.row))
            m_listCtrl->InvalidateCheckBoxes(hit.row, hit.row, kTickColumn);
        return;
    }
    if (hit.row != m_list.Selected() && m_list.Select(hit.row))
        ShowSelection();
}

bool CSourcePanel::OnListKey(int qtKey) {
    const std::optional<SourceList::Key> key = ListKeyOf(qtKey);
    if (!key)
        return false;
    // A list key is still swallowed while converting, so the list control does not move its
    // highlight on its own.
    if (Converting())
        return true;
    const std::optional<int> row = m_list.RowForKey(*key);
    if (row && m_list.Select(*row))
        ShowSelection();
    return true;
}

bool CSourcePanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_listCtrl) {
        switch (event->type()) {
        case QEvent::KeyPress:
            return OnListKey(static_cast<QKeyEvent*>(event)->key());
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // While converting, mouse presses on the list are swallowed, so neither the highlight
            // nor the tick boxes change.
            if (Converting())
                return true;
            if (auto* mouse = static_cast<QMouseEvent*>(event); mouse->button() != Qt::LeftButton)
                return OnOtherButton(mouse->position().toPoint(), mouse->globalPosition().toPoint(),
                                     mouse->button());
            // The list highlights the row it was clicked on; the selection decides.
            watched->event(event);
            m_listCtrl->SetSelectedRow(m_list.Selected());
            return true;
        case QEvent::ToolTip: {
            auto* help = static_cast<QHelpEvent*>(event);
            return OnToolTip(help->pos(), help->globalPos());
        }
        default:
            return false;
        }
    }
    // Every other event of the dialog goes to OnDrop, which handles only drag and drop events.
    if (watched == &m_dialog)
        return OnDrop(event);
    return false;
}

// A right click selects the row under it as a left click does; it ticks nothing. On a row that
// failed it offers the whole reason to copy.
bool CSourcePanel::OnOtherButton(QPoint at, QPoint global, Qt::MouseButton button) {
    // A click with any button other than the left one selects the row, but only a right click can
    // open the menu.
    const int row = m_listCtrl->RowAt(at);
    if (row >= 0 && row != m_list.Selected() && m_list.Select(row))
        ShowSelection();
    if (button != Qt::RightButton || row < 0 || row >= m_list.Count())
        return true;
    const std::string reason = FailureReasonOf(m_list.At(row));
    if (reason.empty())
        return true;
    // The menu deletes itself when closed, and the action holds its own copy of the reason, so it
    // copies the right text even if the list changes first.
    auto* menu = new QMenu(m_listCtrl);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QCoreApplication::translate("CSourcePanel", "Copy reason"),
                    [reason] { QGuiApplication::clipboard()->setText(Text(reason)); });
    menu->popup(global);
    return true;
}

// The Progress column cuts a long reason off; its tooltip shows it whole.
bool CSourcePanel::OnToolTip(QPoint at, QPoint global) {
    const CellHit hit = m_listCtrl->HitTest(at);
    const std::string reason = hit.row >= 0 && hit.row < m_list.Count()
                                   ? FailureReasonOf(m_list.At(hit.row))
                                   : std::string();
    if (reason.empty())
        QToolTip::hideText();
    else
        QToolTip::showText(global, Text(reason), m_listCtrl);
    // This returns true even when there is no reason, so the list control never shows a tooltip of
    // its own.
    return true;
}

bool CSourcePanel::OnDrop(QEvent* event) {
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        auto* drag = static_cast<QDropEvent*>(event);
        // Accepting during DragEnter and DragMove lets the cursor show that a drop is allowed;
        // every link must be a local file.
        if (!Converting() && !LocalFiles(drag->mimeData()).empty())
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    if (event->type() != QEvent::Drop)
        return false;
    auto* drop = static_cast<QDropEvent*>(event);
    const std::vector<std::string> files = LocalFiles(drop->mimeData());
    // The drop checks again, because a conversion may have started since the drag entered.
    if (Converting() || files.empty()) {
        drop->ignore();
        return true;
    }
    drop->acceptProposedAction();
    AddFiles(files);
    return true;
}

void CSourcePanel::RedrawOutputColumns() {
    // Before Prepare there is no list control, and with no items there is no row range to
    // invalidate.
    if (!m_listCtrl || m_list.Count() == 0)
        return;
    m_listCtrl->InvalidateCells(0, m_list.Count() - 1, kOutputColumn);
    m_listCtrl->InvalidateCells(0, m_list.Count() - 1, kProgressColumn);
}

// The range slider

void CSourcePanel::OnRangeChanged(int part, bool dragEnded) {
    // Messages that arrive while ShowSelection sets the slider, or while nothing is selected, are
    // ignored.
    if (m_movingSlider || !m_list.SelectedItem())
        return;
    double left = 0, right = 0;
    m_slider->GetSelection(left, right);
    const std::optional<double> previewAt = m_list.ChangeRange(part, dragEnded, left, right);
    const int row = m_list.Selected();
    m_listCtrl->InvalidateCells(row, row, kBeginColumn);
    m_listCtrl->InvalidateCells(row, row, kEndColumn);
    // A still is loaded only when a drag ends, not on every move.
    if (previewAt)
        m_preview.LoadStill(m_list.SelectedItem()->sourcePath, *previewAt);
}

// The preview

void CSourcePanel::OnPreview() {
    if (const SourceItem* item = m_list.SelectedItem())
        m_preview.Play(*item);
}

void CSourcePanel::OnStopPreview() {
    if (m_list.SelectedItem())
        m_preview.Pause();
}

void CSourcePanel::OnClipStarted(double) {
    m_preview.OnClipStarted();
}

void CSourcePanel::StopPreview() {
    m_preview.Reset();
}

// All wake-ups share one single-shot timer; a new request replaces the pending one.
void CSourcePanel::WakeAfter(int milliseconds) {
    m_wakeTimer.start(milliseconds);
}

void CSourcePanel::CancelWake() {
    m_wakeTimer.stop();
}

// Start and Stop

void CSourcePanel::OnStart() {
    if (Converting())
        return;
    // The output folder is read at the moment Start is pressed, so any change made before then
    // takes effect.
    m_session.outputDir = m_outputDir();
    m_queue.ConvertQueue();
    // Once ConvertQueue returns, pending row redraws are painted at once, and a close the user
    // confirmed during the conversion is sent again so the window closes.
    FlushRedraws();
    if (m_closeRequested) {
        m_closeRequested = false;
        m_dialog.SendMessage(WM_CLOSE);
    }
}

void CSourcePanel::OnStop() {
    if (Converting())
        m_queue.StopConversion();
}

bool CSourcePanel::OnCloseRequest() {
    // The preview stops on every close request, even one the user then declines.
    StopPreview();
    if (!Converting())
        return false; // the window closes as usual
    // A second close while the first is still being served asks nothing and keeps the window open.
    if (m_closeRequested ||
        !AskYesNo(Translate("CSourcePanel", kCloseWhileConvertingQuestion), "Information"))
        return true; // converting goes on
    m_closeRequested = true;
    // This stops the conversion without closing; OnStart sends WM_CLOSE again after the queue
    // ends.
    m_queue.StopConversion();
    return true;
}

bool CSourcePanel::AskYesNo(const std::string& text, const std::string& caption) {
    // When m_questions is set, it replaces the message box, and its answer is used as is.
    if (m_questions)
        return m_questions(text, caption);
    return ShowMessageBox(Text(text), Text(caption), MB_YESNO | MB_ICONINFORMATION) == IDYES;
}

// The caption says which of the ticked files is being converted, and its row is in view.
void CSourcePanel::ShowQueuePosition(int index, int number, int count) {
    // A negative index ends the queue display and restores the title saved in m_caption.
    if (index < 0) {
        if (!m_caption.isEmpty())
            m_dialog.setWindowTitle(m_caption);
        m_caption.clear();
        return;
    }
    // The plain title is saved only once, so each call builds on it: "Title - converting 2 of 5",
    // never with the suffix doubled.
    if (m_caption.isEmpty())
        m_caption = m_dialog.windowTitle();
    m_dialog.setWindowTitle(QCoreApplication::translate("CSourcePanel", "%1 - converting %2 of %3")
                                .arg(m_caption)
                                .arg(number)
                                .arg(count));
    m_listCtrl->EnsureVisible(index);
    m_listCtrl->UpdateBars();
}

void CSourcePanel::SetConverting(bool converting) {
    m_slider->setEnabled(!converting);
    if (m_convertingListener)
        m_convertingListener(converting);
    // Start and Stop share one place; exactly one of them is visible at a time.
    m_dialog.GetDlgItem(D::IDC_START)->setVisible(!converting);
    m_dialog.GetDlgItem(D::IDC_STOP)->setVisible(converting);
}

void CSourcePanel::PumpMessages() {
    ::PumpMessages();
}

void CSourcePanel::RedrawItem(int index) {
    // Rows gather until the timer fires, and a running timer is not restarted, so a row is redrawn
    // at most one interval after it is first reported.
    m_dirtyRows.insert(index);
    if (!m_redrawTimer.isActive())
        m_redrawTimer.start();
}

void CSourcePanel::FlushRedraws() {
    m_redrawTimer.stop();
    // Rows that have left the list since they were reported are skipped.
    for (int row : m_dirtyRows)
        if (row >= 0 && row < m_list.Count()) {
            m_listCtrl->InvalidateCells(row, row, kOutputColumn);
            m_listCtrl->InvalidateCells(row, row, kProgressColumn);
        }
    m_dirtyRows.clear();
}

void CSourcePanel::QueueEnded(int converted, int failed, bool cancelled,
                              const std::string& outputDir) {
    NotifyWhenInactive(&m_dialog, Text(ConversionEndSummary(cancelled, failed)),
                       Text(ConversionEndBody(converted, failed, outputDir)));
}

void CSourcePanel::ShowMessage(const std::string& text, const std::string& caption) {
    if (m_closeRequested)
        return; // the window is closing: the user asked for nothing more
    // When m_messages is set, it takes every message instead of a box. Otherwise the caption picks
    // the icon: "Warning" and "Error" get their own, and anything else gets the information icon.
    if (m_messages)
        m_messages(text, caption);
    else
        ShowMessageBox(Text(text), Text(caption),
                       caption == "Warning" ? MB_ICONWARNING
                       : caption == "Error" ? MB_ICONERROR
                                            : MB_ICONINFORMATION);
}

bool CSourcePanel::ShutdownTicked() const {
    return m_dialog.Item<CSkinButton>(D::IDC_SHUTDOWN)->GetCheck();
}

void CSourcePanel::ShutdownComputer() {
    // A service set in m_shutdownService is used first; otherwise the system service is made on
    // first use and kept in m_systemShutdown for later calls.
    IShutdownService* service = m_shutdownService;
    if (!service) {
        if (!m_systemShutdown)
            m_systemShutdown = MakeSystemShutdownService();
        service = m_systemShutdown.get();
    }
    // A failed power-off is reported as a warning, which ShowMessage drops if the window is
    // closing.
    if (!service->PowerOff())
        ShowMessage(Translate("CSourcePanel", kCannotShutdownMessage), "Warning");
}
