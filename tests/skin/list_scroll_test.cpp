/*
 * Checks the list scroll bar's geometry maths on its own, then a pair of bars driving a fake list,
 * then the skinned column header. ListScrollMetrics is tested as plain arithmetic: whether a thumb
 * exists, where it starts, the pixel size of one unit, and the mapping from a thumb pixel back to
 * a position. The fixture tests place a vertical and a horizontal CListScrollBar beside one
 * FakeScrollableList. The list's recorded call strings and its pos/limit arrays show what each
 * click, timer tick or drag asked of it. The header tests insert three columns and check layout,
 * hit testing, drawing and the notifications sent to the parent.
 */
#include "platform/ui/resources.h"
#include "skin/list_scroll_bar.h"
#include "skin/list_scroll_metrics.h"
#include "skin/skin_header.h"
#include "skin/skin_table.h"
#include "tests/skin/fake_scrollable_list.h"
#include "tests/skin/skin_test_support.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

TEST(ListScrollMetrics, ThumbStartsFollowThePositionWithinTheTrack) {
    struct Case {
        ScrollAxis axis;
        int length, position, limit;
        bool thumb;
        int start;
    };
    const auto V = ScrollAxis::Vertical, H = ScrollAxis::Horizontal;
    const Case cases[] = {
        {V, 300, 0, 10, true, 16},   // just under the up arrow
        {V, 300, 5, 10, true, 104},  // 179 px of track: 5 x 17.9 + 15
        {V, 300, 10, 10, true, 193}, // at the limit: its end touches the down arrow (268)
        {V, 300, 0, 0, false, 16},   // a list that cannot scroll
        {V, 120, 0, 5, false, 16},   // too short for a thumb: track of -1 px
        {V, 121, 3, 5, false, 16},   // a track of no length either
        {H, 300, 0, 194, true, 15},  // one pixel per unit
        {H, 300, 100, 194, true, 115},
        {H, 300, 194, 194, true, 210}, // at the limit, one pixel over the right arrow
        {H, 300, 150, 300, true, 112}, // under a pixel per unit: 150 x 0.647 + 15
        {H, 300, 7, 100000, true, 15}, // far more units than pixels
    };
    for (const Case& c : cases) {
        const ListScrollMetrics metrics(c.axis, c.length);
        SCOPED_TRACE(testing::Message() << c.length << " " << c.position << "/" << c.limit);
        EXPECT_EQ(metrics.HasThumb(c.limit), c.thumb);
        EXPECT_EQ(metrics.ThumbStart(c.position, c.limit), c.start);
        const double unit = metrics.Unit(c.limit);
        // Unit must stay finite even where the track has zero or negative length, and it must be
        // zero exactly when the case expects no thumb.
        EXPECT_TRUE(std::isfinite(unit));
        EXPECT_EQ(unit == 0, !c.thumb);
    }
    const ListScrollMetrics horizontal(H, 300);
    // With one pixel per unit, PositionAt must invert ThumbStart exactly, so a thumb placed for a
    // position reads back as that same position.
    for (int position : {0, 1, 50, 193})
        EXPECT_EQ(horizontal.PositionAt(horizontal.ThumbStart(position, 194), 194), position);
    // A limit of zero must give position 0 rather than dividing by an empty range.
    EXPECT_EQ(ListScrollMetrics(V, 100).PositionAt(40, 0), 0);
    // A thumb dragged to the end of the track stands for the last position.
    const ListScrollMetrics vertical(V, 300);
    EXPECT_EQ(vertical.PositionAt(vertical.LastThumbStart(), 10), 10);
}

