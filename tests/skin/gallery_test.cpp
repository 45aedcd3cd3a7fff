/*
 * Starts the skin gallery program once for the suite and lets it write its PNG pictures into a
 * folder under the test home. The tests then check chosen pixels of those pictures against fixed
 * colours, sizes, resource bitmaps and positions worked out from the skin font's metrics. Picture
 * loads a file by name and records a failure when it cannot be read. The colour tests Bluish,
 * Reddish, Green and Red accept a range rather than one exact value. Tests that compare with
 * LoadBitmapImage first pick the program with SetResourceProgram.
 */
#include "platform/ui/resources.h"
#include "platform/ui/system_colors.h"
#include "skin/skin_font.h"
#include "tests/support/test_environment.h"
#include "tools/skin-gallery/list_pictures.h"

#include <QFontMetrics>
#include <QImage>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs the gallery once for every test of this file and reads its pictures back.
class GalleryTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = QString::fromStdString(testsupport::testHome()) + "/gallery";
        QProcess gallery;
        gallery.start(SKIN_GALLERY, {folder});
        // Waits at most 60 seconds; waitForFinished also returns false when the process could not
        // start, and a non-zero exit prints the gallery's standard error.
        ASSERT_TRUE(gallery.waitForFinished(60000));
        ASSERT_EQ(gallery.exitCode(), 0) << gallery.readAllStandardError().toStdString();
    }
    static QImage Picture(const QString& name) {
        QImage image(folder + "/" + name + ".png");
        EXPECT_FALSE(image.isNull()) << name.toStdString();
        return image;
    }
    // Blue must exceed red by more than 60: (40, 90, 200) passes, a mid grey (128, 128, 128) does
    // not.
    static bool Bluish(QRgb p) { return qBlue(p) > qRed(p) + 60; }
    // Strong red with little green: (200, 50, 50) passes, a pink (200, 140, 140) fails on green.
    static bool Reddish(QRgb p) { return qRed(p) > 180 && qGreen(p) < 110; }
    // Set once in SetUpTestSuite and read by every test's Picture calls.
    static inline QString folder;
};

TEST_F(GalleryTest, CheckBoxShowsTheUncheckedAndTheCheckedIcon) {
    // The point (22, 44) must be non-bluish in the normal picture and bluish in the checked one.
    const QPoint iconFill(8 + 3 + 11, 32 + 12); // inside the box, off the tick
    EXPECT_FALSE(Bluish(Picture("button-checkbox-normal").pixel(iconFill)));
    EXPECT_TRUE(Bluish(Picture("button-checkbox-checked").pixel(iconFill)));
}

TEST_F(GalleryTest, IconButtonTurnsToItsHotIconAndMovesWhenPressed) {
    // An 18 by 18 square at (36, 35): the normal icon may have no reddish pixel there, and the hot
    // one more than 50 of its 324.
    const QRect icon(15 + 21, 32 + 3, 18, 18);
    auto reddishIn = [](const QImage& image, QRect area) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += Reddish(image.pixel(x, y));
        return n;
    };
    const QImage normal = Picture("button-icon-normal");
    const QImage hot = Picture("button-icon-hot");
    const QImage pressed = Picture("button-icon-pressed");
    EXPECT_EQ(reddishIn(normal, icon), 0);
    EXPECT_GT(reddishIn(hot, icon), 50);
    const QRect disc = icon.adjusted(4, 4, -4, -4); // opaque: no background shows through
    // The inner 10 by 10 square at (40, 39) skips the icon's edges; the pressed picture must show
    // exactly the same pixels one step right and down, at (41, 40).
    EXPECT_EQ(pressed.copy(disc.translated(1, 1)), hot.copy(disc));
}

