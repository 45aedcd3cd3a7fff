/*
 * Gives Qt widgets a message-driven window model. SendMessage calls WindowProc directly, while
 * PostMessage queues a private event that event() later turns into the same WindowProc call.
 * WindowProc looks the message up in the subclass's message map and falls back to DefWindowProc.
 * Key presses and releases are offered once to the focused window and its ancestors, up to the
 * top-level window, through PreTranslateMessage before Qt delivers them. File-wide state ties
 * windows together: the main window, the mouse-capture holder and the last key event offered.
 * DoModal runs a nested event loop that EndDialog or the window's destruction ends.
 */
#include "platform/ui/wnd.h"

#include "platform/ui/control_table.h"
#include "platform/ui/keyboard_cues.h"
#include "platform/ui/tab_order.h"
#include "platform/ui/virtual_keys.h"
#include "platform/ui/window_system.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimerEvent>
#include <QWindow>
#include <algorithm>

namespace {

// A message queued by PostMessage, delivered through the window's event queue.
class PostedMessageEvent : public QEvent {
public:
    PostedMessageEvent(UINT message, WPARAM wParam, LPARAM lParam)
        : QEvent(Type()), message(message), wParam(wParam), lParam(lParam) {}
    static QEvent::Type Type() {
        // The type is registered on the first call only; every later call returns the same value,
        // so event() can recognise posted messages by type.
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// The QPointer turns null when the main window is destroyed, so GetMainWnd then returns null
// instead of a dangling pointer.
QPointer<CWnd> g_mainWnd;
// The key event that the windows were last offered. Qt hands an ignored key event on to the
// parent, which must not offer it a second time; the address alone could be a new event's.
struct OfferedKey {
    const QEvent* event = nullptr;
    QEvent::Type type = QEvent::None;
    int key = 0;
    quint64 timestamp = 0;

    // Address, type, key and timestamp are recorded together; a press and its release share the
    // key but differ in type, so each is offered once.
    static OfferedKey Of(const QKeyEvent* e) { return {e, e->type(), e->key(), e->timestamp()}; }
    bool operator==(const OfferedKey&) const = default;
};
// Compared in event(): a parent handed the same ignored event matches this value and skips the
// walk.
OfferedKey g_offeredKey;
// The window that holds the mouse; it hears WM_CAPTURECHANGED when it loses it.
QPointer<CWnd> g_capture;

} // namespace

CWnd::CWnd(QWidget* parent, int id) : QWidget(parent), m_id(id) {}

// A visible top-level window first passes the activation on, then drops the file-wide references
// to itself and exits its own modal loop; DoModal sees the destruction through its QPointer and
// returns IDCANCEL.
CWnd::~CWnd() {
    if (isWindow() && isVisible())
        HandActivationBack();
    if (g_mainWnd == this)
        g_mainWnd = nullptr;
    if (g_capture == this)
        g_capture = nullptr;
    if (m_modalLoop)
        m_modalLoop->exit();
}

CWnd* CWnd::GetParentWnd() const {
    return dynamic_cast<CWnd*>(parentWidget());
}

CWnd* CWnd::GetDlgItem(int id) const {
    // Only direct children are searched, in child order, so a grandchild with the id is not found
    // and with duplicate ids the first child wins.
    for (QObject* child : children()) {
        auto* wnd = dynamic_cast<CWnd*>(child);
        if (wnd && wnd->m_id == id)
            return wnd;
    }
    return nullptr;
}

void CWnd::SetWindowText(const QString& text) {
    // The QString's address travels in lParam and DefWindowProc dereferences it during the call,
    // so this must stay a send, never a post: the string lives only for this call.
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(&text));
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return WindowProc(message, wParam, lParam);
}

void CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Qt owns the event once posted and deletes it after delivery; events still pending when the
    // window is destroyed go with it.
    QCoreApplication::postEvent(this, new PostedMessageEvent(message, wParam, lParam));
}

