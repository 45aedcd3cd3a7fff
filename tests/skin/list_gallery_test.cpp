/*
 * Runs the skin gallery into its own list-gallery folder and checks two list pictures. The title
 * list shows its tree, a ticked chapter and an open choice popup; the cell list shows ticks, a
 * selected row and a partly filled bar. Picture converts every image to RGB32, so pixels read back
 * opaque and compare exactly with qRgb values. Row positions come from the regular 12 skin font,
 * below a 16-pixel header under kListTop.
 */
#include "platform/ui/system_colors.h"
#include "skin/skin_font.h"
#include "tests/support/test_environment.h"
#include "tools/skin-gallery/list_pictures.h"

#include <QFontMetrics>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

using namespace listpictures;

// Runs the gallery once and reads the two lists' pictures back.
class ListGalleryTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = QString::fromStdString(testsupport::testHome()) + "/list-gallery";
        QProcess gallery;
        gallery.start(SKIN_GALLERY, {folder});
        // The suite's setup fails if the gallery runs past 60 seconds, cannot start or exits
        // non-zero, and its standard error is printed.
        ASSERT_TRUE(gallery.waitForFinished(60000));
        ASSERT_EQ(gallery.exitCode(), 0) << gallery.readAllStandardError().toStdString();
    }
    static QImage Picture(const QString& name) {
        QImage image(folder + "/" + name + ".png");
        EXPECT_FALSE(image.isNull()) << name.toStdString();
        return image.convertToFormat(QImage::Format_RGB32);
    }
    static int RowHeight() {
        const QFontMetrics metrics(SkinFont(12, false));
        // Font height plus leading plus 4, e.g. 19 for a 15-pixel font with no leading.
        return metrics.height() + metrics.leading() + 4;
    }
    // A 16-pixel header, then whole rows: with height 19, row 4 starts at kListTop + 92.
    static int RowTop(int row) { return kListTop + 16 + row * RowHeight(); }
    // Counts every pixel of area, bounds inclusive, for which is returns true.
    static int Count(const QImage& image, QRect area, const std::function<bool(QRgb)>& is) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += is(image.pixel(x, y));
        return n;
    }
    static bool Green(QRgb p) { return qGreen(p) > qRed(p) + 60 && qGreen(p) > qBlue(p) + 40; }
    static bool Red(QRgb p) { return qRed(p) > 130 && qGreen(p) < 100; }
    static inline QString folder;
};

TEST_F(ListGalleryTest, TitleListShowsItsTreeTheTickedChapterAndTheOpenEditor) {
    const QImage picture = Picture("titlelist-editor-open");
    // Centres a 16-pixel icon in a row: 1 for a 19-pixel row.
    const int iconTop = (RowHeight() - 16) / 2;
    // Rows: the open title, chapters 1 to 3, the closed title. Chapter 2 is ticked.
    const QRect chapter2Box(kListLeft + 3 * 16, RowTop(2) + iconTop, 16, 16);
    // One row up is chapter 1, whose box must hold no green.
    const QRect chapter1Box = chapter2Box.translated(0, -RowHeight());
    EXPECT_GT(Count(picture, chapter2Box, Green), 5);
    EXPECT_EQ(Count(picture, chapter1Box, Green), 0);
    // The closed title's box shows a plus, the open one's a minus.
    const QPoint closedBox(kListLeft + 8, RowTop(4) + iconTop + 8);
    const QPoint openBox(kListLeft + 8, RowTop(0) + iconTop + 8);
    // Two pixels above the closed box's centre is the black vertical stroke of a plus; the open
    // box is black two to the left but not two above.
    EXPECT_EQ(picture.pixel(closedBox + QPoint(0, -2)), qRgb(0, 0, 0));
    EXPECT_EQ(picture.pixel(openBox + QPoint(-2, 0)), qRgb(0, 0, 0));
    EXPECT_NE(picture.pixel(openBox + QPoint(0, -2)), qRgb(0, 0, 0));
    // The editor's list hangs below the audio cell of chapter 2, its second entry selected.
    const int popupLeft = kListLeft + 305 + 160;
    // Just under chapter 2's row, starting 4 right of kListLeft + 465, 100 wide and 76 high.
    const QRect popup(popupLeft + 4, RowTop(3) + 2, 100, 80 - 4);
    const QColor highlight = GetSysColor(SysColor::Highlight);
    EXPECT_GT(Count(picture, popup, [&](QRgb p) { return p == highlight.rgb(); }), 100);
}

TEST_F(ListGalleryTest, CellListShowsTicksTheSelectedRowAndABarAtFortyPercent) {
    const QImage picture = Picture("celllist-five-rows");
    const int h = RowHeight();
    auto tickBox = [&](int row) { return QRect(kListLeft, RowTop(row), 20, h); };
    EXPECT_GT(Count(picture, tickBox(0), Green), 5);
    EXPECT_EQ(Count(picture, tickBox(3), Green), 0);
    const int sourceRight = kListLeft + 20 + 150;
    EXPECT_EQ(picture.pixel(sourceRight - 4, RowTop(kCellListSelectedRow) + h / 2),
              qRgb(240, 240, 240));
    EXPECT_EQ(picture.pixel(sourceRight - 4, RowTop(0) + h / 2), qRgb(220, 220, 220));
    // The bar spans the progress cell less its margins; 40 % of it is filled red.
    const int barLeft = kListLeft + 20 + 150 + 80 + 3;
    const int barWidth = 250 - 7;
    // The progress cell's 250 less 7 gives 243; at 40 percent, 9720 / 100 truncates to 97.
    const int filled = barWidth * kCellListBarPercent / 100;
    const int middle = RowTop(kCellListBarRow) + h / 2;
    // Both samples skip 2 pixels at each end of their part: 93 pixels before the fill's edge, more
    // than 46 of them red, and 142 after it, none red.
    const int redBefore = Count(picture, QRect(barLeft + 2, middle, filled - 4, 1), Red);
    const int redAfter =
        Count(picture, QRect(barLeft + filled + 2, middle, barWidth - filled - 4, 1), Red);
    EXPECT_GT(redBefore, (filled - 4) / 2);
    EXPECT_EQ(redAfter, 0);
}

} // namespace