TEST_F(GalleryTest, MessageBoxHasItsSizeEdgesAndButtonFace) {
    const QFontMetrics metrics(SkinFont(12, true));
    const int h = metrics.height() + 1;
    // Expected sizes come from the skin font at run time rather than fixed numbers: h is one more
    // than the bold 12 font's height, w the message's text advance plus 10.
    const int w = metrics.horizontalAdvance("Please close the DVD-Rom.") + 10;
    // Each program widens the box past the text by its own margin with a floor of 180, and the
    // thresholds meet that floor exactly (120 + 60 and 128 + 52 both give 180): with w = 100 both
    // boxes are 180 wide, with w = 150 they are 210 and 202.
    const std::pair<QString, int> widths[] = {{"dravik", w >= 120 ? w + 60 : 180},
                                              {"pellox", w >= 128 ? w + 52 : 180}};
    for (const auto& [program, width] : widths) {
        const QImage box = Picture("messagebox-" + program + "-information-ok");
        // The whole box is h + 102 high, e.g. 119 for h = 17.
        ASSERT_EQ(box.size(), QSize(width, h + 102));
        // The left edge at 60 down is light grey 179; the right edge and the bottom row near the
        // right corner are dark grey 96.
        EXPECT_EQ(box.pixel(0, 60), qRgb(179, 179, 179));
        EXPECT_EQ(box.pixel(width - 1, 60), qRgb(96, 96, 96));
        EXPECT_EQ(box.pixel(width - 10, h + 101), qRgb(96, 96, 96));
        // For width 180, ok is 55: the face is sampled at x 57 on one row and x 121 on a lower
        // one, and x 52, just left of it, must differ.
        const int ok = width / 2 - 35;
        EXPECT_EQ(box.pixel(ok + 2, h + 64), box.pixel(ok + 66, h + 79)) << "plain button face";
        EXPECT_NE(box.pixel(ok + 2, h + 64), box.pixel(ok - 3, h + 64)) << "OK at its place";
        // The icon sample's y is half of h + 70 plus 16; for h = 17 that is 43 + 16 = 59.
        EXPECT_TRUE(Bluish(box.pixel(4 + 7, (h + 70) / 2 + 16))) << "information icon";
    }
    const QImage error = Picture("messagebox-dravik-error-yesno");
    // The error box is sampled one pixel further left than the information icon and must be
    // reddish instead of bluish.
    EXPECT_TRUE(Reddish(error.pixel(4 + 6, (h + 70) / 2 + 16))) << "error icon";
}

