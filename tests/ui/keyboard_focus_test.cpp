// The keyboard on a window of controls: Tab goes through the controls as they stand on the
// window, focus marks show once the keyboard is used, and labels name the controls beside
// them.
#include "platform/ui/control_labels.h"
#include "platform/ui/control_table.h"
#include "platform/ui/keyboard_cues.h"
#include "platform/ui/wnd.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {

class Focusable : public CWnd {
public:
    explicit Focusable(QWidget* parent) : CWnd(parent) { setFocusPolicy(Qt::StrongFocus); }
};

class Label : public CWnd {
public:
    explicit Label(QWidget* parent) : CWnd(parent) {}
};

// A framed box whose edit inside takes the focus.
class EditBox : public CWnd {
public:
    explicit EditBox(QWidget* parent) : CWnd(parent), editor(new QLineEdit(this)) {}
    QLineEdit* editor;
};

// A framed box that hands its focus to the edit inside it.
class ProxiedEditBox : public CWnd {
public:
    explicit ProxiedEditBox(QWidget* parent) : CWnd(parent), editor(new QLineEdit(this)) {
        setFocusProxy(editor);
    }
    QLineEdit* editor;
};

// Two columns of settings, a list below and a bottom row, listed out of order as a window's
// table may list them.
std::vector<ControlEntry> ScrambledWindow() {
    return {
        Control<Focusable>(9, {}, QRect(300, 400, 50, 50)), // bottom row, right
        Control<Focusable>(8, {}, QRect(10, 402, 50, 46)),  // bottom row, left
        Control<Focusable>(3, {}, QRect(200, 40, 90, 18)),  // first row, right
        Control<Label>(20, "Frame Rate:", QRect(130, 40, 65, 18)),
        Control<Focusable>(2, {}, QRect(60, 40, 60, 18)), // first row, left
        Control<Label>(21, "Size:", QRect(10, 40, 45, 18)),
        Control<EditBox>(4, {}, QRect(60, 72, 60, 18)),       // second row
        Control<Label>(22, "Titles", QRect(10, 100, 60, 14)), // above the list
        Control<Focusable>(7, {}, QRect(10, 116, 340, 200)),  // the list
        Control<Focusable>(1, {}, QRect(330, 4, 18, 18)),     // close, top right
    };
}

// Where Tab goes from `widget`: the focus chain holds the labels too.
QWidget* NextTabStop(QWidget* widget) {
    QWidget* next = widget->nextInFocusChain();
    while (next != widget && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    return next;
}

TEST(KeyboardFocus, TabFollowsTheLayoutRowByRowFromTheLeft) {
    CWnd window;
    ControlTable::Create(&window, ScrambledWindow());
    std::vector<QWidget*> expected = {
        window.GetDlgItem(1), window.GetDlgItem(2),
        window.GetDlgItem(3), static_cast<EditBox*>(window.GetDlgItem(4))->editor,
        window.GetDlgItem(7), window.GetDlgItem(8),
        window.GetDlgItem(9)};
    for (size_t i = 1; i < expected.size(); ++i)
        EXPECT_EQ(NextTabStop(expected[i - 1]), expected[i]) << "after stop " << i - 1;
}

// Tab goes into such a box and out of it again, round the whole window.
TEST(KeyboardFocus, TabPassesThroughABoxThatHandsItsFocusOn) {
    CWnd window;
    // The box comes last in the table: the chain has to move it before the control below it.
    ControlTable::Create(&window, {Control<Focusable>(1, {}, QRect(10, 10, 50, 18)),
                                   Control<Focusable>(3, {}, QRect(10, 70, 50, 18)),
                                   Control<ProxiedEditBox>(2, {}, QRect(10, 40, 80, 18))});
    window.show();
    QApplication::setActiveWindow(&window);
    QWidget* const editor = static_cast<ProxiedEditBox*>(window.GetDlgItem(2))->editor;
    const std::vector<QWidget*> round = {window.GetDlgItem(1), editor, window.GetDlgItem(3),
                                         window.GetDlgItem(1)};
    round.front()->setFocus(Qt::TabFocusReason);
    for (size_t i = 1; i < round.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), round[i]) << "after Tab " << i;
    }
}

TEST(KeyboardFocus, FocusMarksShowOnceTheWindowIsUsedFromTheKeyboard) {
    CWnd window;
    ControlTable::Create(&window, ScrambledWindow());
    window.show();
    QApplication::setActiveWindow(&window);
    CWnd* first = window.GetDlgItem(2);
    first->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(first->hasFocus());
    EXPECT_FALSE(ShowsFocusCue(first));
    QTest::keyClick(first, Qt::Key_Tab);
    CWnd* second = window.GetDlgItem(3);
    EXPECT_TRUE(second->hasFocus());
    EXPECT_TRUE(ShowsFocusCue(second));
    EXPECT_FALSE(ShowsFocusCue(first));
}

TEST(KeyboardFocus, ALabelNamesTheControlBesideItOrJustAboveIt) {
    CWnd window;
    ControlTable::Create(&window, ScrambledWindow());
    EXPECT_EQ(LabelTextFor(window.GetDlgItem(2)), "Size:");
    EXPECT_EQ(LabelTextFor(window.GetDlgItem(3)), "Frame Rate:");
    EXPECT_EQ(LabelTextFor(window.GetDlgItem(7)), "Titles");
    // Nothing beside the edit box on its row, nor starting above it.
    EXPECT_EQ(LabelTextFor(window.GetDlgItem(4)), "");
    EXPECT_EQ(LabelTextFor(window.GetDlgItem(8)), "");
}

} // namespace