// All tests share one parent, one fake list and two bars that both report to that list; limit[0]
// serves the horizontal bar and limit[1] the vertical one, as the call strings and pos checks
// below show.
class ListScrollBarTest : public testing::Test {
protected:
    void SetUp() override {
        SetResourceProgram("dravik");
        LoadSkin();
        parent.resize(400, 360);
        list.limit[0] = 194;
        list.limit[1] = 10;
        vertical = new CListScrollBar(&parent, ScrollAxis::Vertical, &list);
        horizontal = new CListScrollBar(&parent, ScrollAxis::Horizontal, &list);
        // Both bars are placed from the same list rectangle, whose right edge is x 309 and bottom
        // edge y 304; the vertical bar takes the 16 px column at x 309 and the horizontal bar the
        // 16 px row at y 304.
        vertical->PlaceBeside(QRect(10, 20, 299, 284));
        horizontal->PlaceBeside(QRect(10, 20, 299, 284));
        parent.show();
        // The timer and mouse tests need the bars laid out and visible, so setup stops here if the
        // window never appears.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }
    QPoint Centre(const QRect& rect) { return rect.center(); }

    TestParent parent;
    FakeScrollableList list;
    CListScrollBar* vertical = nullptr;
    CListScrollBar* horizontal = nullptr;
};

TEST_F(ListScrollBarTest, BarsStandBesideAndBelowTheListInTheParentsCoordinates) {
    // The vertical bar is 300 px tall although the list is 284 px: its last 16 px hold the corner
    // square below the down arrow, which spans 268 to 283.
    EXPECT_EQ(vertical->geometry(), QRect(309, 20, 16, 300));
    EXPECT_EQ(horizontal->geometry(), QRect(10, 304, 300, 16));
    EXPECT_EQ(vertical->GetDlgCtrlID(), 0xFFFF);
    EXPECT_EQ(vertical->SecondArrowRect(), QRect(0, 268, 16, 16));
    EXPECT_EQ(vertical->CornerRect(), QRect(0, 284, 16, 16));
    EXPECT_EQ(horizontal->SecondArrowRect(), QRect(284, 0, 16, 16));
}

TEST_F(ListScrollBarTest, HoldingTheDownArrowRepeatsOnTimerTicksAndOnceMoreAtRelease) {
    // Mouse events use bar-local coordinates, so the centre of the arrow rectangle is a point
    // inside the down arrow.
    const QPoint down = Centre(vertical->SecondArrowRect());
    QTest::mousePress(vertical, Qt::LeftButton, {}, down);
    // A press only arms the delay timer; the list hears nothing until the first tick arrives.
    EXPECT_TRUE(list.calls.empty());
    EXPECT_TRUE(vertical->HasTimer(CListScrollBar::kRepeatDelayTimer));
    // Ticks are delivered by hand, so the test does not wait in real time.
    vertical->SendMessage(WM_TIMER, CListScrollBar::kRepeatDelayTimer); // 250 ms
    EXPECT_EQ(list.calls, Strings{"line forward"});
    EXPECT_FALSE(vertical->HasTimer(CListScrollBar::kRepeatDelayTimer));
    // The first delay tick scrolls once and swaps the delay timer for the repeating timer.
    EXPECT_TRUE(vertical->HasTimer(CListScrollBar::kRepeatTimer));
    vertical->SendMessage(WM_TIMER, CListScrollBar::kRepeatTimer); // every 50 ms
    vertical->SendMessage(WM_TIMER, CListScrollBar::kRepeatTimer);
    // One delay tick plus two repeat ticks give three line steps.
    EXPECT_EQ(list.calls.size(), 3u);
    QTest::mouseRelease(vertical, Qt::LeftButton, {}, down);
    // The release adds one final step, bringing pos[1] to 4, and it stops the repeat timer.
    EXPECT_EQ(list.calls.size(), 4u);
    EXPECT_EQ(list.pos[1], 4);
    EXPECT_FALSE(vertical->HasTimer(CListScrollBar::kRepeatTimer));
    vertical->SendMessage(WM_TIMER, CListScrollBar::kRepeatTimer); // a late tick does nothing
    EXPECT_EQ(list.calls.size(), 4u);
}

TEST_F(ListScrollBarTest, LosingTheMouseStopsTheRepeat) {
    QTest::mousePress(vertical, Qt::LeftButton, {}, Centre(vertical->FirstArrowRect()));
    // Dropping the capture in the middle of a press must cancel the pending delay timer, and a
    // stray repeat tick afterwards must not scroll.
    CWnd::ReleaseCapture();
    EXPECT_FALSE(vertical->HasTimer(CListScrollBar::kRepeatDelayTimer));
    vertical->SendMessage(WM_TIMER, CListScrollBar::kRepeatTimer);
    EXPECT_TRUE(list.calls.empty());
}

TEST_F(ListScrollBarTest, ClicksOnTheTrackPageTowardsThePointer) {
    // Position 5 of 10 puts the thumb mid-track, which leaves room both above and below it for the
    // two page cases.
    list.pos[1] = 5;
    vertical->Update();
    const QRect thumb = vertical->ThumbRect();
    const struct {
        QPoint at;
        Strings calls;
    } cases[] = {
        {QPoint(8, thumb.bottom() + 5), {"page forward"}},
        {QPoint(8, thumb.top() - 5), {"page back"}},
        {QPoint(8, thumb.center().y()), {}}, // on the thumb: a grab, no page
    };
    for (const auto& c : cases) {
        list.calls.clear();
        // Each click may page the list, so position and thumb are reset before every case;
        // otherwise the thumb rectangle taken above would no longer match.
        list.pos[1] = 5;
        vertical->Update();
        QTest::mouseClick(vertical, Qt::LeftButton, {}, c.at);
        EXPECT_EQ(list.calls, c.calls) << c.at.y();
    }
}

TEST_F(ListScrollBarTest, DraggingTheThumbScrollsRowsOrPixels) {
    // The horizontal bar has one pixel per unit with limit 194, so a 40 px drag asks for exactly
    // 40 units and the thumb follows by 40 px.
    const QRect thumb = horizontal->ThumbRect();
    QTest::mousePress(horizontal, Qt::LeftButton, {}, thumb.center());
    QTest::mouseMove(horizontal, thumb.center() + QPoint(40, 0));
    QTest::mouseRelease(horizontal, Qt::LeftButton, {}, thumb.center() + QPoint(40, 0));
    EXPECT_EQ(list.calls, Strings{"by 40 0"});
    EXPECT_EQ(horizontal->ThumbRect().left(), thumb.left() + 40);

    list.calls.clear();
    const QRect vthumb = vertical->ThumbRect();
    QTest::mousePress(vertical, Qt::LeftButton, {}, vthumb.center());
    // Moving past the end of the track clamps the position to the limit.
    QTest::mouseMove(vertical, QPoint(8, 290)); // far past the end
    QTest::mouseRelease(vertical, Qt::LeftButton, {}, QPoint(8, 290));
    EXPECT_EQ(list.calls, Strings{"by 0 180"}); // ten rows of 18 px
    EXPECT_EQ(list.pos[1], 10);
}

TEST_F(ListScrollBarTest, AtTheLastPositionTheThumbTouchesTheDownArrow) {
    list.pos[1] = list.limit[1];
    vertical->Update();
    // The bottom() of a QRect is inclusive, hence the plus one to meet the top of the arrow.
    EXPECT_EQ(vertical->ThumbRect().bottom() + 1, vertical->SecondArrowRect().top());
    const QImage bar = Shot(vertical);
    const QImage thumbArt = Skin().vertThumb.toImage();
    EXPECT_EQ(bar.pixel(8, vertical->ThumbRect().top() + 10), thumbArt.pixel(7, 9))
        << "the thumb is drawn there";
}

TEST_F(ListScrollBarTest, AListThatCannotScrollShowsNoThumbAndIgnoresClicks) {
    // Update makes the bar take up the new limit of zero.
    list.limit[0] = 0;
    horizontal->Update();
    EXPECT_TRUE(horizontal->ThumbRect().isEmpty());
    // A click on the track and a drag from x 30 to x 200 must both leave the list untouched.
    QTest::mouseClick(horizontal, Qt::LeftButton, {}, QPoint(150, 8));
    QTest::mousePress(horizontal, Qt::LeftButton, {}, QPoint(30, 8));
    QTest::mouseMove(horizontal, QPoint(200, 8));
    QTest::mouseRelease(horizontal, Qt::LeftButton, {}, QPoint(200, 8));
    EXPECT_TRUE(list.calls.empty());
    const QImage bar = Shot(horizontal);
    const QImage track = Skin().horzSpan.toImage();
    // Every sampled pixel along row 8 must match the track art, which shows that no thumb is drawn
    // anywhere.
    for (int x : {30, 100, 200})
        EXPECT_EQ(bar.pixel(x, 8), track.pixel(0, 8)) << "only track at " << x;
}

// Builds a 300 px header with control id 77. Inserting Length at index 1 after Audio pushes Audio
// to index 2, so the columns run Title 0–120, Length 120–180 and Audio 180–270.
class SkinHeaderTest : public testing::Test {
protected:
    void SetUp() override {
        SetResourceProgram("dravik");
        LoadSkin();
        header = new CSkinHeader(&parent, 77);
        header->setGeometry(0, 0, 300, CSkinHeader::kHeight);
        header->InsertColumn(0, "Title", 120);
        header->InsertColumn(1, "Audio", 90);
        header->InsertColumn(1, "Length", 60);
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }
    TestParent parent;
    CSkinHeader* header = nullptr;
};

TEST_F(SkinHeaderTest, ColumnsLieSideBySideAndScrollWithTheList) {
    EXPECT_EQ(header->GetColumnTitle(1), "Length");
    EXPECT_EQ(header->GetItemRect(2), QRect(180, 0, 90, 16));
    // x 150 falls in Length; x 290 lies past the 270 px of columns and hits nothing.
    EXPECT_EQ(header->HitTest(QPoint(150, 5)), 1);
    EXPECT_EQ(header->HitTest(QPoint(290, 5)), -1);
    // Scrolling by 100 shifts every column left: Title now spans −100 to 20, so x 5 still hits it,
    // while the total width stays the same.
    header->SetScrollOffset(100);
    EXPECT_EQ(header->GetItemRect(0), QRect(-100, 0, 120, 16));
    EXPECT_EQ(header->HitTest(QPoint(5, 5)), 0);
    EXPECT_EQ(header->GetTotalWidth(), 270);
}

TEST_F(SkinHeaderTest, DrawsTheColumnEndsAndTitlesOverTheStrip) {
    const QImage shot = Shot(header);
    const QImage end = Skin().headerEnd.toImage();
    // Each column ends in the two-pixel headerEnd art drawn on its last two pixels: 118–119,
    // 178–179 and 268–269.
    for (int right : {120, 180, 270}) {
        EXPECT_EQ(shot.pixel(right - 2, 8), end.pixel(0, 8));
        EXPECT_EQ(shot.pixel(right - 1, 8), end.pixel(1, 8));
    }
    int dark = 0; // the title's letters
    // Counting dark pixels in the first column's text area shows that some title was drawn,
    // without tying the check to the glyph shapes of the font.
    for (int x = 20; x < 100; ++x)
        for (int y = 3; y < 13; ++y)
            dark += qGray(shot.pixel(x, y)) < 80;
    EXPECT_GT(dark, 10);
    EXPECT_EQ(shot.pixel(285, 14), shot.pixel(295, 14)) << "the strip past the last column";
}

TEST_F(SkinHeaderTest, ClicksReachTheParentAsNotificationsNamingTheColumn) {
    QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(150, 5));
    QTest::mouseClick(header, Qt::RightButton, {}, QPoint(10, 5));
    // Received filters the parent's recorded messages down to WM_NOTIFY, one for each click;
    // wParam carries the id given to the constructor.
    const auto notes = parent.Received(WM_NOTIFY);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].from, header);
    EXPECT_EQ(notes[0].code, HDN_ITEMCLICK);
    EXPECT_EQ(notes[0].wParam, 77u);
    EXPECT_EQ(notes[1].code, NM_RCLICK);
}

} // namespace