TEST_F(GalleryTest, MainWindowsAreSeeThroughOutsideTheirShape) {
    const QImage ripper = Picture("mainwindow-dravik");
    const QImage converter = Picture("mainwindow-pellox");
    // The window sizes are fixed per program and do not depend on the font.
    EXPECT_EQ(ripper.size(), QSize(827, 629));
    EXPECT_EQ(converter.size(), QSize(825, 550));
    for (const QImage& window : {ripper, converter}) {
        // Both corners are fully transparent, while the centre and the middle of the second row
        // are fully opaque.
        EXPECT_EQ(qAlpha(window.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(window.pixel(window.width() - 1, window.height() - 1)), 0);
        EXPECT_EQ(qAlpha(window.pixel(window.width() / 2, window.height() / 2)), 255);
        EXPECT_EQ(qAlpha(window.pixel(window.width() / 2, 1)), 255);
    }
}

TEST_F(GalleryTest, FadedPictureEndsAsTheBitmap) {
    // SetResourceProgram must come before LoadBitmapImage, which reads that program's bitmaps.
    SetResourceProgram("dravik");
    const QImage bitmap = LoadBitmapImage(190);
    const QImage done = Picture("fade-done");
    const QImage halfway = Picture("fade-halfway");
    // The fade is drawn 10 pixels in, so bitmap pixel (118, 60) sits at (128, 70); the finished
    // fade matches it exactly and the halfway one does not.
    EXPECT_EQ(done.pixel(10 + 118, 10 + 60), bitmap.pixel(118, 60));
    EXPECT_NE(halfway.pixel(10 + 118, 10 + 60), bitmap.pixel(118, 60));
}

TEST_F(GalleryTest, RangeSliderShowsBothThumbsAndTheSelectionBetween) {
    SetResourceProgram("dravik");
    const QImage slider = Picture("rangeslider-selection");
    // Offset of the slider in its picture; the lower thumb starts at 70 and the upper at 222, and
    // each is compared with its own bitmap at (6, 8).
    const QPoint origin(10, 30);
    EXPECT_EQ(slider.pixel(origin + QPoint(70 + 6, 8)), LoadBitmapImage(199).pixel(6, 8));
    EXPECT_EQ(slider.pixel(origin + QPoint(209 + 13 + 6, 8)), LoadBitmapImage(200).pixel(6, 8));
    // Between the thumbs, at x 150, the bar is bluish; at 40, left of the lower thumb, it is not.
    EXPECT_TRUE(Bluish(slider.pixel(origin + QPoint(150, 8)))) << "the selection bar";
    EXPECT_FALSE(Bluish(slider.pixel(origin + QPoint(40, 8)))) << "track outside it";
}

TEST_F(GalleryTest, ComboDropDownHighlightsItsHotEntryAndScrollsWithABar) {
    // One drop-down entry is the regular 12 font's height plus 4.
    const int line = QFontMetrics(SkinFont(12, false)).height() + 4;
    const QPoint drop(20, 48); // below the box
    const QImage open = Picture("combo-open");
    const QImage withBar = Picture("combo-open-bar");
    const QPoint hotFrame = drop + QPoint(5 + 10, 2 * line + 3);
    EXPECT_EQ(open.pixel(hotFrame), qRgb(180, 180, 180)) << "the hot entry's sunken frame";
    // 13 pixels in from the right of a 120-wide drop-down and 60 down: this pixel is black only in
    // the picture with a bar.
    const QPoint barEdge = drop + QPoint(120 - 13, 60);
    EXPECT_EQ(withBar.pixel(barEdge), qRgb(0, 0, 0)) << "the bar's dark edge";
    EXPECT_NE(open.pixel(barEdge), qRgb(0, 0, 0));
    EXPECT_EQ(open.height(), drop.y() + 9 * line + 5) << "nine entries, no bar";
}

TEST_F(GalleryTest, ListBarsShowAThumbOnlyWhenTheListCanScroll) {
    const QImage thumb = Picture("listbars-thumb");
    const QImage none = Picture("listbars-nothumb");
    // That lands at (278, 84), which is bluish only in the picture where the list can scroll.
    const QPoint inThumb(270 + 8, 46 + 28 + 10); // position 3 of 10 on a 166 px bar
    EXPECT_TRUE(Bluish(thumb.pixel(inThumb)));
    EXPECT_FALSE(Bluish(none.pixel(inThumb)));
    // That is (86, 204) on the horizontal bar, with 61.5 cut to 61.
    const QPoint horizontalThumb(10 + 61 + 15, 46 + 150 + 8); // starts at 3 x 15.5 + 15
    EXPECT_TRUE(Bluish(thumb.pixel(horizontalThumb)));
    EXPECT_FALSE(Bluish(none.pixel(horizontalThumb)));
    SetResourceProgram("dravik");
    // Two pixels in from the column's right end at 130, the picture repeats column 0 of bitmap
    // 161.
    EXPECT_EQ(thumb.pixel(10 + 120 - 2, 46 + 8), LoadBitmapImage(161).pixel(0, 8)) << "column end";
}

TEST_F(GalleryTest, TrackBarThumbsShowTheirThreeFrames) {
    SetResourceProgram("dravik");
    const QImage bars = Picture("trackbar-frames");
    const QImage frames = LoadBitmapImage(137);
    for (int frame = 0; frame < 3; ++frame) {
        // Thumbs sit at 30, 50 and 70 percent of 294 pixels, truncated, giving lefts 98, 157 and
        // 215, with rows 24 apart and tops 37, 61 and 85; each is compared with column 3, 9 or 15
        // of bitmap 137.
        const int left = 10 + (30 + 20 * frame) * 294 / 100;
        const int top = 34 + frame * 24 + 3;
        EXPECT_EQ(bars.pixel(left + 3, top + 6), frames.pixel(frame * 6 + 3, 6)) << frame;
    }
}

TEST_F(GalleryTest, PathBoxAndProgressBars) {
    const QImage path = Picture("pathbox");
    int dark = 0;
    // Counts dark pixels (grey below 100) in the 7 by 14 block with x 13 to 19 and y 34 to 47.
    for (int y = 34; y < 48; ++y)
        for (int x = 13; x < 20; ++x)
            dark += qGray(path.pixel(x, y)) < 100;
    EXPECT_GT(dark, 3) << "the path in black from x = 3";

    // Samples at x 71 and 191 on row 41: the empty bar shows no blue at 71, the half bar shows
    // blue at 71 but not at 191, and the full bar shows blue at 191.
    const QPoint early(11 + 60, 33 + 8), late(11 + 180, 33 + 8);
    const QImage none = Picture("progress-0"), half = Picture("progress-50"),
                 full = Picture("progress-100");
    EXPECT_FALSE(Bluish(none.pixel(early)));
    EXPECT_TRUE(Bluish(half.pixel(early)));
    EXPECT_FALSE(Bluish(half.pixel(late)));
    EXPECT_TRUE(Bluish(full.pixel(late)));
}

// The two lists' pictures: rows below a 16-pixel header, as high as the list font asks.
int ListRowHeight() {
    // Font height plus leading plus 4, e.g. 15 + 0 + 4 = 19.
    const QFontMetrics metrics(SkinFont(12, false));
    return metrics.height() + metrics.leading() + 4;
}
int RowTop(int row) {
    // With height 19, row 2 starts at kListTop + 16 + 38.
    return listpictures::kListTop + 16 + row * ListRowHeight();
}
// QRect's bottom and right are inclusive (top + height - 1), so each pixel of area is visited
// once.
int Count(const QImage& image, QRect area, const std::function<bool(QRgb)>& is) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += is(image.pixel(x, y));
    return n;
}
// Green must beat red by more than 60 and blue by more than 40.
bool Green(QRgb p) {
    return qGreen(p) > qRed(p) + 60 && qGreen(p) > qBlue(p) + 40;
}
bool Red(QRgb p) {
    return qRed(p) > 130 && qGreen(p) < 100;
}

