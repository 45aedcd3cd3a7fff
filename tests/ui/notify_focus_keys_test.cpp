/*
 * Tests the message layer over Qt widgets: WM_NOTIFY routed through a message map,
 * PreTranslateMessage seeing keys before the controls do, focus and capture messages naming the
 * other window, CImageList cutting a strip, and virtual-key mapping. Control records each message
 * it gets through WindowProc and each key through keyPressEvent. NotifiedDialog records what
 * PreTranslateMessage is offered and the clicks its map routes to it.
 */
#include "platform/ui/dialog.h"
#include "platform/ui/image_list.h"
#include "platform/ui/virtual_keys.h"
#include "platform/ui/wnd.h"

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

namespace {

// A focusable control that keeps every message it is sent.
class Control : public CWnd {
public:
    Control(QWidget* parent, int id) : CWnd(parent, id) {
        // StrongFocus lets SetFocus and key clicks land on the control.
        setFocusPolicy(Qt::StrongFocus);
        resize(20, 20);
    }
    std::vector<std::tuple<UINT, WPARAM>> received;
    std::vector<int> keys; // keys that reached the control itself

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Recorded before the base class handles it, so every message is logged.
        received.emplace_back(message, wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    void keyPressEvent(QKeyEvent* event) override {
        // Shift presses are left out, so a Down sent with Shift held shows only as Down.
        if (event->key() != Qt::Key_Shift)
            keys.push_back(event->key());
        // An ignored F1 goes on to the parent, which the last part of the Keys test relies on.
        if (event->key() == Qt::Key_F1)
            event->ignore();
    }
};

// A dialog that handles clicks of control 5 through WM_NOTIFY and eats Escape aimed at
// control 6 before the control sees it.
class NotifiedDialog : public CDialog {
public:
    std::vector<std::pair<int, CWnd*>> clicks; // (id, sender)
    std::vector<MSG> seenKeys;

    bool PreTranslateMessage(MSG* msg) override {
        seenKeys.push_back(*msg);
        // True eats the key: Escape aimed at control 6 never reaches it. Everything else passes
        // on.
        return msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE &&
               msg->hwnd->GetDlgCtrlID() == 6;
    }

protected:
    const MessageMap* GetMessageMap() const override {
        // Routes only NM_CLICK from control 5.
        static const MessageMap map(nullptr,
                                    {OnNotifyMessage(5, NM_CLICK, &NotifiedDialog::OnClick5)});
        return &map;
    }
    void OnClick5(NMHDR* header, LRESULT* result) {
        clicks.emplace_back(header->idFrom, header->hwndFrom);
        *result = 42;
    }
};

TEST(Notify, NegativeCodesReachTheParentWithTheSenderAndTheAnswerComesBack) {
    NotifiedDialog dialog;
    Control five(&dialog, 5), six(&dialog, 6);
    EXPECT_EQ(five.NotifyParentHeader(NM_CLICK), 42);
    EXPECT_EQ(five.NotifyParentHeader(NM_DBLCLK), 0); // no handler for this code
    EXPECT_EQ(six.NotifyParentHeader(NM_CLICK), 0);   // nor for this sender
    EXPECT_EQ(dialog.clicks, (std::vector<std::pair<int, CWnd*>>{{5, &five}}));
}

TEST(Keys, TheDialogSeesKeysAimedAtItsControlsFirst) {
    NotifiedDialog dialog;
    Control five(&dialog, 5), six(&dialog, 6);
    QTest::keyClick(&six, Qt::Key_Escape);
    QTest::keyClick(&six, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&five, Qt::Key_Escape);
    EXPECT_EQ(six.keys, (std::vector<int>{Qt::Key_Down}));
    EXPECT_EQ(five.keys, (std::vector<int>{Qt::Key_Escape}));
    // Escape to six, Down to six and Escape to five give at least three offers; the first one is
    // six's Escape.
    ASSERT_GE(dialog.seenKeys.size(), 3u);
    EXPECT_EQ(dialog.seenKeys[0].hwnd, &six);
    EXPECT_EQ(dialog.seenKeys[0].wParam, static_cast<WPARAM>(VK_ESCAPE));
    bool sawShiftDown = false;
    for (const MSG& msg : dialog.seenKeys)
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_DOWN)
            sawShiftDown = (msg.lParam & kKeyShiftHeld) != 0;
    EXPECT_TRUE(sawShiftDown);

