/*
 * Loads pictures and icons by number for the program chosen with SetResourceProgram. Each main
 * background is checked for its size, a see-through corner, more than 100 see-through pixels and
 * no green fringe. Other tests check picture sizes, alpha on icons only, and empty results for
 * unknown numbers. Tests that switch programs set dravik again at the end.
 */
#include "platform/ui/resources.h"

#include <gtest/gtest.h>

namespace {

// A green-dominated pixel that is not the see-through colour: the fringe an anti-aliased edge
// against green would leave.
bool IsGreenFringe(QRgb pixel) {
    // The see-through colour itself belongs in the border, so it is not a fringe.
    if (pixel == kSeeThroughColour.rgb())
        return false;
    // For example, qRgb(40, 200, 50) is a fringe because 200 > 120 and 200 > 130. qRgb(100, 150,
    // 100) is not, because 150 is not above 180.
    return qGreen(pixel) > qRed(pixel) + 80 && qGreen(pixel) > qBlue(pixel) + 80;
}

struct Background {
    const char* program;
    QSize size;
};

class MainBackground : public testing::TestWithParam<Background> {};

TEST_P(MainBackground, HasItsSizeASeeThroughBorderAndNoGreenFringe) {
    SetResourceProgram(GetParam().program);
    const QImage image = LoadBitmapImage(185);
    ASSERT_EQ(image.size(), GetParam().size);
    EXPECT_EQ(image.pixel(0, 0), kSeeThroughColour.rgb());
    EXPECT_NE(image.pixel(image.width() / 2, image.height() / 2), kSeeThroughColour.rgb());
    int seeThrough = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            ASSERT_FALSE(IsGreenFringe(pixel)) << x << "," << y;
            seeThrough += pixel == kSeeThroughColour.rgb();
        }
    }
    // More than 100 see-through pixels shows a real border, not a single stray pixel.
    EXPECT_GT(seeThrough, 100);
    SetResourceProgram("dravik");
}

INSTANTIATE_TEST_SUITE_P(Programs, MainBackground,
                         testing::Values(Background{"dravik", {827, 629}},
                                         Background{"pellox", {825, 550}}));

TEST(Resources, PicturesHaveTheirPixelSizesAndIconsKeepTheirAlpha) {
    SetResourceProgram("dravik");
    struct Case {
        bool icon;
        int id;
        QSize size;
    };
    const Case cases[] = {
        {false, 175, {372, 25}}, {false, 176, {372, 279}}, {false, 177, {1, 18}},
        {false, 179, {16, 16}},  {false, 180, {113, 13}},  {false, 169, {16, 67}},
        {false, 162, {67, 16}},  {false, 190, {348, 176}}, {true, 129, {32, 32}},
        {true, 132, {32, 32}},   {true, 157, {16, 16}},    {true, 158, {16, 16}},
        {true, 137, {48, 48}},   {true, 147, {64, 64}},    {true, 188, {20, 20}},
    };
    for (const Case& c : cases) {
        const QPixmap pixmap = c.icon ? LoadIcon(c.id) : LoadBitmap(c.id);
        EXPECT_EQ(pixmap.size(), c.size) << c.id;
        // Icons, and only icons, keep an alpha channel.
        EXPECT_EQ(pixmap.hasAlphaChannel(), c.icon) << c.id;
    }
    SetResourceProgram("pellox");
    EXPECT_EQ(LoadBitmap(190).size(), QSize(346, 188));
    // Number 175 gives the same size for pellox as for dravik.
    EXPECT_EQ(LoadBitmap(175).size(), QSize(372, 25)) << "shared pictures serve both programs";
    SetResourceProgram("dravik");
}

TEST(Resources, MissingNumbersGiveNothing) {
    EXPECT_TRUE(LoadBitmap(9999).isNull());
    EXPECT_TRUE(LoadIcon(9999).isNull());
    // An unknown cursor number falls back to the arrow.
    EXPECT_EQ(LoadCursor(9999).shape(), Qt::ArrowCursor);
}

} // namespace
