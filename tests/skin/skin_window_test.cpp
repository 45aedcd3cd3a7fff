/*
 * Checks the skin's window shaping and dialog background. RegionFromBitmap must keep exactly the
 * pixels outside the transparent colour range, and each program's background bitmap 185 must give
 * a region covering only its non-green pixels. PaintSkinnedDialogBackground must cover the whole
 * window with a title strip, a tiled body and a two-tone edge.
 */
#include "platform/ui/resources.h"
#include "skin/region_from_bitmap.h"
#include "skin/skin_table.h"
#include "skin/skinned_dialog_background.h"

#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

const QRgb kGreen = qRgb(0, 255, 0);

TEST(RegionFromBitmap, LeavesOutExactlyThePixelsInTheTransparentRange) {
    QImage image(6, 3, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(0, 0, kGreen);
    image.setPixel(1, 0, kGreen);
    image.setPixel(4, 1, kGreen);
    image.setPixel(5, 2, qRgb(2, 255, 1)); // inside a tolerance of 2
    image.setPixel(3, 2, qRgb(0, 254, 0)); // below the transparent colour: never cut

    // With tolerance 0 only pure (0,255,0) is cut, so the region must match the non-green pixels
    // one for one.
    const QRegion exact = RegionFromBitmap(image, QColor(0, 255, 0), 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(exact.contains(QPoint(x, y)), image.pixel(x, y) != kGreen) << x << "," << y;

    // With base (0,253,0) and tolerance 2, each channel may run from the base up to the base plus
    // 2. Both (2,255,1) and (0,254,0) fall inside and are cut, while white is kept.
    const QRegion tolerant = RegionFromBitmap(image, QColor(0, 253, 0), 2);
    EXPECT_FALSE(tolerant.contains(QPoint(5, 2)));
    EXPECT_FALSE(tolerant.contains(QPoint(3, 2)));
    EXPECT_TRUE(tolerant.contains(QPoint(2, 0)));

    // A null image yields an empty region rather than failing.
    EXPECT_TRUE(RegionFromBitmap(QImage(), QColor(0, 255, 0), 0).isEmpty());
}

TEST(RegionFromBitmap, ShapesEachMainWindowByItsBackground) {
    for (const char* program : {"dravik", "pellox"}) {
        SetResourceProgram(program);
        const QImage background = LoadBitmapImage(185);
        const QRegion region = RegionFromBitmap(background, QColor(0, 255, 0), 0);
        long inside = 0, opaque = 0;
        // QRegion's rectangles do not overlap, so summing their areas counts each kept pixel once
        // and can be compared with the opaque pixel count.
        for (const QRect& rect : region)
            inside += static_cast<long>(rect.width()) * rect.height();
        for (int y = 0; y < background.height(); ++y)
            for (int x = 0; x < background.width(); ++x)
                opaque += background.pixel(x, y) != kGreen;
        EXPECT_EQ(inside, opaque) << program;
        // Both backgrounds are expected to be transparent at the top-left corner and solid at the
        // centre.
        EXPECT_FALSE(region.contains(QPoint(0, 0))) << program;
        EXPECT_TRUE(region.contains(QPoint(background.width() / 2, background.height() / 2)));
    }
    // Leaves the resource program at the one the other tests in this file select.
    SetResourceProgram("dravik");
}

TEST(SkinnedDialogBackground, TilesTheBodyUnderTheTitleStripWithinALightAndDarkEdge) {
    SetResourceProgram("dravik");
    LoadSkin();
    QWidget window;
    window.resize(200, 400); // taller than one body tile
    QImage image(window.size(), QImage::Format_RGB32);
    // Magenta marks any pixel the painter leaves alone, which the loop at the end looks for.
    image.fill(Qt::magenta);
    QPainter painter(&image);
    PaintSkinnedDialogBackground(&window, painter);
    painter.end();

    // The left column and top row are light (179); the right column and bottom row are dark (96).
    EXPECT_EQ(image.pixel(0, 100), qRgb(179, 179, 179));
    EXPECT_EQ(image.pixel(100, 0), qRgb(179, 179, 179));
    EXPECT_EQ(image.pixel(199, 100), qRgb(96, 96, 96));
    EXPECT_EQ(image.pixel(100, 399), qRgb(96, 96, 96));
    // The title bitmap is stretched to the window width and 25 rows.
    const QImage title = Skin().title.toImage().scaled(200, 25);
    EXPECT_EQ(image.pixel(100, 23), title.pixel(100, 23));
    // The body is stretched to 200 by 279, and tiles repeat every 279 rows counted from the
    // window's top. A point 50 rows into the second tile (y 329) therefore matches row 50 of the
    // body.
    const QImage body = Skin().background.toImage().scaled(200, 279);
    EXPECT_EQ(image.pixel(100, 279 + 50), body.pixel(100, 50)) << "second tile";
    // Every row of the middle column between the two edges must have been painted.
    for (int y = 1; y < 399; ++y)
        ASSERT_NE(image.pixel(100, y), qRgb(255, 0, 255)) << y;
}

} // namespace