    dialog.seenKeys.clear();
    QTest::keyClick(&five, Qt::Key_F1); // ignored by five, handed on to the dialog
    EXPECT_EQ(five.keys.back(), Qt::Key_F1);
    // Press and release are each offered once.
    EXPECT_EQ(dialog.seenKeys.size(), 2u) << "offered once for the press and once for the release";
}

TEST(Focus, TheFocusMessagesNameTheOtherWindow) {
    CDialog dialog;
    dialog.resize(100, 100);
    Control a(&dialog, 1), b(&dialog, 2);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    a.SetFocus();
    a.received.clear();
    b.SetFocus();
    const auto wasSent = [](const Control& c, UINT message, const CWnd* other) {
        // Only the first message of that kind is checked; its wParam carries the other window.
        for (const auto& [m, w] : c.received)
            if (m == message)
                return reinterpret_cast<const CWnd*>(w) == other;
        return false;
    };
    EXPECT_TRUE(wasSent(a, WM_KILLFOCUS, &b));
    EXPECT_TRUE(wasSent(b, WM_SETFOCUS, &a));
}

TEST(Capture, TheWindowThatLosesTheMouseIsTold) {
    CWnd top;
    top.resize(100, 100);
    Control a(&top, 1), b(&top, 2);
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    const auto lost = [](const Control& c) {
        return std::count_if(c.received.begin(), c.received.end(),
                             [](const auto& r) { return std::get<0>(r) == WM_CAPTURECHANGED; });
    };
    a.SetCapture();
    b.SetCapture();
    // When b takes the capture from a, a is told exactly once. Releasing then tells b.
    EXPECT_EQ(lost(a), 1);
    CWnd::ReleaseCapture();
    EXPECT_EQ(lost(b), 1);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST(ImageList, CutsAWidePictureIntoImagesAndMasksItsColour) {
    QImage strip(48, 16, QImage::Format_RGB32);
    strip.fill(QColor(0, 255, 0));
    // With 16-pixel images, x 20 falls in image 1 at x 4.
    strip.setPixel(20, 5, qRgb(200, 10, 10));
    CImageList list(16, 16);
    // 48/16 gives three images at indices 0 to 2; Add returns the first index. The next Add
    // returns 3, making four images.
    EXPECT_EQ(list.Add(strip, QColor(0, 255, 0)), 0);
    EXPECT_EQ(list.Add(strip.copy(0, 0, 16, 16)), 3);
    ASSERT_EQ(list.GetImageCount(), 4);
    const QImage second = list.Image(1).toImage();
    // The masked green becomes fully transparent.
    EXPECT_EQ(qAlpha(second.pixel(0, 0)), 0);
    EXPECT_EQ(second.pixel(4, 5), qRgb(200, 10, 10));
    EXPECT_EQ(qAlpha(list.Image(3).toImage().pixel(0, 0)), 255); // added without a mask

    QImage target(16, 16, QImage::Format_ARGB32);
    QPainter painter(&target);
    EXPECT_TRUE(list.Draw(painter, 1, QPoint()));
    // Index 4 is one past the last image, and -1 is below the first.
    EXPECT_FALSE(list.Draw(painter, 4, QPoint()));
    EXPECT_FALSE(list.Draw(painter, -1, QPoint()));
    // A default-built list has no image size, so Add refuses and returns -1.
    EXPECT_EQ(CImageList().Add(strip), -1); // not created
}

TEST(VirtualKeys, QtKeysMapBothWays) {
    const std::pair<int, int> keys[] = {{Qt::Key_Return, VK_RETURN},
                                        {Qt::Key_Escape, VK_ESCAPE},
                                        {Qt::Key_Left, VK_LEFT},
                                        {Qt::Key_PageDown, VK_NEXT},
                                        {Qt::Key_A, 'A'},
                                        {Qt::Key_7, '7'}};
    for (const auto& [qt, vk] : keys) {
        EXPECT_EQ(VirtualKeyFromQt(qt), vk);
        EXPECT_EQ(QtKeyFromVirtualKey(vk), qt);
    }
    // A key with no virtual key maps to 0.
    EXPECT_EQ(VirtualKeyFromQt(Qt::Key_MediaPlay), 0);
}

} // namespace
