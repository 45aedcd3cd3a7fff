/*
 * Exercises a Win32-style message layer over Qt widgets: message tables chained from a derived
 * class to its base, sent versus posted messages, registered message numbers, control
 * notifications routed to a parent by id and code, numbered timers, controls built from a table,
 * modal dialogs, mouse capture and dragging, and window shape and opacity. The recording windows
 * append a string to calls for each handler that runs, and the tests compare that record with the
 * expected order. Posted messages only reach a handler once PumpMessages runs, while timers and
 * modal loops need the Qt event loop, which QTest::qWait and DoModal turn.
 */
#include "platform/ui/control_table.h"
#include "platform/ui/dialog.h"
#include "platform/ui/window_system.h"
#include "platform/ui/wnd.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Two private numbers: one handled only by the derived table and one only by the base table, to
// show that lookup falls through the chain.
constexpr UINT WM_PING = WM_USER + 1;
constexpr UINT WM_BASE_ONLY = WM_USER + 2;

class BaseWnd : public CWnd {
public:
    std::vector<std::string> calls;

protected:
    // A null parent ends the chain. The static table is built on the first call and shared by
    // every BaseWnd.
    const MessageMap* GetMessageMap() const override {
        static const MessageMap map(nullptr, {OnMessage(WM_BASE_ONLY, &BaseWnd::OnBaseOnly)});
        return &map;
    }
    LRESULT OnBaseOnly(WPARAM, LPARAM) {
        calls.push_back("base");
        // A non-zero result lets the fallback test tell this handler apart from the 0 returned for
        // unhandled messages.
        return 7;
    }
};

class RecordingWnd : public BaseWnd {
public:
    std::vector<UINT_PTR> timers;
    int lastCommandSender = 0;

protected:
    // A message not found here is looked up in BaseWnd's table. The registered entry is keyed by a
    // name, and the registered-message test fetches the same number by that name.
    const MessageMap* GetMessageMap() const override {
        static const MessageMap map(
            BaseWnd::GetMessageMap(),
            {
                OnMessage(WM_PING, &RecordingWnd::OnPing),
                OnRegisteredMessage("RANGE_CHANGED{test}", &RecordingWnd::OnRange),
                OnCommand(10, &RecordingWnd::OnButton10),
                OnNotify(10, CBN_SELCHANGE, &RecordingWnd::OnSelChange10),
            });
        return &map;
    }
    // Timer ticks arrive through this override rather than the table; each id is recorded so the
    // timer test can tell the two timers apart.
    void OnTimer(UINT_PTR id) override { timers.push_back(id); }

private:
    LRESULT OnPing(WPARAM w, LPARAM l) {
        calls.push_back("ping " + std::to_string(w) + " " + std::to_string(l));
        // The sum gives the send test a result to check: 2 + 3 gives 5.
        return static_cast<LRESULT>(w + l);
    }
    LRESULT OnRange(WPARAM w, LPARAM) {
        calls.push_back("range " + std::to_string(w));
        return 0;
    }
    void OnButton10() { calls.push_back("clicked 10"); }
    void OnSelChange10() { calls.push_back("selchange 10"); }
};

// SendMessage runs the handler before it returns, so only one call is recorded after PostMessage.
// The posted message runs when PumpMessages drains the queue, after the sent one.
TEST(Messages, SendCallsTheHandlerAtOncePostWaitsForThePump) {
    RecordingWnd wnd;
    EXPECT_EQ(wnd.SendMessage(WM_PING, 2, 3), 5);
    wnd.PostMessage(WM_PING, 4, 5);
    EXPECT_EQ(wnd.calls.size(), 1u);
    PumpMessages();
    EXPECT_EQ(wnd.calls, (std::vector<std::string>{"ping 2 3", "ping 4 5"}));
}

