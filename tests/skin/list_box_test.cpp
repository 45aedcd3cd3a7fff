/*
 * Drives a CSkinListBox inside a TestParent with simulated clicks, keys and wheel turns. It checks
 * the selection, the LBN_SELCHANGE command recorded in parent.commands, and how the scroll bar and
 * top index follow the entries. SetUp loads the skin and builds a fresh 200 by 80 list with id
 * 1065 for every test; Fill adds entries named profile 0, profile 1 and so on.
 */
#include "platform/ui/control_messages.h"
#include "platform/ui/resources.h"
#include "skin/drop_down_scroll_bar.h"
#include "skin/skin_list_box.h"
#include "skin/skin_table.h"
#include "tests/skin/skin_test_support.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

class SkinListBoxTest : public testing::Test {
protected:
    void SetUp() override {
        LoadSkin();
        list = new CSkinListBox(&parent);
        list->SetDlgCtrlID(1065);
        list->setGeometry(10, 10, 200, 80); // four rows and a bit
        parent.show();
    }
    void Fill(int count) {
        for (int i = 0; i < count; ++i)
            list->AddString(QString("profile %1").arg(i));
    }
    QPoint RowCentre(int visibleRow) const {
        // One pixel down, then 8 into the row: row 1 is at y = kRowHeight + 9.
        return QPoint(40, 1 + visibleRow * CSkinListBox::kRowHeight + 8);
    }

    TestParent parent;
    CSkinListBox* list = nullptr;
};

TEST_F(SkinListBoxTest, ClickSelectsAnEntryAndTellsTheParentButNotBelowTheEntries) {
    Fill(3);
    EXPECT_TRUE(list->ScrollBar()->isHidden()) << "three entries fit";
    QTest::mouseClick(list, Qt::LeftButton, {}, RowCentre(1));
    EXPECT_EQ(list->GetCurSel(), 1);
    ASSERT_EQ(parent.commands.size(), 1u);
    EXPECT_EQ(parent.commands[0], std::make_pair(1065, int(LBN_SELCHANGE)));

    // Row 3 lies below the three entries, so the click changes nothing and sends no command.
    QTest::mouseClick(list, Qt::LeftButton, {}, RowCentre(3));
    EXPECT_EQ(list->GetCurSel(), 1);
    EXPECT_EQ(parent.commands.size(), 1u);
    EXPECT_EQ(list->SetCurSel(5), LB_ERR);
}

TEST_F(SkinListBoxTest, LongListsScrollWithTheSlimBarAndKeepTheSelectionInView) {
    Fill(22);
    ASSERT_FALSE(list->ScrollBar()->isHidden());
    // Each entry is 100 bar units, so 22 entries give 2200, and a page is the visible rows times
    // 100.
    EXPECT_EQ(list->ScrollBar()->GetMaximum(), 2200);
    EXPECT_EQ(list->ScrollBar()->GetPage(), list->VisibleCount() * 100);

    list->SetCurSel(16);
    list->EnsureVisible(16);
    // EnsureVisible scrolls just far enough to put entry 16 on the last visible row.
    EXPECT_EQ(list->GetTopIndex(), 16 - list->VisibleCount() + 1);
    EXPECT_EQ(list->EntryAt(RowCentre(list->VisibleCount() - 1)), 16);

    // The bar moves the entries; the end is as far as it goes.
    list->ScrollBar()->SetPosition(0);
    EXPECT_EQ(list->GetTopIndex(), 0);
    list->SetTopIndex(100);
    // An out-of-range top index stops at the last full page.
    EXPECT_EQ(list->GetTopIndex(), 22 - list->VisibleCount());

    QTest::keyClick(list, Qt::Key_Home);
    EXPECT_EQ(list->GetCurSel(), 0);
    EXPECT_EQ(list->GetTopIndex(), 0);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->GetCurSel(), 1);
}

// A mouse wheel turns in steps of 120; a touchpad's smaller deltas add up to the same steps.
TEST_F(SkinListBoxTest, TheWheelScrollsByWholeStepsFromAnyDeltas) {
    Fill(22);
    const struct {
        int delta;
        int top;
    } turns[] = {{-120, 1}, {-40, 1}, {-40, 1}, {-40, 2}, {-90, 2}, {60, 2}, {30, 2}, {-360, 5}};
    for (const auto& turn : turns) {
        QWheelEvent wheel(QPointF(40, 20), list->mapToGlobal(QPointF(40, 20)), {}, {0, turn.delta},
                          Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list, &wheel);
        EXPECT_EQ(list->GetTopIndex(), turn.top) << "after " << turn.delta;
    }
}

} // namespace
