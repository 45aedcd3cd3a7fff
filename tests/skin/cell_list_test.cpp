/*
 * Exercises CCellListCtrl inside a real Qt window: the list asks its parent for every cell it
 * paints through WM_LIST_GETCELL, reports cell clicks and header right-clicks back as messages,
 * and the tests grab the widget's pixels to check what was drawn. Each test sets the parent's fill
 * callback, then renders, scrolls or clicks. The fixture gives a 380-px list three columns and
 * five rows.
 */
#include "platform/ui/resources.h"
#include "platform/ui/system_colors.h"
#include "platform/ui/window_system.h"
#include "skin/cell_list_ctrl.h"
#include "skin/skin_header.h"
#include "skin/skin_table.h"
#include "tests/skin/skin_test_support.h"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace {

// A parent that answers every cell request with `fill` and counts the requests.
class CellParent : public TestParent {
public:
    // The default leaves every CellInfo field as the list set it.
    std::function<void(CellInfo&)> fill = [](CellInfo&) {};
    int requests = 0;
    std::vector<CellHit> hits;
    std::vector<HeaderRightClick> headerClicks;

protected:
    // Cell requests return at once, before the base class; click and header messages are copied
    // out of lParam and still passed on to TestParent::WindowProc, whose Received() the click test
    // also reads.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_LIST_GETCELL) {
            ++requests;
            // lParam points at the list's own CellInfo, so fill writes its answer straight into
            // it.
            fill(*reinterpret_cast<CellInfo*>(lParam));
            return 0;
        }
        if (message == WM_LIST_CELLCLICK)
            hits.push_back(*reinterpret_cast<const CellHit*>(lParam));
        if (message == WM_LIST_HEADERRCLICK)
            headerClicks.push_back(*reinterpret_cast<const HeaderRightClick*>(lParam));
        return TestParent::WindowProc(message, wParam, lParam);
    }
};

