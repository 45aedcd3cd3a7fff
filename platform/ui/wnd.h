#pragma once

#include "platform/ui/message.h"
#include "platform/ui/message_map.h"

#include <QPoint>
#include <QPointer>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <map>

class QEventLoop;

// A key message on its way to the control that has the focus, as the windows from that control
// up to its top-level window see it first (PreTranslateMessage).
struct MSG {
    CWnd* hwnd = nullptr; // the control the key is aimed at
    UINT message = 0;     // WM_KEYDOWN or WM_KEYUP
    WPARAM wParam = 0;    // virtual key
    LPARAM lParam = 0;    // kKeyShiftHeld, kKeyControlHeld
};

// How a window follows the mouse when its own surface (not a child control) is dragged.
enum class DragMode { None, CaptionBand, Anywhere };

// A window or control of the skinned programs: a QWidget with a control id, a style word, a
// window text, a handler table reached by SendMessage and PostMessage, numbered timers and a
// modal loop of its own.
class CWnd : public QWidget {
public:
    explicit CWnd(QWidget* parent = nullptr, int id = 0);
    ~CWnd() override;

    int GetDlgCtrlID() const { return m_id; }
    void SetDlgCtrlID(int id) { m_id = id; }
    unsigned GetStyle() const { return m_style; }
    void SetStyle(unsigned style) { m_style = style; }
    void ModifyStyle(unsigned remove, unsigned add) { m_style = (m_style & ~remove) | add; }

    CWnd* GetParentWnd() const;
    CWnd* GetDlgItem(int id) const;
    template <class T> T* Item(int id) const { return dynamic_cast<T*>(GetDlgItem(id)); }

    QString GetWindowText() const { return m_text; }
    // Sends WM_SETTEXT, so controls that keep their own text buffer see the change.
    void SetWindowText(const QString& text);

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Sends WM_COMMAND (this control's id, code) to the parent window.
    LRESULT NotifyParent(int code);
    // Sends WM_NOTIFY (this control's id, a header naming this control and the code) to the
    // parent window; returns what the parent's handler answered.
    LRESULT NotifyParentHeader(int code);
    LRESULT NotifyParentHeader(NMHDR& header);

    void SetTimer(UINT_PTR id, int milliseconds);
    void KillTimer(UINT_PTR id);
    bool HasTimer(UINT_PTR id) const { return m_timers.count(id) != 0; }

    void SetCapture();
    static void ReleaseCapture();
    static CWnd* GetCapture();
    void SetFocus();
    static CWnd* GetFocus();

    // Runs the window modally in a nested event loop until EndDialog; returns its result.
    int DoModal();
    void EndDialog(int result);
    bool IsModal() const { return m_modalLoop != nullptr; }

    void SetDragMode(DragMode mode, int captionBandHeight = 0);
    // Shapes a top-level window; an empty region removes the shape.
    void SetWindowRgn(const QRegion& region);
    // Sets the window's opacity (0 to 255) where the window system can; false otherwise.
    bool SetLayeredAlpha(int alpha);

    static void SetMainWnd(CWnd* wnd);
    static CWnd* GetMainWnd();

    // Sees every key aimed at this window or any control inside it before the control does;
    // true when the key was handled here and the control must not get it.
    virtual bool PreTranslateMessage(MSG* /*msg*/) { return false; }

protected:
    // Called by DoModal once before the window is shown.
    virtual void OnInitDialog() {}
    // Called when the control has been placed from a control table, with id, text and style set.
    virtual void PreSubclassWindow() {}
    virtual void OnTimer(UINT_PTR /*id*/) {}

    virtual const MessageMap* GetMessageMap() const { return nullptr; }
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    bool event(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Both reach WindowProc as WM_SETFOCUS and WM_KILLFOCUS naming the other window.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    friend class ControlTable;

private:
    bool InDragArea(QPoint point) const;
    // A top-level window that goes away gives the activation to the window under it.
    void HandActivationBack();
    // Offers a key event to this window and its ancestors; true when one of them took it.
    bool WalkPreTranslateTree(QKeyEvent* event);

    int m_id;
    unsigned m_style = 0;
    QString m_text;
    std::map<UINT_PTR, int> m_timers; // our id -> Qt timer id
    QEventLoop* m_modalLoop = nullptr;
    int m_modalResult = IDCANCEL;
    bool m_endRequested = false;
    DragMode m_dragMode = DragMode::None;
    int m_captionBand = 0;
    bool m_manualDrag = false;
    QPoint m_dragOffset;
    QPointer<CWnd> m_focusPredecessor; // set by the window that lost the focus to this one
};