TEST_F(GalleryTest, TitleListShowsItsTreeTheTickedChapterAndTheOpenEditor) {
    // Converting to RGB32 makes every pixel read back opaque, so exact matches against the opaque
    // qRgb values do not depend on the stored alpha.
    const QImage picture = Picture("titlelist-editor-open").convertToFormat(QImage::Format_RGB32);
    // Offset that centres a 16-pixel icon in a row; with row height 19 it is 1.
    const int iconTop = (ListRowHeight() - 16) / 2;
    // Rows: the open title, chapters 1 to 3, the closed title. Chapter 2 is ticked.
    const QRect chapter2Box(listpictures::kListLeft + 3 * 16, RowTop(2) + iconTop, 16, 16);
    // Chapter 1 is the same box one row higher, and it must hold no green.
    const QRect chapter1Box = chapter2Box.translated(0, -ListRowHeight());
    EXPECT_GT(Count(picture, chapter2Box, Green), 5);
    EXPECT_EQ(Count(picture, chapter1Box, Green), 0);
    // The closed title's box shows a plus, the open one's a minus.
    const QPoint closedBox(listpictures::kListLeft + 8, RowTop(4) + iconTop + 8);
    // Two pixels above the closed box's centre is black, the vertical stroke of a plus; the open
    // box is black two to the left but not two above, which only a minus gives.
    const QPoint openBox(listpictures::kListLeft + 8, RowTop(0) + iconTop + 8);
    EXPECT_EQ(picture.pixel(closedBox + QPoint(0, -2)), qRgb(0, 0, 0));
    EXPECT_EQ(picture.pixel(openBox + QPoint(-2, 0)), qRgb(0, 0, 0));
    EXPECT_NE(picture.pixel(openBox + QPoint(0, -2)), qRgb(0, 0, 0));
    // The editor's list hangs below the audio cell of chapter 2, its second entry selected.
    const int popupLeft = listpictures::kListLeft + 305 + 160;
    // Starts 2 below the top of row 3, just under chapter 2, and 4 right of the audio cell's left
    // at kListLeft + 465; it is 100 by 76.
    const QRect popup(popupLeft + 4, RowTop(3) + 2, 100, 80 - 4);
    const QColor highlight = GetSysColor(SysColor::Highlight);
    // More than 100 pixels there must be exactly the system highlight colour.
    EXPECT_GT(Count(picture, popup, [&](QRgb p) { return p == highlight.rgb(); }), 100);
}

TEST_F(GalleryTest, CellListShowsTicksTheSelectedRowAndABarAtFortyPercent) {
    const QImage picture = Picture("celllist-five-rows").convertToFormat(QImage::Format_RGB32);
    const int h = ListRowHeight();
    // The first 20 pixels of a row hold its tick box.
    auto tickBox = [&](int row) { return QRect(listpictures::kListLeft, RowTop(row), 20, h); };
    EXPECT_GT(Count(picture, tickBox(0), Green), 5);
    EXPECT_EQ(Count(picture, tickBox(3), Green), 0);
    // Four pixels left of the source cell's right edge, the selected row is grey 240 and row 0
    // grey 220.
    const int sourceRight = listpictures::kListLeft + 20 + 150;
    EXPECT_EQ(picture.pixel(sourceRight - 4, RowTop(listpictures::kCellListSelectedRow) + h / 2),
              qRgb(240, 240, 240));
    EXPECT_EQ(picture.pixel(sourceRight - 4, RowTop(0) + h / 2), qRgb(220, 220, 220));
    // The bar spans the progress cell less its margins; 40 % of it is filled red.
    const int barLeft = listpictures::kListLeft + 20 + 150 + 80 + 3;
    const int barWidth = 250 - 7;
    // At 40 percent, 243 * 40 / 100 truncates to 97.
    const int filled = barWidth * listpictures::kCellListBarPercent / 100;
    const int middle = RowTop(listpictures::kCellListBarRow) + h / 2;
    // Each sampled line skips 2 pixels at both ends of its part so the fill's edge is not counted:
    // redBefore covers 93 pixels and must exceed 46, redAfter covers 142 and must be 0.
    const int redBefore = Count(picture, QRect(barLeft + 2, middle, filled - 4, 1), Red);
    const int redAfter =
        Count(picture, QRect(barLeft + filled + 2, middle, barWidth - filled - 4, 1), Red);
    EXPECT_GT(redBefore, (filled - 4) / 2);
    EXPECT_EQ(redAfter, 0);
}

} // namespace
