/*
 * Checks the two-thumb range selection first as a bare model, then as the CRangeSlider control.
 * RangeSelection keeps min/max bounds and a left/right selection, tells a listener which ends it
 * had to pull inside the bounds, and converts between values and track pixels. The model tests
 * feed it reversed, out-of-range, non-finite and zero-width input. The control tests read the
 * result through GetSelection, the thumb and bar rectangles and screenshots. They also read the
 * (part, drag ended) pairs that the slider sends its parent as a registered message.
 */
#include "platform/ui/resources.h"
#include "skin/range_selection.h"
#include "skin/range_slider.h"
#include "skin/skin_table.h"
#include "tests/skin/skin_test_support.h"

#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using Notes = std::vector<std::pair<int, int>>; // (part, drag ended)

TEST(RangeSelection, BoundsAndSelectionAreOrderedAndKeptInside) {
    RangeSelection range;
    std::vector<int> told;
    range.SetListener([&](RangeSelection::Part part) { told.push_back(part); });
    // Bounds given high first are swapped into order.
    range.SetBounds(10, 0);
    EXPECT_EQ(range.Min(), 0);
    EXPECT_EQ(range.Max(), 10);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each case lists the parts the listener is told of, in order: 0 for the left end and 1 for
    // the right. An order swap alone, or a non-finite value replaced by min, tells nothing.
    const struct {
        double left, right;
        double wantLeft, wantRight;
        std::vector<int> told;
    } cases[] = {
        {2, 8, 2, 8, {}},         {8, 2, 2, 8, {}}, // the wrong way round: put in order
        {-5, 4, 0, 4, {0}},                         // left below min
        {3, 20, 3, 10, {1}},                        // right above max
        {-5, -1, 0, 0, {0, 1}},                     // both below: right follows left
        {12, 30, 10, 10, {1, 0}},                   // both above: left follows right
        {nan, 5, 0, 5, {}},                         // not a number: min
        {2, INFINITY, 0, 2, {}},                    // not finite: min, then ordered
    };
    for (const auto& c : cases) {
        told.clear();
        range.SetSelection(c.left, c.right);
        EXPECT_EQ(range.Left(), c.wantLeft) << c.left << " " << c.right;
        EXPECT_EQ(range.Right(), c.wantRight) << c.left << " " << c.right;
        EXPECT_EQ(told, c.told) << c.left << " " << c.right;
    }
}

TEST(RangeSelection, ARangeOfNoWidthOrATrackOfNoPixelsMovesNothing) {
    RangeSelection range;
    range.SetBounds(0, 0); // a file without a duration
    range.SetSelection(0, 0);
    int told = 0;
    range.SetListener([&](RangeSelection::Part) { ++told; });
    // With min equal to max, PixelOf must return 0 rather than divide by a zero span.
    EXPECT_EQ(range.PixelOf(0, 279), 0);
    EXPECT_FALSE(range.StepByKey(true, false, true, 279)); // Ctrl: not the slider's key
    // An unmodified arrow key counts as handled even though nothing can move, and no listener call
    // follows.
    EXPECT_TRUE(range.StepByKey(true, false, false, 279));
    EXPECT_EQ(told, 0);
    // Dragging the bar in a zero-width range changes nothing.
    range.DragBar(100, 279);
    range.SetBounds(0, 100);
    range.DragLeftThumb(50, 0); // before the first paint of a narrow control
    // Track widths of 0 and −10 px must not turn a drag into an infinite or NaN value.
    range.DragRightThumb(50, -10);
    EXPECT_EQ(range.Left(), 0);
    EXPECT_EQ(range.Right(), 0);
    EXPECT_TRUE(std::isfinite(range.Left()) && std::isfinite(range.Right()));
}

// A parent painted red on its left half and blue on its right.
class TwoColourParent : public TestParent {
protected:
    // The two halves let a screenshot show which part of the parent the slider copied as its
    // background.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRect(0, 0, width() / 2, height()), Qt::red);
        painter.fillRect(QRect(width() / 2, 0, width() - width() / 2, height()), Qt::blue);
    }
};

class RangeSliderTest : public testing::Test {
protected:
    // The slider is 305 px wide at x 10, so two 13 px thumbs leave a 279 px track; 900–1800 of
    // 0–3600 puts the thumbs at a quarter and at half of that track.
    void SetUp() override {
        SetResourceProgram("dravik");
        LoadSkin();
        parent.resize(700, 100);
        slider = new CRangeSlider(&parent);
        slider->setGeometry(10, 20, 305, 17);
        slider->SetBounds(0, 3600);
        slider->SetSelection(900, 1800);
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
        // Notifications sent during setup are dropped, so each test counts only its own.
        parent.messages.clear();
    }
    // Collects each registered range-changed message as a (part, drag ended) pair, taken from its
    // wParam and lParam.
    Notes Told() const {
        Notes notes;
        for (const auto& m :
             parent.Received(RegisterWindowMessage(CRangeSlider::kRangeChangedMessage)))
            notes.emplace_back(static_cast<int>(m.wParam), static_cast<int>(m.lParam));
        return notes;
    }
    void Drag(QPoint from, QPoint to) {
        QTest::mousePress(slider, Qt::LeftButton, {}, from);
        QTest::mouseMove(slider, to);
        QTest::mouseRelease(slider, Qt::LeftButton, {}, to);
    }
    std::pair<double, double> Selection() const {
        double left, right;
        slider->GetSelection(left, right);
        return {left, right};
    }
    TwoColourParent parent;
    CRangeSlider* slider = nullptr;
};

