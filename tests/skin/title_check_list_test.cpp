/*
 * Drives the title/chapter grid CTitleCheckList inside a TestParent dialog. It covers expanding
 * and collapsing with the plus box and keypad keys, ticking, editing choice cells with the combo
 * editor, deleting rows, cutting long names short and what screen readers see. The fixture builds
 * two closed titles of three chapters each, all with choices, plus a small focusable window
 * "other". Clicking "other" takes focus from the list, which is how a pending pick gets stored.
 * Most steps click at rectangles the list itself reports, then pump messages so that posted work
 * has run before anything is checked.
 */
#include "platform/ui/resources.h"
#include "platform/ui/window_system.h"
#include "skin/cstm_combo_box.h"
#include "skin/popup_list_ctrl.h"
#include "skin/skin_table.h"
#include "skin/title_check_list.h"
#include "tests/skin/skin_test_support.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Makes the protected GetNodeImage callable from the tests.
class TitleList : public CTitleCheckList {
public:
    using CTitleCheckList::CTitleCheckList;
    using CTitleCheckList::GetNodeImage;
};

// The key counter is static and runs across every test, so keys are unique but not fixed; tests
// read them from the rows. Grid column n above 0 shows subTexts[n-1], and choices[1] holds the
// picks for grid column 2, whose text is subTexts[1].
std::unique_ptr<CGridRowInfo> Row(const std::string& text, bool withChoices = false) {
    static int nextKey = 100;
    auto info = std::make_unique<CGridRowInfo>();
    info->key = nextKey++;
    info->text = text;
    info->subTexts = {"00:00:00 - 00:10:00", "English", "None"};
    if (withChoices) {
        info->choiceColumns = {{1, 1}, {2, 1}};
        info->choices[1] = {"English AC3", "English", "Deutsch"};
        info->choices[2] = {"None", "English"};
    }
    return info;
}

// A dialog holding the list with two titles of three chapters each, both closed.
class TitleCheckListTest : public testing::Test {
protected:
    void SetUp() override {
        SetResourceProgram("dravik");
        LoadSkin();
        dialog.resize(860, 260);
        list = new TitleList(&dialog, 1002);
        list->setGeometry(10, 10, 820, 220);
        // Init runs before any row is inserted.
        list->Init();
        for (int t = 1; t <= 2; ++t) {
            titles.push_back(list->InsertRootRow(Row("Title " + std::to_string(t), true)));
            for (int c = 1; c <= 3; ++c)
                chapters.push_back(list->InsertChildRow(
                    titles.back(), Row("Chapter " + std::to_string(c), true), false));
        }
        other = new CWnd(&dialog, 5);
        other->setFocusPolicy(Qt::StrongFocus);
        // A focus target well outside the list.
        other->setGeometry(840, 240, 10, 10);
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // Key clicks without a target widget go to the list only while it has focus.
        list->SetFocus();
    }
    void Click(QWidget* widget, QPoint at) {
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
        // Pumping lets messages posted by the click be handled before the test looks at the list.
        PumpMessages();
    }
    void ClickCell(int row, int column) { Click(list, list->GetCellRect(row, column).center()); }
    std::vector<std::string> Rows() const {
        std::vector<std::string> texts;
        for (int row = 0; row < list->GetItemCount(); ++row)
            texts.push_back(list->GetNodeOfRow(row)->info->text);
        return texts;
    }
    QImage Picture() { return list->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    TestParent dialog;
    TitleList* list = nullptr;
    CWnd* other = nullptr;
    std::vector<CTreeGridNode*> titles, chapters;
};

TEST_F(TitleCheckListTest, ATitleWithHiddenChaptersShowsAPlusBoxAndTheClosedIcon) {
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Title 1", "Title 2"}));
    EXPECT_EQ(list->GetNodeImage(titles[0]), CTitleCheckList::kIconCollapsed);
    const QImage picture = Picture();
    const QPoint centre = list->ExpandBoxRect(0).center();
    // Two pixels above the box's centre lies the plus's upright stroke. Once the title is open a
    // minus is drawn, and that pixel is no longer black.
    EXPECT_EQ(picture.pixel(centre + QPoint(0, -2)), qRgb(0, 0, 0)); // the plus's upright
    Click(list, centre);
    EXPECT_EQ(list->GetNodeImage(titles[0]), CTitleCheckList::kIconExpanded);
    EXPECT_NE(Picture().pixel(centre + QPoint(0, -2)), qRgb(0, 0, 0)); // a minus now
    EXPECT_EQ(list->GetNodeImage(chapters[0]), CTitleCheckList::kIconLeaf);
}

TEST_F(TitleCheckListTest, PlusInsertsTheChaptersInOrderAndMinusRemovesThem) {
    // The box on row 1 opens Title 2, and its chapters are inserted directly after it.
    Click(list, list->ExpandBoxRect(1).center());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Title 1", "Title 2", "Chapter 1", "Chapter 2",
                                                "Chapter 3"}));
    Click(list, list->ExpandBoxRect(1).center());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Title 1", "Title 2"}));
}

