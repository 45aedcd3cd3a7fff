/*
 * Exercises skinned static-style controls placed through ControlTable on a white TestParent. It
 * covers label line stacking and its length cap, the group box drawing its own caption and frame,
 * the colour edit's background and typing limit, and the fade-in picture's timing. It also checks
 * the link control's target, colours and failure messages, which go through a fake desktop. Most
 * checks read screenshots from Shot, so SetUp first shows the parent and waits until it is
 * exposed.
 */
#include "platform/ui/control_table.h"
#include "platform/ui/desktop.h"
#include "platform/ui/resources.h"
#include "platform/ui/styles.h"
#include "skin/color_edit.h"
#include "skin/fade_in_picture.h"
#include "skin/link_static.h"
#include "skin/skin_font.h"
#include "skin/skin_group_box.h"
#include "skin/skin_label.h"
#include "tests/skin/skin_test_support.h"

#include <QCursor>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Rows of the picture that hold dark (text) pixels.
std::vector<int> InkRows(const QImage& image) {
    // Rows are collected top to bottom, each at most once, because the inner loop stops at the
    // first dark pixel of a row.
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // A grey level under 60 separates text from the white parent and the control faces.
            if (qGray(image.pixel(x, y)) < 60) {
                rows.push_back(y);
                break;
            }
        }
    }
    return rows;
}

class StaticControlsTest : public testing::Test {
protected:
    void SetUp() override {
        SetResourceProgram("dravik");
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }
    TestParent parent{QColor(255, 255, 255)};
};

TEST_F(StaticControlsTest, LabelLinesStackOneBelowTheOther) {
    ControlTable::Create(&parent, {Control<CSkinLabel>(1053, "", QRect(10, 10, 200, 60))});
    auto* label = parent.Item<CSkinLabel>(1053);
    label->SetWindowText("First line");
    EXPECT_EQ(label->LineCount(), 1);
    const std::vector<int> one = InkRows(Shot(label));
    ASSERT_FALSE(one.empty());

    label->SetWindowText("First line\nSecond line");
    EXPECT_EQ(label->LineCount(), 2);
    const std::vector<int> two = InkRows(Shot(label));
    // One line step is the font height plus one pixel. With a 15 px font the second line's lowest
    // ink should lie 16 px (within 3) below the first line's.
    const int lineStep = QFontMetrics(SkinFont(12, true)).height() + 1;
    // Adding a line leaves the first line where it was.
    EXPECT_EQ(two.front(), one.front());
    EXPECT_GE(two.back(), one.back() + lineStep - 3);
    EXPECT_LE(two.back(), one.back() + lineStep + 3);
}

TEST_F(StaticControlsTest, LabelKeepsAtMost1023Characters) {
    ControlTable::Create(&parent, {Control<CSkinLabel>(1053, "", QRect(10, 10, 200, 60))});
    auto* label = parent.Item<CSkinLabel>(1053);
    // A 2000-character text is cut to 1023 characters.
    label->SetWindowText(QString(2000, 'x'));
    EXPECT_EQ(label->Text().size(), 1023);
}

TEST_F(StaticControlsTest, GroupBoxDrawsItsCaptionAndFrameItself) {
    ControlTable::Create(&parent,
                         {Control<CSkinGroupBox>(1052, "Output Setting", QRect(5, 5, 200, 100))});
    auto* group = parent.Item<CSkinGroupBox>(1052);
    EXPECT_EQ(group->Caption(), "Output Setting");
    // The caption is kept apart from the window text, which stays empty, so the control draws it
    // itself.
    EXPECT_TRUE(group->GetWindowText().isEmpty());
    const QImage shot = Shot(group);
    // Row 99 is the bottom row of the 100-high box, where the frame is drawn in light grey 230.
    EXPECT_EQ(shot.pixel(100, 99), qRgb(230, 230, 230)) << "frame bottom";
    // The caption's ink lies in the strip 14 rows high, starting 8 px from the left.
    EXPECT_FALSE(InkRows(shot.copy(8, 0, 120, 14)).empty()) << "caption";
}

TEST_F(StaticControlsTest, ColourEditPaintsItsBackgroundAndLimitsTyping) {
    ControlTable::Create(&parent, {Control<CColorEdit>(1107, "10001", QRect(10, 10, 60, 20))});
    auto* edit = parent.Item<CColorEdit>(1107);
    EXPECT_EQ(edit->Editor()->text(), "10001");
    edit->SetWindowText("");
    edit->SetBkColor(QColor(180, 180, 180));
    edit->SetLimitText(5);
    // With the text cleared, the point (55,10) inside the 60 by 20 control shows only the
    // background colour just set.
    EXPECT_EQ(Shot(edit).pixel(55, 10), qRgb(180, 180, 180));
    edit->SetFocus();
    // Seven digits are typed, but the limit of 5 keeps only the first five.
    QTest::keyClicks(edit->Editor(), "1234567");
    EXPECT_EQ(edit->GetWindowText(), "12345");
}

