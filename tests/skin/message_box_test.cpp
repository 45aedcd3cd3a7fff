/*
 * Checks the skinned message box dialog for the two programs that use it, each run under its own
 * MessageBoxLayout. Most tests build a CMessageBoxDlg and call Prepare to lay it out without
 * showing it. They then compare its size and child positions with figures derived from the line
 * height and text width of SkinFont(12, true). The remaining tests drive buttons, keys and closing
 * through DoModal and ShowMessageBox. They queue the input on a zero-delay timer so that it runs
 * inside the modal loop.
 */
#include "skin/message_box.h"

#include "platform/ui/resources.h"
#include "skin/icon_static.h"
#include "skin/skin_button.h"
#include "skin/skin_font.h"
#include "skin/skin_label.h"
#include "skin/skin_table.h"

#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// One line of message text takes the font height plus one pixel; the layout expectations below are
// built on this step.
int LineStep() {
    return QFontMetrics(SkinFont(12, true)).height() + 1;
}
int TextWidth(const QString& text) {
    return QFontMetrics(SkinFont(12, true)).horizontalAdvance(text);
}

// Pairs a resource program name with the accessor for the layout that program should use.
struct Variant {
    const char* program;
    const MessageBoxLayout& (*layout)();
};

class MessageBoxTest : public testing::TestWithParam<Variant> {
protected:
    void SetUp() override {
        SetResourceProgram(GetParam().program);
        LoadSkin();
    }
    // Puts the default program back, so that the program does not stay switched after a converter
    // run.
    void TearDown() override { SetResourceProgram("dravik"); }
    const MessageBoxLayout& Layout() const { return GetParam().layout(); }
};

TEST_P(MessageBoxTest, UsesTheLayoutOfTheRunningProgram) {
    // Current must return the very object that the variant names, compared by address.
    EXPECT_EQ(&MessageBoxLayout::Current(), &Layout());
}

TEST_P(MessageBoxTest, ShortOneLineMessageGivesTheNarrowBoxWithOneCentredButton) {
    CMessageBoxDlg box(nullptr, "Done.", {}, MB_ICONINFORMATION, Layout());
    box.Prepare();
    const int h = LineStep();
    // A short message keeps the box 180 px wide, and its height is one line step plus 102.
    EXPECT_EQ(box.size(), QSize(180, h + 102));
    auto* ok = box.Item<CSkinButton>(CMessageBoxDlg::kFirstButton);
    // The single OK button is centred: (180 − 70) / 2 = 55. It sits at one line step plus 62.
    EXPECT_EQ(ok->geometry(), QRect(55, h + 62, 70, 20));
    EXPECT_EQ(ok->GetWindowText(), "OK");
    EXPECT_TRUE(box.Item<CSkinButton>(CMessageBoxDlg::kSecondButton)->isHidden());
    EXPECT_EQ(box.Item<CSkinButton>(Layout().closeId)->geometry(), QRect(148, 5, 18, 18));
    // The top of the 32 px icon is half of (line step + 70).
    EXPECT_EQ(box.Item<CIconStatic>(Layout().iconId)->geometry(), QRect(4, (h + 70) / 2, 32, 32));
    EXPECT_EQ(box.Item<CSkinLabel>(Layout().captionId)->geometry(), QRect(4, 5, 120, 16));
    EXPECT_EQ(box.Item<CSkinLabel>(Layout().captionId)->Text(), "Information");
}

TEST_P(MessageBoxTest, WideMultiLineMessageSizesTheBoxToTheText) {
    const QString longest = "Please insert the disc again and wait for the drive.";
    CMessageBoxDlg box(nullptr, "One\n" + longest + "\nThree", {}, MB_ICONWARNING | MB_OKCANCEL,
                       Layout());
    box.Prepare();
    // The box grows with the longest line, to its text width plus 10; this must reach wideFrom for
    // the wide sizing to apply.
    const int w = TextWidth(longest) + 10;
    const int h = 3 * LineStep();
    ASSERT_GE(w, Layout().wideFrom);
    EXPECT_EQ(box.size(), QSize(w + Layout().wideExtra, h + 102));
    auto* message = box.Item<CSkinLabel>(Layout().messageId);
    EXPECT_EQ(message->geometry(), QRect(36, 50, w + Layout().labelExtraWidth, h + 2));
    EXPECT_EQ(message->LineCount(), 3);
    const int width = box.width();
    // The two buttons straddle the centre with a 4 px gap: the first ends 2 px left of it and the
    // second starts 2 px right of it.
    EXPECT_EQ(box.Item<CSkinButton>(1)->geometry(), QRect(width / 2 - 72, h + 62, 70, 20));
    EXPECT_EQ(box.Item<CSkinButton>(2)->geometry(), QRect(width / 2 + 2, h + 62, 70, 20));
    EXPECT_EQ(box.Item<CSkinButton>(2)->GetWindowText(), "Cancel");
    EXPECT_EQ(box.Item<CSkinLabel>(Layout().captionId)->Text(), "Warning");
}