TEST(Messages, DerivedTablesFallBackToTheBaseAndUnknownMessagesReturnZero) {
    RecordingWnd wnd;
    EXPECT_EQ(wnd.SendMessage(WM_BASE_ONLY), 7);
    // WM_USER + 99 is in neither table, so SendMessage returns 0.
    EXPECT_EQ(wnd.SendMessage(WM_USER + 99), 0);
}

// One name always yields one number, a different name yields another, and every number is at or
// above 0xC000. RecordingWnd's table names the same string, so sending that number reaches OnRange
// with w = 1.
TEST(Messages, RegisteredMessagesKeepOneNumberPerName) {
    const UINT a = RegisterWindowMessage("RANGE_CHANGED{test}");
    EXPECT_GE(a, 0xC000u);
    EXPECT_EQ(RegisterWindowMessage("RANGE_CHANGED{test}"), a);
    EXPECT_NE(RegisterWindowMessage("another"), a);
    RecordingWnd wnd;
    wnd.SendMessage(a, 1);
    EXPECT_EQ(wnd.calls, (std::vector<std::string>{"range 1"}));
}

// A child made with its parent and an id forwards notifications to that parent. The parent matches
// on both id and code, giving exactly one record for each of id 10's two codes and none for id 11,
// which has no entry. GetDlgItem finds a child by id and returns null for an unused id.
TEST(Messages, ControlNotificationsReachTheParentByIdAndCode) {
    RecordingWnd parent;
    CWnd child(&parent, 10);
    CWnd other(&parent, 11);
    child.NotifyParent(BN_CLICKED);
    child.NotifyParent(CBN_SELCHANGE);
    other.NotifyParent(BN_CLICKED);
    EXPECT_EQ(parent.calls, (std::vector<std::string>{"clicked 10", "selchange 10"}));
    EXPECT_EQ(parent.GetDlgItem(11), &other);
    EXPECT_EQ(parent.GetDlgItem(12), nullptr);
}

// Two 5 ms timers run for 40 ms and must tick at least four times between them, each id at least
// once. After both are killed, another 20 ms must add no tick, and HasTimer reports the id gone.
TEST(Timers, NumberedTimersTickUntilKilled) {
    RecordingWnd wnd;
    wnd.SetTimer(100, 5);
    wnd.SetTimer(7, 5);
    QTest::qWait(40);
    wnd.KillTimer(100);
    wnd.KillTimer(7);
    const auto ticks = wnd.timers.size();
    EXPECT_GE(ticks, 4u);
    EXPECT_NE(std::find(wnd.timers.begin(), wnd.timers.end(), 100), wnd.timers.end());
    EXPECT_NE(std::find(wnd.timers.begin(), wnd.timers.end(), 7), wnd.timers.end());
    QTest::qWait(20);
    EXPECT_EQ(wnd.timers.size(), ticks);
    EXPECT_FALSE(wnd.HasTimer(100));
}

TEST(ControlTable, CreatesEachControlWithItsIdTextRectangleAndStyle) {
    CWnd parent;
    // Each entry gives id, text, rectangle and style. The fifth argument false creates control
    // 1015 hidden.
    ControlTable::Create(&parent,
                         {
                             Control<CWnd>(1003, "Open", QRect(95, 535, 50, 60), 0x1),
                             Control<CWnd>(1015, "Pause", QRect(355, 313, 21, 21), 0, false),
                         });
    CWnd* open = parent.GetDlgItem(1003);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->GetWindowText(), "Open");
    EXPECT_EQ(open->geometry(), QRect(95, 535, 50, 60));
    EXPECT_EQ(open->GetStyle(), 0x1u);
    EXPECT_TRUE(parent.GetDlgItem(1015)->isHidden());
}

class ModalDialog : public CDialog {
public:
    bool endAtOnce = false;

protected:
    // Ending from OnInitDialog, before the modal loop has turned, must still make DoModal return
    // 42.
    void OnInitDialog() override {
        if (endAtOnce)
            EndDialog(42);
    }
};

