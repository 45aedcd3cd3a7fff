/*
 * Checks CSkinButton as a check box, as a flat icon button and as a push button, each created
 * through ControlTable on a shared TestParent under one fixed id. Screenshots are compared against
 * icons drawn on plain faces, against offset copies of earlier shots, and by counting pixels of
 * the text colours. The parent's recorded command pairs show which clicks it was told of. The
 * remaining tests cover raw double-click events, refused align and colour indices, standard button
 * messages, and how the hot state is lost.
 */
#include "skin/skin_button.h"

#include "platform/ui/control_table.h"
#include "platform/ui/resources.h"
#include "platform/ui/styles.h"
#include "skin/skin_table.h"
#include "tests/skin/skin_test_support.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The picture an icon leaves on a face of one colour.
QImage IconOn(QColor face, int iconId) {
    // Filling a 16 × 16 face with one colour and painting the icon on top gives the exact pixels
    // the button should show in its icon area.
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(face);
    QPainter painter(&image);
    painter.drawPixmap(0, 0, LoadIcon(iconId));
    return image;
}

class SkinButtonTest : public testing::Test {
protected:
    void SetUp() override {
        SetResourceProgram("dravik");
        LoadSkin();
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }
    CSkinButton* AddButton(QRect rect, const QString& text, unsigned style = 0) {
        // The new button is found again by looking it up under the id it was created with.
        ControlTable::Create(&parent, {Control<CSkinButton>(1038, text, rect, style)});
        return parent.Item<CSkinButton>(1038);
    }
    TestParent parent;
};

TEST_F(SkinButtonTest, CheckBoxShowsItsIconPairAndTogglesOnEachClick) {
    auto* box = AddButton(QRect(10, 10, 240, 20), "Shutdown computer", BS_AUTOCHECKBOX);
    ASSERT_TRUE(box->IsCheckBox());
    box->SetIcons(157, 158);
    box->SetAlign(CSkinButton::ST_ALIGN_HORIZ);
    const QColor face = box->GetColor(CSkinButton::BTNST_COLOR_BK_OUT);
    const QColor checkedFace = box->GetColor(CSkinButton::BTNST_COLOR_BK_IN);

    // Unchecked, the box shows the second icon of the pair on the out face; checked, it shows the
    // first icon on the in face. Both checks read the icon area 3 px in and 2 px down.
    EXPECT_EQ(Shot(box).copy(3, 2, 16, 16), IconOn(face, 158));
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(100, 8));
    EXPECT_TRUE(box->GetCheck());
    EXPECT_EQ(box->SendMessage(BM_GETCHECK), BST_CHECKED);
    QTest::mouseMove(&parent, QPoint(290, 190)); // away, so only the check decides
    EXPECT_EQ(Shot(box).copy(3, 2, 16, 16), IconOn(checkedFace, 157));
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(100, 8));
    EXPECT_FALSE(box->GetCheck());
    // Each click sends one BN_CLICKED with the button's id.
    EXPECT_EQ(parent.commands,
              (std::vector<std::pair<int, int>>{{1038, BN_CLICKED}, {1038, BN_CLICKED}}));
}

TEST_F(SkinButtonTest, TransparentFlatButtonShowsTheParentAndGoesHotUnderThePointer) {
    auto* button = AddButton(QRect(20, 20, 60, 60), "Open");
    button->SetIcons(150, 149); // hot: 150, normal: 149
    button->SetTransparent(false);
    button->SetDrawBorder(false);
    button->SetAlign(CSkinButton::ST_ALIGN_VERT);
    button->SetColor(CSkinButton::BTNST_COLOR_FG_OUT, QColor(255, 0, 0));
    button->SetColor(CSkinButton::BTNST_COLOR_FG_IN, QColor(255, 255, 0));
    // The colour expected wherever the button leaves the parent showing.
    const QRgb background = QColor(40, 90, 160).rgb();
    // The 18 px icon area is centred in the 60 px width: (60 − 18) / 2 = 21, and it sits 3 px from
    // the top.
    const QRect iconArea((60 - 18) / 2, 3, 18, 18);

    // Counting exact pixels of the red and yellow text colours tells which colour drew the
    // caption, without pinning the glyph shapes.
    auto countOf = [](const QImage& image, QRgb colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == colour;
        return n;
    };
    QImage normal = Shot(button);
    EXPECT_EQ(normal.pixel(0, 0), background);
    EXPECT_EQ(normal.pixel(59, 59), background);
    EXPECT_EQ(normal.pixel(2, 40), background);
    EXPECT_GT(countOf(normal, QColor(255, 0, 0).rgb()), 5) << "normal text colour";
    EXPECT_EQ(countOf(normal, QColor(255, 255, 0).rgb()), 0);

    QTest::mouseMove(button, QPoint(30, 30));
    ASSERT_TRUE(button->IsHot());
    QImage hot = Shot(button);
    EXPECT_EQ(hot.pixel(0, 0), background) << "no border without draw-border";
    EXPECT_GT(countOf(hot, QColor(255, 255, 0).rgb()), 5) << "hot text colour";
    EXPECT_NE(hot.copy(iconArea), normal.copy(iconArea)) << "hot icon";

    // Moving the pointer onto the parent, away from the button, ends the hot state.
    QTest::mouseMove(&parent, QPoint(200, 150));
    EXPECT_FALSE(button->IsHot());
}

