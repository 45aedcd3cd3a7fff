// dravik's main window on a real X server with a window manager: once a disc has been opened
// (the loading window comes and goes over the main window), the keyboard still reaches the
// main window. Without a window manager nothing takes the keyboard away, so these tests run on
// a private Xvfb with openbox and type through the server.
#include "platform/ui/resources.h"
#include "ripper/ripper_dlg.h"
#include "skin/color_edit.h"
#include "skin/skin_table.h"
#include "skin/title_check_list.h"
#include "tests/ripper/fake_ripper_parts.h"
#include "tests/ripper/ripper_window_fakes.h"
#include "tests/support/reading_order.h"
#include "tests/support/test_environment.h"
#include "tests/support/x_session.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <X11/keysym.h>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using D = CRipperDlg;

XSession* g_session = nullptr;
std::string g_skipReason;

class RipperWindowKeyboardTest : public testing::Test {
protected:
    void SetUp() override {
        if (!g_session)
            GTEST_SKIP() << g_skipReason;
        SetResourceProgram("dravik");
        LoadSkin();
        library.sets = {{{100, {{0, 40}, {40, 100}}, {"English"}, {}},
                         {300, {{0, 100}, {100, 200}, {200, 300}}, {"English"}, {}}}};
        std::filesystem::create_directories(DiscFolder());
    }

    std::string DiscFolder() const { return scratch.filePath("disc").toStdString() + "/"; }

    // Opens the disc as the program does with a disc argument, then runs `steps` inside the
    // window's modal loop and closes it.
    void RunOpened(const std::function<void(D&)>& steps) {
        D window(RipperParts{&library, &engine, &shutdown, &prompts});
        window.SetStartDisc(DiscFolder());
        QTimer::singleShot(0, &window, [&] {
            auto* list = window.Item<CTitleCheckList>(D::IDC_TITLES);
            EXPECT_TRUE(QTest::qWaitFor([&] { return list->GetItemCount() > 0; }, 10000));
            // The window manager has had its turn with the loading window.
            QTest::qWait(700);
            steps(window);
            window.EndDialog(IDCANCEL);
        });
        window.DoModal();
    }

    QTemporaryDir scratch;
    FakeDiscLibrary library;
    ScriptedEngine engine;
    RecordingUi shutdown;
    RecordingPrompts prompts;
};

TEST_F(RipperWindowKeyboardTest, TypingAndListKeysActAfterADiscIsOpened) {
    RunOpened([this](D& window) {
        EXPECT_TRUE(window.isActiveWindow());
        QLineEdit* number = window.Item<CColorEdit>(D::IDC_FILE_NUMBER)->Editor();
        number->setFocus();
        number->clear();
        for (unsigned long key : {XK_2, XK_0, XK_0, XK_0, XK_7})
            g_session->PressKey(key);
        EXPECT_TRUE(QTest::qWaitFor([&] { return number->text() == "20007"; }, 5000))
            << "the file number box shows '" << number->text().toStdString() << "'";

        auto* list = window.Item<CTitleCheckList>(D::IDC_TITLES);
        list->setFocus();
        ASSERT_GE(list->GetItemCount(), 2);
        list->SetSelectedRow(0);
        g_session->PressKey(XK_Down);
        EXPECT_TRUE(QTest::qWaitFor([&] { return list->GetSelectedRow() == 1; }, 5000))
            << "the selection stayed on row " << list->GetSelectedRow();
    });
}

// A modal window over the main window (About, closed with Escape) gives the keyboard back.
TEST_F(RipperWindowKeyboardTest, TypingActsAfterAModalWindowCloses) {
    RunOpened([](D& window) {
        QTimer::singleShot(0, &window, [] {
            QTest::qWait(700);
            g_session->PressKey(XK_Escape);
        });
        window.GetDlgItem(D::IDC_ABOUT)->SendMessage(BM_CLICK);
        QTest::qWait(700);
        EXPECT_TRUE(window.isActiveWindow());
        QLineEdit* number = window.Item<CColorEdit>(D::IDC_FILE_NUMBER)->Editor();
        number->setFocus();
        number->clear();
        for (unsigned long key : {XK_3, XK_1})
            g_session->PressKey(key);
        EXPECT_TRUE(QTest::qWaitFor([&] { return number->text() == "31"; }, 5000))
            << "the file number box shows '" << number->text().toStdString() << "'";
    });
}

// Where a control stands in the window's reading order: the title bar, the preview column, the
// settings column, the title list, the bottom row.
int BlockOf(const QRect& place) {
    if (place.bottom() < 100)
        return 0;
    if (place.bottom() < 348)
        return place.left() < 415 ? 1 : 2;
    return place.bottom() < 520 ? 3 : 4;
}

// Tab goes through every control once, block by block, each block row by row from the left.
TEST_F(RipperWindowKeyboardTest, TabFollowsTheColumnsOfTheWindow) {
    RunOpened([](D& window) {
        QWidget* first = window.GetDlgItem(D::IDC_MINIMIZE);
        first->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return first->hasFocus(); }, 5000));
        std::vector<QWidget*> visited = {first};
        for (int presses = 0; presses < 40; ++presses) {
            g_session->PressKey(XK_Tab);
            QWidget* before = visited.back();
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return QApplication::focusWidget() != before; }, 5000))
                << "Tab left the focus on the stop after " << visited.size() - 1 << " presses";
            if (QApplication::focusWidget() == first)
                break;
            visited.push_back(QApplication::focusWidget());
        }
        ASSERT_EQ(QApplication::focusWidget(), first) << "Tab did not come round";
        EXPECT_GE(visited.size(), 20u);
        EXPECT_THAT(testsupport::StopsOutOfReadingOrder(&window, visited, BlockOf),
                    testing::IsEmpty());
    });
}

} // namespace

// The X server and the window manager come up before the application connects to them.
int main(int argc, char** argv) {
    testsupport::isolateTestEnvironment();
    testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<XSession> session = XSession::Start(false, &g_skipReason);
    g_session = session.get();
    if (session) {
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        setenv("DISPLAY", session->DisplayName().c_str(), 1);
    }
    int result;
    {
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    session.reset();
    testsupport::removeTestEnvironment();
    return result;
}
