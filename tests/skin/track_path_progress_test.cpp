/*
 * Tests the track bar arithmetic, the bitmap slider and its thumb, the skinned path box, the
 * progress-piece layout and the skinned progress bar. TrackBarRange and ProgressPieces are checked
 * as plain calculations. The controls sit on a TestParent, so that screenshots and the WM_HSCROLL
 * messages the parent records can be compared with the bitmaps they are drawn from.
 */
#include "platform/ui/control_messages.h"
#include "platform/ui/resources.h"
#include "skin/bitmap_slider.h"
#include "skin/progress_pieces.h"
#include "skin/skin_path_box.h"
#include "skin/skin_progress_bar.h"
#include "skin/skin_table.h"
#include "skin/track_bar_range.h"
#include "tests/skin/skin_test_support.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <cstring>
#include <gtest/gtest.h>

namespace {

TEST(TrackBarRange, TipsArePercentOfTheMaximum) {
    const struct {
        int min, max, pos;
        int percent;
    } cases[] = {{0, 100, 25, 25}, {0, 120, 60, 50}, {0, 0, 0, 0}, {0, 100, 250, 100}};
    for (const auto& c : cases) {
        TrackBarRange range;
        range.SetRange(c.min, c.max);
        range.SetPos(c.pos);
        EXPECT_EQ(range.Percent(), c.percent) << c.pos << " of " << c.max;
    }
    TrackBarRange empty;
    empty.SetRange(5, 5);
    // In a range with no span (5..5) the thumb stays at the left edge, and any point maps to the
    // minimum, 5.
    EXPECT_EQ(empty.ThumbLeft(300, 6), 0);
    EXPECT_EQ(empty.PositionAt(100, 300, 6), 5);
}

class BitmapSliderTest : public testing::Test {
protected:
    void SetUp() override {
        SetResourceProgram("dravik");
        LoadSkin();
        parent.resize(400, 60);
        slider = new CBitmapSlider(&parent);
        slider->move(47, 20);
        // Bitmap 137 holds thumb frames 6 wide and 12 high; the offset of 3 puts the thumb 3 px
        // down.
        slider->SetThumbBitmap(137, 6, 12);
        slider->SetChannelBitmaps(138, 139);
        slider->SetThumbOffset(3);
        slider->SetRange(0, 100);
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }
    TestParent parent;
    CBitmapSlider* slider = nullptr;
};

TEST_F(BitmapSliderTest, ChannelsSizeTheControlAndTheThumbSitsAtItsPosition) {
    // The channel bitmaps give the control its size of 300 by 15.
    EXPECT_EQ(slider->size(), QSize(300, 15));
    // Three frames: Normal, Hot and Pressed.
    EXPECT_EQ(slider->Thumb()->Strip().FrameCount(), 3);
    slider->SendMessage(TBM_SETPOS, 1, 50);
    // The thumb travels 300 - 6 = 294 px, so 50 of 0..100 puts its left edge at 147, and the
    // offset puts its top at 3.
    EXPECT_EQ(slider->ThumbRect(), QRect(147, 3, 6, 12));
    EXPECT_EQ(slider->Thumb()->geometry(), slider->ThumbRect());
    const QImage shot = Shot(slider);
    const QImage before = LoadBitmapImage(139), after = LoadBitmapImage(138);
    // Left of the thumb, the channel is drawn from bitmap 139; right of it, from 138.
    EXPECT_EQ(shot.pixel(100, 7), before.pixel(100, 7)) << "played part";
    EXPECT_EQ(shot.pixel(200, 7), after.pixel(200, 7)) << "the rest";
    EXPECT_EQ(slider->TipText(), "50%");
    slider->SetRange(0, 120);
    slider->SetPos(60);
    EXPECT_EQ(slider->TipText(), "50%");
    slider->SetPos(25);
    // The tip is recomputed when the range changes: position 25 reads 25% once the range is 0..100
    // again. toolTip follows it.
    slider->SetRange(0, 100);
    EXPECT_EQ(slider->TipText(), "25%");
    EXPECT_EQ(slider->toolTip(), "25%");
    QTest::mouseMove(slider, QPoint(200, 7));
    // Hovering only starts the tip timer; the tip does not appear at once.
    EXPECT_TRUE(slider->HasTimer(CBitmapSlider::kTipTimer)) << "the tip shows after 100 ms";
}

TEST_F(BitmapSliderTest, TheWheelChangesNothing) {
    slider->SetPos(40);
    QWheelEvent wheel(QPointF(100, 7), slider->mapToGlobal(QPointF(100, 7)), {}, {0, -120},
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(slider, &wheel);
    QWheelEvent onThumb(QPointF(2, 2), slider->Thumb()->mapToGlobal(QPointF(2, 2)), {}, {0, 120},
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(slider->Thumb(), &onThumb);
    EXPECT_EQ(slider->GetPos(), 40);
    // Neither wheel event moves the position or sends a scroll message to the parent.
    EXPECT_TRUE(parent.Received(WM_HSCROLL).empty());
}

TEST_F(BitmapSliderTest, TheThumbShowsItsFramesAndDragsThePosition) {
    CBitmapSliderThumb* thumb = slider->Thumb();
    EXPECT_EQ(thumb->CurrentFrame(), CBitmapSliderThumb::Normal);
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), thumb->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(thumb, &enter);
    EXPECT_EQ(thumb->CurrentFrame(), CBitmapSliderThumb::Hot);
    QTest::mousePress(thumb, Qt::LeftButton, {}, QPoint(3, 6));
    EXPECT_EQ(thumb->CurrentFrame(), CBitmapSliderThumb::Pressed);
    // The grab point moves 147 px, which takes the thumb's left edge from 0 to 147, half of its
    // 294 px travel, so 50.
    QTest::mouseMove(thumb, QPoint(3 + 147, 6));
    EXPECT_EQ(slider->GetPos(), 50);
    QTest::mouseRelease(thumb, Qt::LeftButton, {}, thumb->rect().center());
    EXPECT_EQ(thumb->CurrentFrame(), CBitmapSliderThumb::Hot);
    std::vector<int> codes;
    for (const auto& m : parent.Received(WM_HSCROLL))
        codes.push_back(LOWORD(m.wParam));
    // Dragging sends track codes first; the release ends with a position code followed by
    // end-track.
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes.front(), TB_THUMBTRACK);
    EXPECT_EQ(std::vector<int>(codes.end() - 2, codes.end()),
              (std::vector<int>{TB_THUMBPOSITION, TB_ENDTRACK}));

    const QImage frames = LoadBitmapImage(137);
    // The hot frame is the second 6 px frame of bitmap 137, so the thumb's pixel (3,6) is the
    // bitmap's pixel (9,6).
    EXPECT_EQ(thumb->grab().toImage().pixel(3, 6), frames.pixel(6 + 3, 6))
        << "the hot frame is drawn";
}

TEST(SkinPathBox, HoldsAnyLengthAndCopiesOnlyWhatFits) {
    TestParent parent;
    SetResourceProgram("dravik");
    LoadSkin();
    auto* box = new CSkinPathBox(&parent);
    box->setGeometry(10, 10, 200, 18);
    const QString longPath = "/media/" + QString(2000, 'x') + "/";
    box->SetText(longPath);
    // A 2000-character path is kept whole.
    EXPECT_EQ(box->GetText(), longPath);
    char buffer[16];
    std::strcpy(buffer, "untouched");
    const QString path = "/home/ann/psp/"; // 14 bytes
    box->SetText(path);
    // Copying needs room for the 14 bytes plus a terminating null. With 14 it fails and leaves the
    // buffer as it was; with 15 it succeeds.
    EXPECT_FALSE(box->GetText(buffer, 14));
    EXPECT_STREQ(buffer, "untouched");
    EXPECT_TRUE(box->GetText(buffer, 15));
    EXPECT_STREQ(buffer, "/home/ann/psp/");

    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    box->SetText("/home/ann/videos/" + QString(60, 'w'));
    const QImage shot = Shot(box);
    const QImage face = Skin().editBack.toImage();
    // Column 1 of the box shows column 0 of the edit face bitmap.
    EXPECT_EQ(shot.pixel(1, 9), face.pixel(0, 9)) << "face before the text";
    int dark = 0, darkAtTheEnd = 0;
    for (int y = 3; y < 15; ++y) {
        dark += qGray(shot.pixel(4, y)) < 100 || qGray(shot.pixel(5, y)) < 100;
        // A long path is not cut short: its text reaches x 197 of the 200 px box.
        darkAtTheEnd += qGray(shot.pixel(197, y)) < 100;
    }
    EXPECT_GT(dark, 0) << "text from x = 3";
    EXPECT_GT(darkAtTheEnd, 0) << "a long path runs to the edge";
}

TEST(ProgressPieces, StartFullAndOverfullBars) {
    using P = ProgressPieces::Piece;
    // Width 100, pieces of 10 and position 0 in 0..100. The end sits one piece in, at 10, and last
    // sits at 90, one piece short of the width.
    const auto at0 = ProgressPieces::Compute(100, 10, 0, 0, 100);
    EXPECT_EQ(at0.end, 10);
    EXPECT_EQ(at0.last, 90);
    const std::vector<P> start{{7, 90}, {7, 80}, {7, 70}, {7, 60}, {7, 50}, {7, 40},
                               {7, 30}, {7, 20}, {4, 10}, {4, 0},  {3, 5},  {6, 20},
                               {0, 0},  {8, 90}, {2, 0},  {5, 10}};
    EXPECT_EQ(at0.pieces, start);
    const auto full = ProgressPieces::Compute(100, 10, 100, 0, 100);
    // A full bar ends at 90, and both its first and last pieces sit at 90.
    EXPECT_EQ(full.end, 90);
    EXPECT_EQ(full.pieces.back(), (P{5, 90}));
    EXPECT_EQ(full.pieces[0], (P{4, 90}));

    // A range with no span lays out like position 0.
    EXPECT_EQ(ProgressPieces::Compute(100, 10, 50, 50, 50).end, 10) << "an empty range";
    EXPECT_TRUE(ProgressPieces::Compute(100, 0, 50, 0, 100).pieces.empty()) << "pieces of no width";
    // A 15 px bar with 10 px pieces yields no pieces at all.
    EXPECT_TRUE(ProgressPieces::Compute(15, 10, 5, 0, 100).pieces.empty()) << "too narrow";
}

class SkinProgressBarTest : public testing::Test {
protected:
    void SetUp() override {
        SetResourceProgram("dravik");
        LoadSkin();
        parent.resize(300, 80);
        placeholder = new CWnd(&parent, 1081);
        placeholder->setGeometry(10, 20, 202, 18);
        bar = new CSkinProgressBar(placeholder, 100, 186);
        bar->SetRange(0, 100, 1, false, true);
        // The bar starts at 0.
        bar->SetPos(0, true);
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }
    TestParent parent;
    CWnd* placeholder = nullptr;
    CSkinProgressBar* bar = nullptr;
};

TEST_F(SkinProgressBarTest, LiesOverItsPlaceholderAndShowsItsPieces) {
    EXPECT_EQ(bar->geometry(), placeholder->geometry());
    // Bitmap 186 gives pieces 10 px wide.
    EXPECT_EQ(bar->PieceWidth(), 10);
    // The follow timer is running from construction on.
    EXPECT_TRUE(bar->HasTimer(CSkinProgressBar::kFollowTimer));
    Shot(bar);
    // LastPainted holds the layout of the latest paint, so a Shot is taken first.
    EXPECT_EQ(bar->LastPainted().end, 10);
    // 250 is clamped to the maximum, 100, and the position from before the call comes back.
    EXPECT_EQ(bar->SetPos(250, true), 0) << "returns the previous position";
    EXPECT_EQ(bar->GetPos(), 100);
    const QImage full = Shot(bar);
    EXPECT_EQ(bar->LastPainted().end, 190);
    const QImage empty = (bar->SetPos(0, true), Shot(bar));
    // x = 101 lies just past the middle of the bar: blue when full, close to grey when empty.
    EXPECT_GT(qBlue(full.pixel(1 + 100, 9)), qRed(full.pixel(1 + 100, 9)) + 60) << "filled";
    EXPECT_LT(std::abs(qBlue(empty.pixel(1 + 100, 9)) - qRed(empty.pixel(1 + 100, 9))), 40)
        << "grey track";
}

TEST_F(SkinProgressBarTest, FollowsItsPlaceholderOnTheNextTick) {
    placeholder->setGeometry(40, 50, 150, 18);
    // The timer message is sent directly, so the test does not wait for a tick.
    bar->SendMessage(WM_TIMER, CSkinProgressBar::kFollowTimer);
    EXPECT_EQ(bar->geometry(), QRect(40, 50, 150, 18));
    // A placeholder this small is ignored, and the bar keeps its last geometry.
    placeholder->setGeometry(40, 50, 2, 2); // too small to follow
    bar->SendMessage(WM_TIMER, CSkinProgressBar::kFollowTimer);
    EXPECT_EQ(bar->geometry(), QRect(40, 50, 150, 18));
}

TEST(SkinProgressBar, ABitmapOfNoPiecesDrawsNothingAndDoesNotHang) {
    SetResourceProgram("dravik");
    TestParent parent;
    auto* placeholder = new CWnd(&parent, 1081);
    placeholder->setGeometry(10, 20, 200, 18);
    auto* bar = new CSkinProgressBar(placeholder, 100, 201); // 3 px wide: no piece of a ninth
    bar->SetPos(50, true);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    Shot(bar);
    // Shot returns, so the paint finishes, and it records no pieces.
    EXPECT_TRUE(bar->LastPainted().pieces.empty());
}

} // namespace