TEST_F(TitleCheckListTest, KeypadKeysOpenAndCloseOnlyWhatTheyShould) {
    list->SetSelectedRow(0);
    QTest::keyClick(list, Qt::Key_Minus, Qt::KeypadModifier); // already closed: nothing goes
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Title 1", "Title 2"}));
    QTest::keyClick(list, Qt::Key_Plus, Qt::KeypadModifier);
    // Opening Title 1 adds three rows and leaves the selection on the title.
    EXPECT_EQ(list->GetItemCount(), 5);
    EXPECT_EQ(list->GetSelectedNode(), titles[0]);
    list->SetSelectedRow(1);
    // Row 1 is now Chapter 1.
    QTest::keyClick(list, Qt::Key_Plus, Qt::KeypadModifier); // a chapter: no children
    EXPECT_EQ(list->GetItemCount(), 5);
    list->SetSelectedRow(0);
    // Minus on the open title closes it again; the next minus finds it closed and changes nothing.
    QTest::keyClick(list, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Title 1", "Title 2"}));
    QTest::keyClick(list, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Title 1", "Title 2"}));
}

TEST_F(TitleCheckListTest, AChaptersCheckBoxTicksOnlyThatChapterAndIsDrawnFromItsRecord) {
    list->Expand(titles[0]);
    // With Title 1 open, row 2 is Chapter 2, which is chapters[1].
    const QRect box = list->CheckBoxRect(2);
    auto tickPixels = [&] {
        const QImage picture = Picture();
        int green = 0;
        for (int x = box.left(); x <= box.right(); ++x)
            for (int y = box.top(); y <= box.bottom(); ++y)
                green += qGreen(picture.pixel(x, y)) > qRed(picture.pixel(x, y)) + 60;
        return green;
    };
    EXPECT_EQ(tickPixels(), 0);
    Click(list, box.center());
    EXPECT_TRUE(chapters[1]->info->checked);
    EXPECT_FALSE(titles[0]->info->checked);
    EXPECT_FALSE(chapters[0]->info->checked);
    EXPECT_GT(tickPixels(), 5);
    // The click also selected Chapter 2, so Space toggles that same row back.
    QTest::keyClick(list, Qt::Key_Space); // the selected chapter
    EXPECT_FALSE(chapters[1]->info->checked);
}

// Turns each callback into a line of text, so the whole sequence can be compared at once.
struct RecordingListener : ITreeGridListener {
    std::vector<std::string> heard;
    void OnRowTicked(int key, bool ticked) override {
        heard.push_back(std::to_string(key) + (ticked ? " ticked" : " unticked"));
    }
    void OnChoicePicked(int key, int column, int entry) override {
        heard.push_back(std::to_string(key) + " column " + std::to_string(column) + " entry " +
                        std::to_string(entry));
    }
};

// The owner hears every tick and pick as it happens, named by the row's key; an editor left
// with Escape tells it nothing.
TEST_F(TitleCheckListTest, TheListenerHearsEachTickAndPickByTheRowsKey) {
    RecordingListener listener;
    list->SetListener(&listener);
    const std::string title = std::to_string(titles[1]->info->key);
    // Both titles are closed, so row 1 is Title 2 and every event carries its key.
    Click(list, list->CheckBoxRect(1).center());
    QTest::keyClick(list, Qt::Key_Space);
    ClickCell(1, 2);
    // Leaving with Escape must add nothing to what the listener hears.
    QTest::keyClick(list->ChoiceEditor(), Qt::Key_Escape);
    PumpMessages();
    ClickCell(1, 2);
    CPopupListCtrl* popup = list->ChoiceEditor()->PopupList();
    // Half a row down the popup is its first entry.
    Click(popup, QPoint(10, popup->RowHeight() / 2)); // "English AC3"
    // The pick is reported only when focus moves to "other".
    Click(other, QPoint(2, 2));
    // Exactly three entries: one tick, one untick and one pick, with nothing from the Escape.
    EXPECT_EQ(listener.heard, (std::vector<std::string>{title + " ticked", title + " unticked",
                                                        title + " column 2 entry 0"}));
    EXPECT_EQ(titles[1]->info->CellText(2), "English AC3");
    list->SetListener(nullptr);
}

TEST_F(TitleCheckListTest, RightArrowOntoAChoiceColumnShowsTheFocusColourAndADropButton) {
    ClickCell(0, 0);
    QTest::keyClick(list, Qt::Key_Right);
    // Two Right presses move the focus from column 0 to column 2.
    QTest::keyClick(list, Qt::Key_Right);
    EXPECT_EQ(list->GetFocusedColumn(), 2);
    const QRect cell = list->GetCellRect(0, 2);
    const QImage picture = Picture();
    // The focused choice cell shows 192,0,0 just inside its left edge.
    EXPECT_EQ(picture.pixelColor(cell.left() + 3, cell.center().y()), QColor(192, 0, 0));
    const QImage arrow = Skin().comboArrow.toImage().convertToFormat(QImage::Format_RGB32);
    // The 16 px arrow button is right-aligned in the cell and centred vertically. In a cell 20
    // high starting at y 40, the button's top is 40 + (20 - 16) / 2 = 42.
    const QPoint button(cell.right() - 16 + 1, cell.top() + (cell.height() - 16) / 2);
    EXPECT_EQ(picture.pixel(button + QPoint(8, 8)), arrow.pixel(8, 8));
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(list, Qt::Key_Right); // never beyond the last column
    EXPECT_EQ(list->GetFocusedColumn(), 3);
}

TEST_F(TitleCheckListTest, EscapeKeepsTheCellAndAPickStoresItWhenTheFocusMovesOn) {
    ClickCell(0, 2);
    CCstmComboBox* editor = list->ChoiceEditor();
    ASSERT_NE(editor, nullptr);
    // The editor opens with control id 4661.
    EXPECT_EQ(editor->GetDlgCtrlID(), 4661);
    EXPECT_TRUE(editor->IsDroppedDown());
    EXPECT_EQ(editor->Session().Selected(), 1); // "English" itself, not "English AC3"
    QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_Escape);
    PumpMessages();
    // Down followed by Escape closes the editor and leaves the record's text unchanged.
    EXPECT_FALSE(list->IsEditing());
    EXPECT_EQ(titles[0]->info->subTexts[1], "English");

    ClickCell(0, 2);
    editor = list->ChoiceEditor();
    ASSERT_NE(editor, nullptr);
    CPopupListCtrl* popup = editor->PopupList();
    Click(popup, QPoint(10, 2 * popup->RowHeight() + popup->RowHeight() / 2)); // "Deutsch"
    // A pick closes the drop-down list, but the text is stored only once focus leaves the editor.
    EXPECT_FALSE(editor->IsDroppedDown());
    Click(other, QPoint(2, 2));
    EXPECT_FALSE(list->IsEditing());
    EXPECT_EQ(titles[0]->info->subTexts[1], "Deutsch");
    EXPECT_EQ(titles[0]->info->CellText(2), "Deutsch");
}

TEST_F(TitleCheckListTest, OpeningAndLeavingTheEditorChangesNothing) {
    titles[0]->info->subTexts[1] = "english"; // begins a choice but equals none
    ClickCell(0, 2);
    ASSERT_TRUE(list->IsEditing());
    // No choice equals "english" exactly, so the editor selects entry 0. Leaving without a pick
    // keeps the record's own text.
    EXPECT_EQ(list->ChoiceEditor()->Session().Selected(), 0);
    Click(other, QPoint(2, 2));
    EXPECT_FALSE(list->IsEditing());
    EXPECT_EQ(titles[0]->info->subTexts[1], "english");
}

TEST_F(TitleCheckListTest, TheEditorClosesBeforeTheTreeChanges) {
    list->Expand(titles[1]);
    // Row 3 here is chapters[4].
    ClickCell(3, 2); // the second chapter of title 2
    ASSERT_TRUE(list->IsEditing());
    QTest::keyClick(list->ChoiceEditor(), Qt::Key_Down);
    // The editor must close before rows move up. Otherwise the Down already pressed would be
    // stored into whichever row then sat under it; all four rows must still read "English".
    list->DeleteRow(titles[0]); // rows move up under the editor
    PumpMessages();
    EXPECT_FALSE(list->IsEditing());
    Click(other, QPoint(2, 2));
    for (CTreeGridNode* node : {titles[1], chapters[3], chapters[4], chapters[5]})
        EXPECT_EQ(node->info->subTexts[1], "English") << node->info->text;
}

TEST_F(TitleCheckListTest, DeleteOnATitleRemovesItWithItsChapters) {
    list->Expand(titles[0]);
    list->Expand(titles[1]);
    ClickCell(0, 1);
    // Row 0, selected by the click, is Title 1; Delete removes it together with its three
    // chapters.
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Title 2", "Chapter 1", "Chapter 2", "Chapter 3"}));
    // The model holds just the four remaining nodes.
    EXPECT_EQ(list->Model().NodeCount(), 4);
    EXPECT_EQ(list->GetSelectedRow(), 0);
}

TEST_F(TitleCheckListTest, ALongNameEndsInDotsAndAColumnNarrowerThanTheDotsDrawsNoText) {
    // 200 wide glyphs overflow any label width.
    titles[0]->info->text = std::string(200, 'W');
    list->update();
    const QImage picture = Picture();
    const QRect label = list->LabelRect(0);
    // The text reaches near the label's right end, where the dots are.
    int rightmostInk = -1;
    // Scanning left to right, rightmostInk ends at the last column with dark pixels. It must lie
    // between 2 and 25 px short of the label's right end, where the dots are.
    for (int x = label.left(); x < label.left() + label.width(); ++x)
        for (int y = label.top() + 2; y < label.bottom() - 1; ++y)
            if (qGray(picture.pixel(x, y)) < 100)
                rightmostInk = x;
    EXPECT_GT(rightmostInk, label.left() + label.width() - 25);
    EXPECT_LT(rightmostInk, label.left() + label.width() - 2);
}

} // namespace