LRESULT CWnd::NotifyParent(int code) {
    CWnd* parent = GetParentWnd();
    if (!parent)
        return 0;
    // The id goes in the low word and the code in the high word, which WindowProc unpacks for the
    // map lookup; id 1001 with code 2 gives 2 * 65536 + 1001 = 132073.
    return parent->SendMessage(WM_COMMAND, MAKEWPARAM(m_id, code), reinterpret_cast<LPARAM>(this));
}

LRESULT CWnd::NotifyParentHeader(int code) {
    // The header lives on this stack frame, so the parent's handler may use it only during the
    // send.
    NMHDR header{this, m_id, code};
    return NotifyParentHeader(header);
}

LRESULT CWnd::NotifyParentHeader(NMHDR& header) {
    CWnd* parent = GetParentWnd();
    if (!parent)
        return 0;
    return parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(header.idFrom),
                               reinterpret_cast<LPARAM>(&header));
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_COMMAND is matched on id and code, and WM_NOTIFY on id and header code; a WM_NOTIFY with
    // a null lParam, like any other message, is matched on the message number alone. Without a map
    // or a matching entry, DefWindowProc answers.
    if (const MessageMap* map = GetMessageMap()) {
        const MessageMapEntry* entry = nullptr;
        if (message == WM_COMMAND)
            entry = map->FindCommand(LOWORD(wParam), HIWORD(wParam));
        else if (message == WM_NOTIFY && lParam)
            entry = map->FindNotify(static_cast<int>(wParam),
                                    reinterpret_cast<const NMHDR*>(lParam)->code);
        else
            entry = map->FindMessage(message);
        if (entry)
            return entry->handler(*this, wParam, lParam);
    }
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETTEXT:
        // Stores the text; a top-level window also shows it as its title.
        m_text = *reinterpret_cast<const QString*>(lParam);
        if (isWindow())
            setWindowTitle(m_text);
        update();
        return 1;
    case WM_TIMER:
        // Reached only when no map entry takes WM_TIMER, so OnTimer is the fallback.
        OnTimer(wParam);
        return 0;
    case WM_CLOSE:
        // A modal window ends with IDCANCEL so that DoModal returns; a modeless one is closed
        // through Qt.
        if (IsModal())
            EndDialog(IDCANCEL);
        else
            close();
        return 0;
    default:
        return 0;
    }
}

bool CWnd::event(QEvent* event) {
    // Posted messages are consumed here and never reach QWidget.
    if (event->type() == PostedMessageEvent::Type()) {
        auto* posted = static_cast<PostedMessageEvent*>(event);
        WindowProc(posted->message, posted->wParam, posted->lParam);
        return true;
    }
    // Hiding the capture holder releases the capture, so a hidden window never keeps the mouse.
    if (event->type() == QEvent::Hide && g_capture == this)
        ReleaseCapture();
    // Only hides the program asks for hand the activation back; spontaneous ones come from outside
    // the application.
    if (event->type() == QEvent::Hide && isWindow() && !event->spontaneous())
        HandActivationBack();
    // Deactivating a top-level window releases a capture held by any window inside it.
    if (event->type() == QEvent::WindowDeactivate && g_capture && window()->isAncestorOf(g_capture))
        ReleaseCapture();
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::KeyPress)
            ShowKeyboardCues(this);
        // Qt passes an ignored key event up to the parent widget, which lands here again; for
        // example, a control ignores Tab and its dialog gets the same event, matches g_offeredKey
        // and goes straight to QWidget::event.
        if (!(OfferedKey::Of(keyEvent) == g_offeredKey)) {
            g_offeredKey = OfferedKey::Of(keyEvent);
            if (WalkPreTranslateTree(keyEvent)) {
                // A taken key is accepted so that Qt neither delivers nor propagates it.
                event->accept();
                return true;
            }
        }
    }
    return QWidget::event(event);
}