TEST_P(MessageBoxTest, KindChoosesIconWordAndButtons) {
    struct Case {
        int kind;
        QString caption;
        int icon;
        QString shownCaption, first, second;
        bool two;
    };
    // The kinds are Win32 MB_ flag values: the icon bits choose the caption word and the icon, and
    // the low bits choose the buttons. An empty caption takes the word that goes with the icon, as
    // the cases show.
    const Case cases[] = {
        {0x24, "Query", 130, "Query", "Yes", "No", true},
        {0x44, "", 132, "Information", "Yes", "No", true},
        {0x40, "", 132, "Information", "OK", "", false},
        {0x10, "", 131, "Error", "OK", "", false},
        {0x30, "Warning", 129, "Warning", "OK", "", false},
        {0x11, "", 131, "Error", "OK", "Cancel", true},
        {0x00, "", 132, "Information", "OK", "", false},
    };
    for (const Case& c : cases) {
        CMessageBoxDlg box(nullptr, "Text", c.caption, c.kind, Layout());
        box.Prepare();
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(box.Item<CSkinLabel>(Layout().captionId)->Text(), c.shownCaption);
        EXPECT_EQ(box.Item<CIconStatic>(Layout().iconId)->Icon().toImage(),
                  LoadIcon(c.icon).toImage());
        EXPECT_EQ(box.Item<CSkinButton>(1)->GetWindowText(), c.first);
        auto* second = box.Item<CSkinButton>(2);
        EXPECT_EQ(!second->isHidden(), c.two);
        if (c.two) {
            EXPECT_EQ(second->GetWindowText(), c.second);
        }
    }
}

TEST_P(MessageBoxTest, ButtonsKeysAndClosingGiveTheirResults) {
    using Act = std::function<void(CMessageBoxDlg&)>;
    const int closeId = Layout().closeId;
    // click and key wrap an input in an Act, so each case can carry any action on the box.
    auto click = [](int id) {
        return Act([id](CMessageBoxDlg& box) {
            QTest::mouseClick(box.Item<CSkinButton>(id), Qt::LeftButton, {}, QPoint(5, 5));
        });
    };
    auto key = [](Qt::Key k) {
        return Act([k](CMessageBoxDlg& box) { QTest::keyClick(&box, k); });
    };
    const Act close = [](CMessageBoxDlg& box) { box.close(); };
    struct Case {
        int kind;
        Act act;
        int result;
    };
    // On a Yes/No box, the close button and Escape give IDNO, while closing the window gives
    // IDCANCEL; on OK boxes, both the close button and Escape give IDCANCEL.
    const Case cases[] = {
        {0x24, click(1), IDYES},
        {0x24, click(2), IDNO},
        {0x24, click(closeId), IDNO},
        {0x24, key(Qt::Key_Escape), IDNO},
        {0x24, key(Qt::Key_Return), IDYES},
        {0x24, close, IDCANCEL},
        {0x44, click(1), IDYES},
        {0x41, click(1), IDOK},
        {0x41, click(2), IDCANCEL},
        {0x40, click(1), IDOK},
        {0x40, key(Qt::Key_Escape), IDCANCEL},
        {0x40, click(closeId), IDCANCEL},
    };
    for (const Case& c : cases) {
        CMessageBoxDlg box(nullptr, "Are you sure to cancel ripping?", "Query", c.kind, Layout());
        // The action is queued with zero delay so that it runs once DoModal has entered its loop
        // and the box is up.
        QTimer::singleShot(0, [&] { c.act(box); });
        EXPECT_EQ(box.DoModal(), c.result) << c.kind;
    }
}

TEST_P(MessageBoxTest, ShowMessageBoxRunsOverTheMainWindow) {
    QTimer::singleShot(0, [] {
        // ShowMessageBox builds its own dialog, so the queued action finds it as the active modal
        // widget; Return then presses the default Yes button.
        auto* box = dynamic_cast<CMessageBoxDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(ShowMessageBox("Converting now, are you sure to cancel?", {}, 0x44), IDYES);
}

// Each variant is named after its program, so a failure shows which layout was under test.
INSTANTIATE_TEST_SUITE_P(Programs, MessageBoxTest,
                         testing::Values(Variant{"dravik", &MessageBoxLayout::Ripper},
                                         Variant{"pellox", &MessageBoxLayout::Converter}),
                         [](const auto& info) { return std::string(info.param.program); });

} // namespace