class CellListTest : public testing::Test {
protected:
    void SetUp() override {
        SetResourceProgram("pellox");
        LoadSkin();
        parent.resize(420, 220);
        list = new CCellListCtrl(&parent, 1011);
        list->setGeometry(10, 10, 380, 180);
        // Columns span x 0 to 20, 20 to 130 and 130 to 360 of the list; the click and header tests
        // rely on these edges.
        list->InsertColumn(0, "", DT_CENTER, 20);
        list->InsertColumn(1, "Source", DT_LEFT, 110);
        list->InsertColumn(2, "Progress", DT_LEFT, 230);
        list->AttachScrollBars();
        list->SetItemCount(5);
        parent.show();
        parent.activateWindow();
        // Painting and clicks need the window shown, so the test stops here if it is never
        // exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }
    QImage Picture() { return list->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    static QColor Colour(ColorRef c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

    CellParent parent;
    CCellListCtrl* list = nullptr;
};

TEST_F(CellListTest, ACellThePartLeavesUnsetShowsWindowTextOnTheListsGrey) {
    parent.fill = [](CellInfo& cell) { cell.text = "clip.avi"; };
    const QImage picture = Picture();
    const QRect cell = list->GetCellRect(1, 1);
    // Three pixels in from the cell's right edge, past the short text, shows the background alone.
    EXPECT_EQ(picture.pixelColor(cell.right() - 3, cell.center().y()), QColor(220, 220, 220));
    // The small font's strokes are smoothed: the darkest one is the text colour itself.
    const QColor text = GetSysColor(SysColor::WindowText);
    QColor darkest = Qt::white;
    int ink = 0;
    for (int x = cell.left(); x < cell.right(); ++x)
        for (int y = cell.top(); y < cell.bottom(); ++y) {
            const QColor p = picture.pixelColor(x, y);
            // Pixels darker than grey 150 count as ink; more than ten shows the text was drawn at
            // all.
            ink += qGray(p.rgb()) < 150;
            if (qGray(p.rgb()) < qGray(darkest.rgb()))
                darkest = p;
        }
    // The darkest pixel must lie within 120 of WindowText, summed over the three channels.
    EXPECT_LT(std::abs(darkest.red() - text.red()) + std::abs(darkest.green() - text.green()) +
                  std::abs(darkest.blue() - text.blue()),
              120)
        << qPrintable(darkest.name());
    EXPECT_GT(ink, 10) << qPrintable(text.name());
}

TEST_F(CellListTest, BarsFillThePartOfTheirWidthTheirPositionSays) {
    struct Case {
        int position;
        bool quarterFilled, threeQuartersFilled;
    } const cases[] = {{0, false, false}, {50, true, false}, {100, true, true}, {140, true, true}};
    for (const Case& c : cases) {
        parent.fill = [&](CellInfo& cell) {
            if (cell.column != 2)
                return;
            cell.barMaximum = 100;
            cell.barPosition = c.position;
            cell.barColour = RGB(154, 30, 28);
        };
        list->update();
        const QImage picture = Picture();
        CellInfo probe;
        probe.barMaximum = 100;
        // LayoutOf with only barMaximum set gives the bar's rectangle; the row one pixel below its
        // top is sampled.
        const CellLayout layout = list->LayoutOf(0, 2, probe);
        const int y = layout.bar.top + 1;
        auto red = [&](double at) {
            const QColor p = picture.pixelColor(layout.bar.left + int(layout.bar.Width() * at), y);
            // Matches the bar colour RGB(154, 30, 28), not the grey or white around it.
            return p.red() > 150 && p.green() < 80;
        };
        EXPECT_EQ(red(0.25), c.quarterFilled) << c.position;
        EXPECT_EQ(red(0.75), c.threeQuartersFilled) << c.position;
        EXPECT_EQ(red(0.98), c.position >= 100) << c.position;
    }
}

TEST_F(CellListTest, AClickReportsTheCellAndItsCheckBoxAndNothingOutsideTheCells) {
    parent.fill = [](CellInfo& cell) {
        if (cell.column == 0) {
            cell.hasCheckBox = true;
            cell.centreCheckBox = true;
            cell.checkState = cell.row == 1 ? DFCS_CHECKED : 0;
        }
    };
    const QRect box = list->GetCellRect(1, 0);
    QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, box.center());
    QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, list->GetCellRect(2, 1).center());
    // Columns end at x 360, so 375 lies past them; 170 lies below the five rows, and neither click
    // may be reported.
    QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, QPoint(375, 40)); // beyond the columns
    QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, QPoint(40, 170)); // below the rows
    const auto clicks = parent.Received(WM_LIST_CELLCLICK);
    ASSERT_EQ(clicks.size(), 2u);
    // wParam carries the list itself.
    EXPECT_EQ(clicks[0].wParam, reinterpret_cast<WPARAM>(list));
    ASSERT_EQ(parent.hits.size(), 2u);
    EXPECT_TRUE(parent.hits[0].onCheckBox);
    EXPECT_EQ(parent.hits[0].row, 1);
    EXPECT_EQ(parent.hits[0].column, 0);
    EXPECT_FALSE(parent.hits[1].onCheckBox);
    EXPECT_EQ(parent.hits[1].row, 2);
    EXPECT_EQ(parent.hits[1].column, 1);
    // Row 1, reported checked, has state image 2; unchecked row 2 has 1.
    EXPECT_EQ(list->GetItemStateImage(1), 2);
    EXPECT_EQ(list->GetItemStateImage(2), 1);
}

TEST_F(CellListTest, AnAmpersandShowsOnce) {
    const QString text = "&&&&";
    parent.fill = [&](CellInfo& cell) {
        if (cell.column == 1)
            cell.text = text.toStdString();
    };
    const QImage picture = Picture();
    const QRect cell = list->GetCellRect(0, 1);
    int left = cell.right(), right = cell.left();
    for (int x = cell.left(); x < cell.right(); ++x)
        for (int y = cell.top(); y < cell.bottom(); ++y)
            if (qGray(picture.pixel(x, y)) < 110) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    const QFontMetrics metrics(list->font());
    // All four ampersands must show: taken as mnemonic marks they would draw as two, narrower than
    // "&&&".
    EXPECT_GT(right - left, metrics.horizontalAdvance("&&&"));
}