bool CWnd::WalkPreTranslateTree(QKeyEvent* event) {
    const int key = VirtualKeyFromQt(event->key());
    // Keys without a virtual key are never offered.
    if (key == 0)
        return false;
    // A press becomes WM_KEYDOWN and a release WM_KEYUP; lParam holds only modifier bits, so Ctrl
    // alone gives kKeyControlHeld (bit 41).
    MSG msg{this, event->type() == QEvent::KeyPress ? WM_KEYDOWN : WM_KEYUP,
            static_cast<WPARAM>(key), static_cast<LPARAM>(KeyFlagsFromQt(event->modifiers()))};
    // Plain QWidgets in the chain are passed over without stopping the walk, which ends at the
    // top-level window so that keys never cross into an owner window.
    for (QWidget* widget = this; widget; widget = widget->parentWidget()) {
        if (auto* wnd = dynamic_cast<CWnd*>(widget); wnd && wnd->PreTranslateMessage(&msg))
            return true;
        if (widget->isWindow())
            break;
    }
    return false;
}

void CWnd::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Cues appear only when the focus came by Tab or Backtab.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        ShowKeyboardCues(this);
    // The predecessor is read and cleared before WindowProc so that it cannot leak into a later
    // focus change; it is null when the focus came from a non-CWnd.
    CWnd* previous = m_focusPredecessor.data();
    m_focusPredecessor = nullptr;
    WindowProc(WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
}

// Qt names the window that takes the focus before it tells this one that it lost it.
void CWnd::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // Qt has already set the new focus widget here; a null or non-CWnd successor gives a null
    // wParam.
    QWidget* next = QApplication::focusWidget();
    if (auto* wnd = dynamic_cast<CWnd*>(next))
        wnd->m_focusPredecessor = this;
    WindowProc(WM_KILLFOCUS, reinterpret_cast<WPARAM>(dynamic_cast<CWnd*>(next)), 0);
}

// Window managers differ in what they activate when a window goes: some nothing at all, and
// then the keys go nowhere until the user clicks. The owner (or the main window) is asked for
// the activation again, unless another window of ours has it by now.
void CWnd::HandActivationBack() {
    // The window under this one is the parent's top-level window, or the main window when there is
    // no visible parent.
    QWidget* under = parentWidget() ? parentWidget()->window() : nullptr;
    if (!under || !under->isVisible())
        under = g_mainWnd;
    // Nothing is done when there is no candidate, when it is this window, or when it is hidden or
    // minimized.
    if (!under || under == this || !under->isVisible() || under->isMinimized())
        return;
    QWidget* active = QApplication::activeWindow();
    // Another window that has become active meanwhile keeps the activation, unless it is this
    // window, the target, or one inside this window.
    if (active && active != this && active != under && !isAncestorOf(active))
        return;
    under->activateWindow();
}

void CWnd::SetTimer(UINT_PTR id, int milliseconds) {
    // Restarting an id kills its old Qt timer first, so each id has at most one running timer.
    KillTimer(id);
    m_timers[id] = startTimer(milliseconds);
}

void CWnd::KillTimer(UINT_PTR id) {
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return;
    killTimer(it->second);
    m_timers.erase(it);
}

void CWnd::timerEvent(QTimerEvent* event) {
    // Maps the Qt timer id back to ours: SetTimer(7, 500) stores 7 against Qt's id, and each tick
    // sends WM_TIMER with wParam 7. Unknown timers go to QWidget.
    for (const auto& [id, qtId] : m_timers) {
        if (qtId == event->timerId()) {
            // Sending lets a message-map entry take WM_TIMER before OnTimer does.
            SendMessage(WM_TIMER, id, 0);
            return;
        }
    }
    QWidget::timerEvent(event);
}

void CWnd::SetCapture() {
    CWnd* previous = g_capture;
    g_capture = this;
    grabMouse();
    // The old holder hears WM_CAPTURECHANGED only after this window holds the grab; capturing
    // again on the same window sends nothing.
    if (previous && previous != this)
        previous->SendMessage(WM_CAPTURECHANGED, 0, 0);
}

void CWnd::ReleaseCapture() {
    QPointer<CWnd> previous = g_capture;
    // Cleared before notifying, so a handler that calls ReleaseCapture again finds nobody to
    // notify; the grab is released whoever holds it.
    g_capture = nullptr;
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    if (previous)
        previous->SendMessage(WM_CAPTURECHANGED, 0, 0);
}

CWnd* CWnd::GetCapture() {
    // Asks Qt, so a grab made outside SetCapture counts too; a non-CWnd grabber gives null.
    return dynamic_cast<CWnd*>(QWidget::mouseGrabber());
}