TEST_F(RangeSliderTest, ThumbsStandWhereTheirValuesFallOnTheTrack) {
    EXPECT_EQ(slider->TrackWidth(), 279);
    EXPECT_EQ(slider->LeftThumbRect(), QRect(70, 0, 13, 17)); // 279 x 0.25 = 69.75
    // The right thumb is offset by one thumb width: 279 × 0.5 = 139.5 rounds to 140, plus 13.
    EXPECT_EQ(slider->RightThumbRect(), QRect(140 + 13, 0, 13, 17));
    // The selection fills the gap from x 82 up to the right thumb, whose first column is 153.
    EXPECT_EQ(slider->SelectionRect(), QRect(82, 5, 72, 7));
    const QImage shot = Shot(slider);
    const QImage thumb = LoadBitmapImage(199);
    EXPECT_EQ(shot.pixel(70 + 6, 8), thumb.pixel(6, 8));
    // Slider x 250 lies at parent x 260, inside the red left half of the 700 px parent.
    EXPECT_EQ(shot.pixel(250, 1), QColor(Qt::red).rgb()) << "the parent's background";

    // Shrinking the slider below two thumb widths and collapsing the range must give a track of 0
    // that still paints.
    slider->resize(20, 17); // narrower than the two thumbs
    slider->SetBounds(0, 0);
    EXPECT_EQ(slider->TrackWidth(), 0);
    EXPECT_EQ(slider->LeftThumbRect().left(), 0);
    Shot(slider);
}

TEST_F(RangeSliderTest, DragsStopAtTheEndsAndAtTheOtherThumb) {
    const QPoint leftThumb = slider->LeftThumbRect().center();
    // The left thumb stops at the right thumb's value; one move note (0, 0) and one end note (0,
    // 1) are sent.
    Drag(leftThumb, leftThumb + QPoint(400, 0));
    EXPECT_EQ(Selection(), std::make_pair(1800.0, 1800.0));
    EXPECT_EQ(Told(), (Notes{{0, 0}, {0, 1}}));

    slider->SetSelection(900, 1800);
    const QPoint rightThumb = slider->RightThumbRect().center();
    Drag(rightThumb, rightThumb + QPoint(400, 0));
    EXPECT_EQ(Selection(), std::make_pair(900.0, 3600.0));

    slider->SetSelection(900, 1800);
    const QPoint bar = slider->BarRect().center();
    // Dragging the bar stops at an end but keeps the selection's 900 width.
    Drag(bar, bar - QPoint(400, 0));
    EXPECT_EQ(Selection(), std::make_pair(0.0, 900.0)) << "the bar keeps its width";
    const QPoint bar2 = slider->BarRect().center();
    Drag(bar2, bar2 + QPoint(600, 0));
    EXPECT_EQ(Selection(), std::make_pair(2700.0, 3600.0));
}

TEST_F(RangeSliderTest, EveryMoveOfADragIsToldAndLosingTheMouseEndsIt) {
    const QPoint leftThumb = slider->LeftThumbRect().center();
    QTest::mousePress(slider, Qt::LeftButton, {}, leftThumb);
    for (int i = 0; i < 3; ++i)
        QTest::mouseMove(slider, leftThumb + QPoint(0, i + 1)); // the same x each time
    // Each move is told, even when the x, and so the value, did not change.
    EXPECT_EQ(Told(), (Notes{{0, 0}, {0, 0}, {0, 0}}));
    // Losing the mouse ends the drag with its final notification.
    CWnd::ReleaseCapture();
    EXPECT_FALSE(slider->IsTracking());
    EXPECT_EQ(Told().back(), std::make_pair(0, 1));
}

TEST_F(RangeSliderTest, ArrowKeysMoveTheSelectionByOnePixelsWorth) {
    // One pixel of the 279 px track is worth 3600 / 279, about 12.9 units.
    const double step = 3600.0 / 279;
    // Both ends snap to whole pixels before stepping. 900 falls at pixel 69.75 and 1800 at 139.5,
    // so a plain Right puts the ends at pixels 71 and 141 and tells part 2. With Shift, the left
    // end only snaps to pixel 70 and part 1 is told; with Ctrl, the key is ignored.
    const struct {
        Qt::KeyboardModifiers modifiers;
        double left, right;
        Notes told;
    } cases[] = {
        {Qt::NoModifier, 71 * step, 141 * step, {{2, 0}}},
        {Qt::ShiftModifier, 70 * step, 141 * step, {{1, 0}}}, // only the right end steps
        {Qt::ControlModifier, 900, 1800, {}},
    };
    for (const auto& c : cases) {
        slider->SetSelection(900, 1800);
        parent.messages.clear();
        QTest::keyClick(slider, Qt::Key_Right, c.modifiers);
        EXPECT_DOUBLE_EQ(Selection().first, c.left);
        EXPECT_DOUBLE_EQ(Selection().second, c.right);
        EXPECT_EQ(Told(), c.told);
    }
    slider->SetSelection(0, 100);
    QTest::keyClick(slider, Qt::Key_Left);
    EXPECT_EQ(Selection(), std::make_pair(0.0, 100.0)) << "already at the start";
    slider->SetSelection(900, 900);
    QTest::keyClick(slider, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(Selection().second, Selection().first) << "never below the left end";
    // DLGC_WANTARROWS keeps the dialog from using the arrow keys to move focus.
    EXPECT_EQ(slider->SendMessage(WM_GETDLGCODE), DLGC_WANTARROWS);
}

TEST_F(RangeSliderTest, TheBackgroundCopyIsTakenAgainWhenTheSliderMoves) {
    EXPECT_EQ(Shot(slider).pixel(250, 1), QColor(Qt::red).rgb());
    // At x 380, slider x 250 lies at parent x 630, in the blue half; a red pixel there would mean
    // the old background copy was kept.
    slider->move(380, 20);
    EXPECT_EQ(Shot(slider).pixel(250, 1), QColor(Qt::blue).rgb());
}

} // namespace