TEST_F(CellListTest, ASelectedCellIsDrawnOnLightGreyInDarkText) {
    parent.fill = [](CellInfo& cell) {
        cell.text = "MMMM";
        cell.plain = cell.column == 2;
    };
    list->SetFocus();
    list->SetSelectedRow(0);
    const QImage picture = Picture();
    for (int column : {1, 2}) {
        const QRect cell = list->GetCellRect(0, column);
        // Both the normal and the plain cell get the 240 grey selection background, and their
        // first 40 px hold no pure white pixel.
        EXPECT_EQ(picture.pixelColor(cell.right() - 3, cell.center().y()), QColor(240, 240, 240));
        int white = 0, dark = 0;
        for (int x = cell.left(); x < cell.left() + 40; ++x)
            for (int y = cell.top(); y < cell.bottom(); ++y) {
                white += picture.pixel(x, y) == qRgb(255, 255, 255);
                dark += qGray(picture.pixel(x, y)) < 80;
            }
        EXPECT_EQ(white, 0) << column;
        EXPECT_GT(dark, 10) << column;
    }
}

TEST_F(CellListTest, InvalidatingCellsOffThePageDoesNothing) {
    list->SetItemCount(100);
    const int page = list->GetCountPerPage();
    // Rows below the page, a missing column, rows scrolled away and an empty list all give an
    // empty rectangle; a range running past the page is clipped to RowsArea().
    EXPECT_TRUE(list->CellsRect(page + 5, page + 9, 2).isEmpty());
    EXPECT_TRUE(list->CellsRect(0, 3, 7).isEmpty()); // no such column
    EXPECT_EQ(list->CellsRect(1, 2, 2), list->GetCellRect(1, 2).united(list->GetCellRect(2, 2)));
    EXPECT_EQ(
        list->CellsRect(2, page + 40, 1),
        list->GetCellRect(2, 1).united(list->GetCellRect(page, 1)).intersected(list->RowsArea()));
    list->ScrollPage(ScrollAxis::Vertical, +1);
    EXPECT_TRUE(list->CellsRect(0, 3, 2).isEmpty());
    list->SetItemCount(0);
    EXPECT_TRUE(list->CellsRect(0, 0, 2).isEmpty());
}

TEST_F(CellListTest, APageOfTenThousandRowsAsksOnlyForItsVisibleCells) {
    list->SetItemCount(10000);
    // Scrolling 5000 row heights puts row 5000 at the top.
    list->ScrollBy(0, 5000 * list->GetRowHeight());
    parent.requests = 0;
    std::set<int> rows;
    parent.fill = [&](CellInfo& cell) { rows.insert(cell.row); };
    Picture();
    EXPECT_EQ(*rows.begin(), 5000);
    // One extra row allows a partly shown last row; three requests per row mean each visible cell
    // was asked for once.
    EXPECT_LE(static_cast<int>(rows.size()), list->GetCountPerPage() + 1);
    EXPECT_EQ(parent.requests, static_cast<int>(rows.size()) * 3);
    EXPECT_TRUE(list->VerticalBar()->HasThumb());
}

TEST_F(CellListTest, ARightClickOnTheHeaderNamesTheColumnUnderThePointer) {
    // x 60 lies in column 1 (20 to 130); x 370 is past the last column's end at 360 and is
    // reported as -1.
    QTest::mouseClick(list->Header(), Qt::RightButton, Qt::NoModifier, QPoint(60, 8));
    QTest::mouseClick(list->Header(), Qt::RightButton, Qt::NoModifier, QPoint(370, 8));
    ASSERT_EQ(parent.headerClicks.size(), 2u);
    EXPECT_EQ(parent.headerClicks[0].column, 1);
    EXPECT_EQ(parent.headerClicks[1].column, -1);
    const QPoint screen = list->Header()->mapToGlobal(QPoint(60, 8));
    EXPECT_EQ(parent.headerClicks[0].screenX, screen.x());
    EXPECT_EQ(parent.headerClicks[0].screenY, screen.y());
}

} // namespace