void CWnd::SetFocus() {
    setFocus(Qt::OtherFocusReason);
}

CWnd* CWnd::GetFocus() {
    return dynamic_cast<CWnd*>(QApplication::focusWidget());
}

int CWnd::DoModal() {
    // Reset so that a window can run modally more than once; IDCANCEL is the result unless
    // EndDialog names another.
    m_endRequested = false;
    m_modalResult = IDCANCEL;
    OnInitDialog();
    // OnInitDialog may already have called EndDialog, and then the window is never shown.
    if (m_endRequested)
        return m_modalResult;
    setWindowModality(Qt::ApplicationModal);
    show();
    activateWindow();
    QEventLoop loop;
    m_modalLoop = &loop;
    QPointer<CWnd> self(this);
    // EndDialog may have run during show() or activateWindow(), and exec would then wait with
    // nothing left to end it.
    if (!m_endRequested)
        loop.exec(QEventLoop::DialogExec);
    // The window was destroyed inside the loop, so none of its members may be touched.
    if (!self)
        return IDCANCEL;
    m_modalLoop = nullptr;
    hide();
    return m_modalResult;
}

void CWnd::EndDialog(int result) {
    m_modalResult = result;
    // Without a running loop, as inside OnInitDialog, only the flag and result are kept for
    // DoModal to check.
    m_endRequested = true;
    if (m_modalLoop)
        m_modalLoop->exit();
}

void CWnd::SetDragMode(DragMode mode, int captionBandHeight) {
    m_dragMode = mode;
    m_captionBand = captionBandHeight;
}

bool CWnd::InDragArea(QPoint point) const {
    // Points are widget-local: with a caption band of 24, a press at y = 10 drags and one at y =
    // 30 does not.
    switch (m_dragMode) {
    case DragMode::Anywhere:
        return true;
    case DragMode::CaptionBand:
        return point.y() < m_captionBand;
    case DragMode::None:
        break;
    }
    return false;
}

void CWnd::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && isWindow() &&
        InDragArea(event->position().toPoint())) {
        // The window system moves the window itself where it can; elsewhere we follow the mouse.
        m_manualDrag = !(windowHandle() && windowHandle()->startSystemMove());
        // The offset keeps the grabbed point under the cursor: a window at (100,100) pressed at
        // global (130,110) stores (30,10).
        m_dragOffset = event->globalPosition().toPoint() - pos();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void CWnd::mouseMoveEvent(QMouseEvent* event) {
    // Only manual drags are followed here; a system move leaves m_manualDrag false.
    if (m_manualDrag && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - m_dragOffset);
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void CWnd::mouseReleaseEvent(QMouseEvent* event) {
    if (m_manualDrag && event->button() == Qt::LeftButton) {
        m_manualDrag = false;
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void CWnd::SetWindowRgn(const QRegion& region) {
    // An empty region clears the mask instead of being set as one.
    if (region.isEmpty())
        clearMask();
    else
        setMask(region);
}

bool CWnd::SetLayeredAlpha(int alpha) {
    if (!LayeredWindowsSupported())
        return false;
    // Clamped to 0..255 and scaled to Qt's 0.0..1.0, so 128 gives about 0.502 and 300 gives 1.0.
    setWindowOpacity(std::clamp(alpha, 0, 255) / 255.0);
    return true;
}

void CWnd::SetMainWnd(CWnd* wnd) {
    g_mainWnd = wnd;
}

CWnd* CWnd::GetMainWnd() {
    return g_mainWnd;
}

void ControlTable::Create(CWnd* parent, const std::vector<ControlEntry>& controls) {
    // Controls are made in table order; each gets its id, style and text before PreSubclassWindow,
    // and its visibility last. The tab order is set once all of them exist.
    for (const ControlEntry& entry : controls) {
        CWnd* control = entry.create(parent);
        control->m_id = entry.id;
        control->m_style = entry.style;
        control->m_text = entry.text;
        control->setGeometry(entry.rect);
        control->PreSubclassWindow();
        control->setVisible(entry.visible);
    }
    OrderTabsByLayout(parent);
}