TEST_F(SkinButtonTest, PressedContentMovesOnePixelDownAndRightUntilRelease) {
    auto* button = AddButton(QRect(20, 20, 80, 40), "Go");
    button->SetIcons(157, 157);
    button->SetDrawBorder(false);
    const QColor face(230, 230, 230), text(10, 10, 10);
    // One face colour on indices 0, 2 and 4 and one text colour on 1, 3 and 5 make every state
    // look alike, so only the press offset can differ between the shots.
    for (int i : {0, 2, 4})
        button->SetColor(i, face);
    for (int i : {1, 3, 5})
        button->SetColor(i, text);
    QTest::mouseMove(button, QPoint(40, 20));
    const QImage up = Shot(button);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(40, 20));
    const QImage down = Shot(button);
    // The pressed shot, cut one pixel in, must equal the released shot: the whole content moved by
    // (1, 1).
    EXPECT_EQ(down.copy(1, 1, 79, 39), up.copy(0, 0, 79, 39));
    EXPECT_NE(down, up);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(40, 20));
    EXPECT_EQ(Shot(button), up);
}

TEST_F(SkinButtonTest, DoubleClickGivesTwoClicks) {
    auto* button = AddButton(QRect(20, 20, 80, 40), "Go");
    // What the window system delivers for two fast clicks.
    const QPointF at(10, 10);
    const QPointF global = button->mapToGlobal(at);
    // The window system sends a double-click event in place of the second press; it must count as
    // a click of its own, which gives two commands.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        // Only the releases report the button as no longer held.
        const bool down = type != QEvent::MouseButtonRelease;
        QMouseEvent event(type, at, global, Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(button, &event);
    }
    EXPECT_EQ(parent.commands.size(), 2u);
}

TEST_F(SkinButtonTest, OutOfRangeAlignAndColourAreRefused) {
    auto* button = AddButton(QRect(20, 20, 80, 40), "Go");
    const QColor before = button->GetColor(3);
    // Align values outside the accepted range, here 5 and −1, are refused; colour index 6 is
    // refused as well, while index 3 is accepted and stored.
    EXPECT_EQ(button->SetAlign(5), CSkinButton::BTNST_INVALIDALIGN);
    EXPECT_EQ(button->SetAlign(-1), CSkinButton::BTNST_INVALIDALIGN);
    EXPECT_EQ(button->SetColor(6, Qt::red), CSkinButton::BTNST_INVALIDINDEX);
    EXPECT_EQ(button->SetColor(3, QColor(130, 130, 130)), CSkinButton::BTNST_OK);
    EXPECT_NE(button->GetColor(3), before);
}

TEST_F(SkinButtonTest, StandardButtonMessages) {
    auto* push = AddButton(QRect(20, 20, 80, 40), "Go");
    EXPECT_EQ(push->SendMessage(WM_GETDLGCODE), DLGC_UNDEFPUSHBUTTON);
    // BM_SETSTYLE with BS_DEFPUSHBUTTON makes the button the default, which the dialog code then
    // reports, yet the button's type stays owner-draw.
    push->SendMessage(BM_SETSTYLE, BS_DEFPUSHBUTTON, 1);
    EXPECT_TRUE(push->IsDefault());
    EXPECT_EQ(push->SendMessage(WM_GETDLGCODE), DLGC_DEFPUSHBUTTON);
    EXPECT_EQ(push->GetStyle() & BS_TYPEMASK, BS_OWNERDRAW);
    // A push button ignores BM_SETCHECK.
    push->SendMessage(BM_SETCHECK, BST_CHECKED);
    EXPECT_EQ(push->SendMessage(BM_GETCHECK), BST_UNCHECKED) << "only check boxes check";
}

TEST_F(SkinButtonTest, HotStateEndsWhenDisabledOrCancelled) {
    auto* button = AddButton(QRect(20, 20, 80, 40), "Go");
    QTest::mouseMove(button, QPoint(10, 10));
    ASSERT_TRUE(button->IsHot());
    // WM_CANCELMODE ends the hot state at once; the next move over the button restores it, and
    // disabling the button ends it again.
    button->SendMessage(WM_CANCELMODE);
    EXPECT_FALSE(button->IsHot());
    QTest::mouseMove(button, QPoint(12, 10));
    ASSERT_TRUE(button->IsHot());
    button->setEnabled(false);
    EXPECT_FALSE(button->IsHot());
}

} // namespace
