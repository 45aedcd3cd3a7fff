/*
 * Tests the skinned combo box in two layers: the pure pieces that size its drop-down list, place
 * it on screen and map its scroll bar, each checked with plain numbers, and the widgets themselves
 * inside a dialog. The dialog records every WM_COMMAND so tests can see CBN_SELCHANGE notices, and
 * counts OnCancel calls instead of closing. Widget tests drive the box with keys and synthetic
 * mouse events, then read the drop-down's hot entry, geometry, fade alpha and scroll position.
 */
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog.h"
#include "platform/ui/resources.h"
#include "platform/ui/window_system.h"
#include "skin/drop_down_layout.h"
#include "skin/drop_down_scroll_bar.h"
#include "skin/drop_down_scroll_model.h"
#include "skin/skin_combo_box.h"
#include "skin/skin_combo_drop_down.h"
#include "skin/skin_table.h"
#include "tests/skin/skin_test_support.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(DropDownLayout, HeightWidthAndScrollBarFollowTheEntries) {
    // Entries are 18 px apart for 14-px text and the list adds 5 px of frame: nine entries give 9
    // * 18 + 5 = 167, within the 185 available.
    const int text = 14, h0 = DropDownLayout::AvailableHeightFor(10, text); // 185
    // Width is at least the given 120; a 200-px entry gives 213, and a scroll bar adds 10 more for
    // 223. An empty list and one with no room are 24 high with no visible entries, and no room
    // still asks for a bar.
    const struct {
        const char* name;
        std::vector<int> widths;
        int available;
        int width, height, visible;
        bool bar;
    } cases[] = {
        {"nine fit", std::vector<int>(9, 50), h0, 120, 9 * 18 + 5, 9, false},
        {"ten scroll", std::vector<int>(10, 50), h0, 120, 9 * 18 + 5, 9, true},
        {"no entries", {}, h0, 120, 24, 0, false},
        {"wider entries", {50, 200}, h0, 213, 2 * 18 + 5, 2, false},
        {"wider with a bar", std::vector<int>(20, 200), h0, 223, 9 * 18 + 5, 9, true},
        {"no room at all", {50, 60}, 10, 120, 24, 0, true},
    };
    for (const auto& c : cases) {
        const DropDownLayout layout = DropDownLayout::Compute(text, c.widths, c.available, 120);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(layout.width, c.width);
        EXPECT_EQ(layout.height, c.height);
        EXPECT_EQ(layout.visibleCount, c.visible);
        EXPECT_EQ(layout.needsScrollBar, c.bar);
        // Entries stop 5 px short of the right edge, or 15 px when the 10-px bar is present.
        for (const auto& entry : layout.entries)
            EXPECT_EQ(entry.right, c.width - (c.bar ? 15 : 5));
    }
    const auto layout = DropDownLayout::Compute(text, {1, 2}, h0, 120);
    // Entry 1 spans 21 to 38: 3 px of frame plus one 18-px step, then the 14-px text and 3 px
    // more.
    EXPECT_EQ(layout.entries[1].top, 18 + 3);
    EXPECT_EQ(layout.entries[1].bottom, 18 + 14 + 6);
    EXPECT_EQ(layout.lineStep, 18);
}