TEST(Modal, RunsItsOwnLoopUntilEndDialog) {
    ModalDialog dialog;
    // A zero-delay timer fires only once DoModal's own loop runs, so inside it the dialog is modal
    // and is the active modal widget. Ending it there makes DoModal return 5 and leaves the dialog
    // hidden.
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(dialog.IsModal());
        EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
        dialog.EndDialog(5);
    });
    EXPECT_EQ(dialog.DoModal(), 5);
    EXPECT_FALSE(dialog.isVisible());

    ModalDialog quick;
    quick.endAtOnce = true;
    EXPECT_EQ(quick.DoModal(), 42);
}

TEST(Modal, EnterAndEscapeAreOkAndCancelAndClosingIsCancel) {
    struct Case {
        std::function<void(CDialog&)> act;
        int result;
    };
    // Each action runs inside the modal loop: Return gives IDOK, while Escape, WM_CLOSE and a Qt
    // close all give IDCANCEL.
    const Case cases[] = {
        {[](CDialog& d) { QTest::keyClick(&d, Qt::Key_Return); }, IDOK},
        {[](CDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, IDCANCEL},
        {[](CDialog& d) { d.SendMessage(WM_CLOSE); }, IDCANCEL},
        {[](CDialog& d) { d.close(); }, IDCANCEL},
    };
    for (const Case& c : cases) {
        ModalDialog dialog;
        QTimer::singleShot(0, [&] { c.act(dialog); });
        EXPECT_EQ(dialog.DoModal(), c.result);
    }
}

TEST(Mouse, CaptureFollowsSetAndRelease) {
    CWnd wnd;
    wnd.resize(50, 50);
    wnd.show();
    wnd.SetCapture();
    // GetCapture is static: it returns the window that called SetCapture, and null after
    // ReleaseCapture.
    EXPECT_EQ(CWnd::GetCapture(), &wnd);
    CWnd::ReleaseCapture();
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST(Mouse, AWindowIsDraggedOnlyFromItsDragArea) {
    CWnd wnd;
    wnd.setGeometry(100, 100, 200, 150);
    // The drag area is a band 30 pixels high. The press at (10, 80) lies outside it and leaves the
    // window in place; the press at (10, 10) lies inside it and moves the window by the mouse's
    // travel, (40, 30) − (10, 10) = (30, 20).
    wnd.SetDragMode(DragMode::CaptionBand, 30);
    wnd.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wnd));
    const QPoint start = wnd.pos();

    QTest::mousePress(&wnd, Qt::LeftButton, {}, QPoint(10, 80));
    QTest::mouseMove(&wnd, QPoint(40, 100));
    QTest::mouseRelease(&wnd, Qt::LeftButton, {}, QPoint(40, 100));
    EXPECT_EQ(wnd.pos(), start);

    QTest::mousePress(&wnd, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(&wnd, QPoint(40, 30));
    QTest::mouseRelease(&wnd, Qt::LeftButton, {}, QPoint(40, 30));
    EXPECT_EQ(wnd.pos(), start + QPoint(30, 20));
}

TEST(Window, ShapeAndOpacity) {
    CWnd wnd;
    wnd.resize(40, 40);
    // A region becomes the widget mask, and an empty region clears it.
    wnd.SetWindowRgn(QRegion(0, 0, 10, 10));
    EXPECT_EQ(wnd.mask(), QRegion(0, 0, 10, 10));
    wnd.SetWindowRgn(QRegion());
    EXPECT_TRUE(wnd.mask().isEmpty());

    // With layered windows reported unsupported, SetLayeredAlpha fails. With support, alpha 51 of
    // 255 gives an opacity of 0.2.
    SetLayeredWindowsSupported(false);
    EXPECT_FALSE(wnd.SetLayeredAlpha(100));
    SetLayeredWindowsSupported(true);
    EXPECT_TRUE(wnd.SetLayeredAlpha(51));
    EXPECT_NEAR(wnd.windowOpacity(), 0.2, 0.01);
}

} // namespace