TEST_F(StaticControlsTest, FadeRunsOnTheWindowThreadWithoutBlockingIt) {
    ControlTable::Create(&parent, {Control<CFadeInPicture>(1059, "", QRect(5, 5, 10, 10))});
    auto* picture = parent.Item<CFadeInPicture>(1059);
    // Start returns false for 9999 and true for 190.
    EXPECT_FALSE(picture->Start(9999, 1));
    ASSERT_TRUE(picture->Start(190, 1));
    // Once started, the control takes the bitmap's size of 348 by 176 but keeps its top-left
    // corner.
    EXPECT_EQ(picture->size(), QSize(348, 176));
    EXPECT_EQ(picture->pos(), QPoint(5, 5));
    // IsDone is still false when Start returns, so the fade does not run inside the call. It must
    // finish within 3 seconds while the event loop keeps running.
    EXPECT_FALSE(picture->IsDone());
    EXPECT_TRUE(QTest::qWaitFor([&] { return picture->IsDone(); }, 3000));
    const QImage bitmap = LoadBitmapImage(190);
    // At the end the picture shows the bitmap's own pixel, fully faded in.
    EXPECT_EQ(Shot(picture).pixel(100, 100), bitmap.pixel(100, 100));
}

// Records each opened target and message text and counts beeps. result is the code every open
// returns, success unless a test changes it.
class FakeDesktop : public IDesktop {
public:
    int result = kOpenSucceeded;
    QStringList opened, messages;
    int beeps = 0;
    int OpenWithDefaultProgram(const QString& target) override {
        opened << target;
        return result;
    }
    void SystemMessageBox(QWidget*, const QString&, const QString& text,
                          SystemMessageIcon) override {
        messages << text;
    }
    void Beep() override { ++beeps; }
};

class LinkTest : public StaticControlsTest {
protected:
    void SetUp() override {
        StaticControlsTest::SetUp();
        // The fake is installed before the link exists. TearDown clears it so no pointer to the
        // fixture's desktop outlives the fixture.
        SetDesktop(&desktop);
        ControlTable::Create(&parent, {Control<CLinkStatic>(1000, "https://example.org/help",
                                                            QRect(10, 10, 280, 30))});
        link = parent.Item<CLinkStatic>(1000);
    }
    void TearDown() override { SetDesktop(nullptr); }
    FakeDesktop desktop;
    CLinkStatic* link = nullptr;
};

TEST_F(LinkTest, TakesItsTextAsTargetAndFitsToIt) {
    EXPECT_EQ(link->Target(), "https://example.org/help");
    // The link shrinks its width to fit its text but keeps its position.
    EXPECT_LT(link->width(), 280);
    EXPECT_EQ(link->pos(), QPoint(10, 10));
    // Unvisited colour.
    EXPECT_EQ(link->CurrentColour(), QColor(0, 0, 238));
}

TEST_F(LinkTest, FailedOpenBeepsAndGivesTheReason) {
    struct Case {
        int code;
        QString reason;
    };
    // Each code maps to a reason shown after a fixed heading; an unknown code (17) gets a generic
    // reason naming the number.
    const Case cases[] = {
        {31, "There is no application associated\nwith the given filename extension."},
        {26, "A sharing violation occurred. "},
        {2, "The specified file was not found."},
        {17, "Unknown Error (17) occurred."},
    };
    for (const Case& c : cases) {
        desktop.result = c.code;
        desktop.messages.clear();
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_EQ(desktop.messages.size(), 1);
        EXPECT_EQ(desktop.messages[0], "Unable to open hyperlink:\n\n" + c.reason);
    }
    // Each of the four failed clicks beeps once, and a failed open never marks the link visited.
    EXPECT_EQ(desktop.beeps, 4);
    EXPECT_FALSE(link->IsVisited());
}

TEST_F(LinkTest, StaysInTheVisitedColourAfterASuccessfulClick) {
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(desktop.opened, QStringList{"https://example.org/help"});
    EXPECT_TRUE(link->IsVisited());
    // After one successful open the link keeps the visited colour.
    EXPECT_EQ(link->CurrentColour(), QColor(85, 26, 139));
}

TEST_F(LinkTest, UnderlinedOnlyWhileThePointerIsOverIt) {
    EXPECT_FALSE(link->IsUnderlined());
    // The real cursor is moved as well as the synthetic event. Later, no leave event is sent, and
    // the link has to find out within 500 ms that the pointer has gone.
    QCursor::setPos(link->mapToGlobal(QPoint(5, 5)));
    QTest::mouseMove(link, QPoint(5, 5));
    EXPECT_TRUE(link->IsHovering());
    EXPECT_TRUE(link->IsUnderlined());
    // Hover colour.
    EXPECT_EQ(link->CurrentColour(), QColor(255, 0, 0));
    QCursor::setPos(parent.mapToGlobal(QPoint(250, 180)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !link->IsUnderlined(); }, 500));
    EXPECT_FALSE(link->IsHovering());
}

} // namespace