TEST(DropDownPlacement, BelowTheBoxOrAboveItAndNeverPastAnEdge) {
    const QRect screen(0, 0, 1024, 768);
    // A wider list keeps its right edge on the box's: 100 + 120 - 200 = 20. Near the bottom it
    // goes above, ending 2 px over the box: 481 + 167 = 648. Edges clamp to the given screen, so
    // the second screen's list starts at 1024 rather than 1000 + 120 - 300 = 820.
    const struct {
        const char* name;
        QRect box;
        QSize size;
        QRect screen;
        QPoint at;
    } cases[] = {
        {"below", {100, 100, 120, 18}, {120, 167}, screen, {100, 118}},
        {"wider: right edges line up", {100, 100, 120, 18}, {200, 50}, screen, {20, 118}},
        {"near the bottom: above", {100, 650, 120, 18}, {120, 167}, screen, {100, 481}},
        {"past the right edge", {950, 100, 120, 18}, {120, 50}, screen, {904, 118}},
        {"past the left edge", {-50, 100, 120, 18}, {120, 50}, screen, {0, 118}},
        {"no room above either", {0, 100, 120, 18}, {120, 167}, {0, 0, 1024, 200}, {0, 0}},
        {"a second screen", {1000, 100, 120, 18}, {300, 50}, {1024, 0, 800, 600}, {1024, 118}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSkinComboDropDown::Place(c.box, c.size, c.screen).topLeft(), c.at) << c.name;
}

TEST(DropDownScrollModel, ThumbAndDragsStayFiniteAndTheDragMoves) {
    DropDownScrollModel model;
    // Range 5000 with a 900 page, so positions run from 0 to 5000 - 900 = 4100.
    model.SetRange(5000, 900);
    EXPECT_TRUE(model.HasThumb(161));
    // Multiplying before dividing keeps a 10-px drag at 10 * 5000 / 145 = 344 rather than rounding
    // the ratio to zero.
    EXPECT_EQ(model.PositionAfterDrag(0, 10, 161), 10 * 5000 / 145) << "not 10 / 145 x 5000 = 0";
    EXPECT_EQ(model.PositionAfterDrag(0, 10000, 161), 4100) << "kept at maximum - page";
    // A negative position is refused; one past the end is accepted but clamped to 4100.
    EXPECT_FALSE(model.SetPosition(-7));
    EXPECT_TRUE(model.SetPosition(9999));
    EXPECT_EQ(model.Position(), 4100);

    DropDownScrollModel empty; // no entries
    empty.SetRange(0, 0);
    EXPECT_FALSE(empty.HasThumb(161));
    EXPECT_EQ(empty.ThumbTop(161), 0);
    EXPECT_EQ(empty.HitTest(50, 161), DropDownScrollModel::Hit::Nothing);
    // Bars 16 px or shorter have no thumb and ignore drags; the bar is 6 px shorter than the
    // drop-down, so 22 px gives 16.
    for (int shortBar : {16, 10, 0}) { // a drop-down 22 px high or less
        EXPECT_FALSE(model.HasThumb(shortBar));
        EXPECT_EQ(model.PositionAfterDrag(100, 5, shortBar), 100);
        EXPECT_EQ(model.ThumbLength(shortBar), 0);
    }
}

void SendMouse(QWidget* widget, QEvent::Type type, QPoint at) {
    // The button that caused the event is left; the held-buttons state is empty on release, as
    // after a real release.
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    // sendEvent delivers at once, so the effect is visible on the next line.
    QApplication::sendEvent(widget, &event);
}

void MoveOver(QWidget* widget, QPoint at) {
    QMouseEvent event(QEvent::MouseMove, QPointF(at), QPointF(widget->mapToGlobal(at)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A dialog that counts its cancels, holding a combo box and a plain control.
class ComboDialog : public CDialog {
public:
    int cancels = 0;
    std::vector<std::pair<int, int>> commands;

protected:
    // Counting instead of calling the base keeps the dialog open through an Escape.
    void OnCancel() override { ++cancels; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // LOWORD is the control ID and HIWORD the notification code.
        if (message == WM_COMMAND)
            commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        return CDialog::WindowProc(message, wParam, lParam);
    }
};

class SkinComboBoxTest : public testing::Test {
protected:
    void SetUp() override {
        SetResourceProgram("dravik");
        LoadSkin();
        SetLayeredWindowsSupported(true);
        dialog.resize(300, 200);
        combo = new CSkinComboBox(&dialog);
        combo->SetDlgCtrlID(1010);
        combo->setGeometry(20, 20, 120, 18);
        other = new CWnd(&dialog, 5);
        // Strong focus lets this control take the keys and the focus that close the drop-down in
        // later tests.
        other->setFocusPolicy(Qt::StrongFocus);
        other->setGeometry(200, 100, 40, 40);
        for (const char* size : {"320x240", "368x208", "480x272", "720x480"})
            combo->AddString(size);
        combo->SetCurSel(1);
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        combo->SetFocus();
    }
    // Closing here keeps an open drop-down from outliving the test.
    void TearDown() override { combo->CloseDropDown(); }
    std::vector<std::pair<int, int>> Commands() {
        // Pumping first lets posted notifications arrive; clearing afterwards makes each call
        // return only what came since the last one.
        PumpMessages();
        auto commands = dialog.commands;
        dialog.commands.clear();
        return commands;
    }
    ComboDialog dialog;
    CSkinComboBox* combo = nullptr;
    CWnd* other = nullptr;
};

const std::vector<std::pair<int, int>> kSelChange{{1010, CBN_SELCHANGE}};

TEST_F(SkinComboBoxTest, ChoosingTellsTheOwnerEvenForTheCurrentEntrySettingFromCodeDoesNot) {
    // Choosing the entry that is already current still sends CBN_SELCHANGE.
    combo->ChooseEntry(1);
    EXPECT_EQ(Commands(), kSelChange);
    combo->SetCurrentEntry(2);
    EXPECT_EQ(combo->GetCurSel(), 2);
    EXPECT_TRUE(Commands().empty());
    QString text;
    // CB_GETLBTEXT fills the QString and returns its length, 7 for "480x272".
    EXPECT_EQ(combo->SendMessage(CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(&text)), 7);
    EXPECT_EQ(text, "480x272");
    EXPECT_EQ(combo->SendMessage(CB_GETCOUNT), 4);
}

TEST_F(SkinComboBoxTest, KeysOnTheClosedBoxChooseWrapOpenAndNeverCloseTheDialog) {
    // Down and Right step forward, Up and Left back, wrapping at both ends (3 to 0, 0 to 3); Down
    // from no selection picks 0. Escape and other keys change nothing and send nothing.
    const struct {
        int selection;
        Qt::Key key;
        int want;
        bool told;
    } cases[] = {
        {3, Qt::Key_Down, 0, true}, {0, Qt::Key_Up, 3, true},    {1, Qt::Key_Right, 2, true},
        {1, Qt::Key_Left, 0, true}, {-1, Qt::Key_Down, 0, true}, {2, Qt::Key_Escape, 2, false},
        {2, Qt::Key_A, 2, false},
    };
    for (const auto& c : cases) {
        combo->SetCurSel(c.selection);
        // Clears earlier notices so only this key's are counted.
        Commands();
        QTest::keyClick(combo, c.key);
        EXPECT_EQ(combo->GetCurSel(), c.want) << c.key;
        EXPECT_EQ(Commands().size(), c.told ? 1u : 0u) << c.key;
    }
    EXPECT_EQ(dialog.cancels, 0) << "Escape stays with the box";
    QTest::keyClick(other, Qt::Key_Escape);
    EXPECT_EQ(dialog.cancels, 1) << "but reaches the dialog from other controls";

    // Return opens the list; Escape then closes it without reaching OnCancel.
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_TRUE(combo->IsDroppedDown());
    QTest::keyClick(combo, Qt::Key_Escape);
    EXPECT_FALSE(combo->IsDroppedDown());
    EXPECT_EQ(dialog.cancels, 1);

    combo->ResetContent();
    Commands();
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Up);
    EXPECT_EQ(combo->GetCurSel(), -1);
    EXPECT_TRUE(Commands().empty()) << "an empty box never tells selection -1";
}

TEST_F(SkinComboBoxTest, TheDropDownOpensBelowTheBoxAsHighAsItsEntries) {
    combo->OpenDropDown();
    CSkinComboDropDown* drop = combo->DropDown();
    ASSERT_TRUE(drop->isVisible());
    const int line = drop->Layout().lineStep;
    // Four entries and no bar: four line steps plus 5 px of frame, directly under the 18-px box.
    EXPECT_EQ(drop->geometry(), QRect(combo->mapToGlobal(QPoint(0, 18)), QSize(120, 4 * line + 5)));
    EXPECT_FALSE(drop->ScrollBar()->isVisible());
    EXPECT_EQ(drop->HotEntry(), -1);

    combo->CloseDropDown();
    combo->ResetContent();
    combo->OpenDropDown();
    // An empty list falls back to the same 24 by 120 as the layout's no-entries case.
    EXPECT_EQ(drop->height(), 24);
    EXPECT_EQ(drop->width(), 120);
}

TEST_F(SkinComboBoxTest, TheFirstThreeMovesAfterOpeningOrAnArrowKeyDoNotHighlight) {
    combo->OpenDropDown();
    CSkinComboDropDown* drop = combo->DropDown();
    const QPoint overThird = drop->EntryRect(2).center();
    // Right after opening, the first three moves are ignored even over an entry; the fourth makes
    // entry 2 hot.
    for (int i = 0; i < 3; ++i) {
        MoveOver(drop, overThird);
        EXPECT_EQ(drop->HotEntry(), -1);
    }
    MoveOver(drop, overThird);
    EXPECT_EQ(drop->HotEntry(), 2);
    // An arrow key moves the hot entry and restarts the ignoring, so the next move over entry 0
    // leaves 3 hot.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(drop->HotEntry(), 3);
    MoveOver(drop, drop->EntryRect(0).center());
    EXPECT_EQ(drop->HotEntry(), 3);
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(drop->HotEntry(), 0) << "wraps";
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_FALSE(combo->IsDroppedDown());
    EXPECT_EQ(combo->GetCurSel(), 0);
    EXPECT_EQ(Commands(), kSelChange);
}

TEST_F(SkinComboBoxTest, ItFadesInOverThirteenTicks) {
    combo->OpenDropDown();
    CSkinComboDropDown* drop = combo->DropDown();
    EXPECT_EQ(drop->Alpha(), 0);
    EXPECT_DOUBLE_EQ(drop->windowOpacity(), 0.0);
    // Each tick adds 20: twelve reach 240, and the thirteenth would pass 255, so it is clamped and
    // the timer is killed.
    for (int tick = 1; tick <= 12; ++tick)
        drop->SendMessage(WM_TIMER, CSkinComboDropDown::kFadeTimer);
    EXPECT_EQ(drop->Alpha(), 240);
    EXPECT_TRUE(drop->HasTimer(CSkinComboDropDown::kFadeTimer));
    drop->SendMessage(WM_TIMER, CSkinComboDropDown::kFadeTimer);
    EXPECT_EQ(drop->Alpha(), 255);
    EXPECT_DOUBLE_EQ(drop->windowOpacity(), 1.0);
    EXPECT_FALSE(drop->HasTimer(CSkinComboDropDown::kFadeTimer));
}

TEST_F(SkinComboBoxTest, TheFocusMovingIntoTheDropDownKeepsItOpenElsewhereClosesIt) {
    // 40 px holds only two entries, so the bar appears and can take focus in the loop below.
    combo->SetDroppedHeight(40); // two entries fit: a scroll bar
    combo->OpenDropDown();
    CSkinComboDropDown* drop = combo->DropDown();
    ASSERT_TRUE(drop->ScrollBar()->isVisible());
    // Focus passing to the list, its bar or the box itself must not close it.
    for (CWnd* inside : std::vector<CWnd*>{drop, drop->ScrollBar(), combo}) {
        combo->SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(inside));
        EXPECT_TRUE(combo->IsDroppedDown());
    }
    // A press on the frame at (2, 2) hits no entry and leaves the list open.
    SendMouse(drop, QEvent::MouseButtonPress, QPoint(2, 2)); // on the frame, no entry
    EXPECT_TRUE(combo->IsDroppedDown());
    combo->SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(other));
    EXPECT_FALSE(combo->IsDroppedDown());

    combo->OpenDropDown();
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_FALSE(combo->IsDroppedDown()) << "a click outside closes it";

    combo->OpenDropDown();
    SendMouse(drop, QEvent::MouseButtonPress, drop->EntryRect(1).center());
    EXPECT_FALSE(combo->IsDroppedDown()) << "choosing closes it";
    EXPECT_EQ(combo->GetCurSel(), 1);
}

TEST_F(SkinComboBoxTest, FiveHundredEntriesScrollTheHotEntryIntoViewAndTheBarFollows) {
    combo->ResetContent();
    for (int i = 0; i < 500; ++i)
        combo->AddString(QString("Entry %1").arg(i));
    combo->OpenDropDown();
    CSkinComboDropDown* drop = combo->DropDown();
    CDropDownScrollBar* bar = drop->ScrollBar();
    ASSERT_TRUE(bar->isVisible());
    const int line = drop->Layout().lineStep, visible = drop->Layout().visibleCount;
    // Each entry is 100 scroll units: 500 entries give 50000, and a page is the visible count
    // times 100.
    EXPECT_EQ(bar->GetMaximum(), 50000);
    EXPECT_EQ(bar->GetPage(), visible * 100);
    // The bar sits 3 px in from the top, right and bottom, 10 px wide.
    EXPECT_EQ(bar->geometry(), QRect(drop->width() - 13, 3, 10, drop->height() - 6));

    QTest::keyClick(combo, Qt::Key_Up); // from none: the last entry
    EXPECT_EQ(drop->HotEntry(), 499);
    // Entry 499 ends up as the bottom visible row: the top row is 499 - visible + 1, and the
    // offset is that many line steps.
    EXPECT_EQ(drop->ScrollOffset(), line * (499 - visible + 1));
    // The bar position is the offset in line steps times 100.
    EXPECT_EQ(bar->GetPosition(), drop->ScrollOffset() * 100 / line);

    // A click on the bar above its thumb pages back and scrolls the entries with it.
    const int before = bar->GetPosition();
    // (5, 1) lies above the thumb, which sits at the bottom after the jump to entry 499.
    SendMouse(bar, QEvent::MouseButtonPress, QPoint(5, 1));
    EXPECT_EQ(bar->GetPosition(), before - bar->GetPage());
    EXPECT_EQ(drop->ScrollOffset(), line * bar->GetPosition() / 100);

    // Dragging the thumb a few pixels moves it.
    const QRect thumb = bar->ThumbRect();
    const int dragged = bar->GetPosition();
    SendMouse(bar, QEvent::MouseButtonPress, thumb.center());
    ASSERT_TRUE(bar->IsDragging());
    SendMouse(bar, QEvent::MouseMove, thumb.center() - QPoint(0, 5));
    SendMouse(bar, QEvent::MouseButtonRelease, thumb.center() - QPoint(0, 5));
    EXPECT_LT(bar->GetPosition(), dragged);
}

} // namespace