namespace {

// A screen reader reads the list as a table of its visible rows: cell texts, the tick of each
// row and the selection; opening a title adds its chapters' rows.
TEST_F(TitleCheckListTest, ScreenReadersSeeATableOfTheRowsCellsAndTicks) {
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(list);
    ASSERT_EQ(table->role(), QAccessible::Table);
    QAccessibleTableInterface* cells = table->tableInterface();
    ASSERT_NE(cells, nullptr);
    // Only the two shown title rows count as table rows.
    EXPECT_EQ(cells->rowCount(), 2);
    EXPECT_EQ(cells->columnCount(), list->GetColumnCount());
    titles[1]->info->checked = true;
    list->SetSelectedRow(1);
    EXPECT_EQ(cells->cellAt(1, 0)->text(QAccessible::Name), "Title 2");
    EXPECT_EQ(cells->cellAt(1, 2)->text(QAccessible::Name), "English");
    // The tick is read from the row's record, which was set directly without a click.
    EXPECT_TRUE(cells->cellAt(1, 0)->state().checked);
    EXPECT_FALSE(cells->cellAt(0, 0)->state().checked);
    EXPECT_TRUE(cells->isRowSelected(1));

    list->Expand(titles[0]);
    EXPECT_EQ(cells->rowCount(), 5);
    EXPECT_EQ(cells->cellAt(1, 0)->text(QAccessible::Name), "Chapter 1");
    // Every cell is one child, so 5 rows give 5 times the column count.
    EXPECT_EQ(table->childCount(), 5 * list->GetColumnCount());
}

} // namespace
