/*
 * Gives OpenWithDefaultProgram a missing file, a file in a missing folder and, unless the process
 * can still read it, an unreadable file, and checks the reason each one returns.
 */
#include "platform/ui/desktop.h"

#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Only failures are tried here: a successful open would start a program on the machine.
TEST(Desktop, LocalTargetsThatCannotBeOpenedGiveTheirReason) {
    const QString home = QString::fromStdString(testsupport::testHome());
    QDir(home).mkpath("locked");
    const QString locked = home + "/locked/page.html";
    {
        QFile file(locked);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Only owner write is left, so reading is denied. Root reads anyway, so readability is probed
    // and that case is skipped.
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    const bool runsAsRoot = QFileInfo(locked).isReadable();

    IDesktop& desktop = Desktop();
    EXPECT_EQ(desktop.OpenWithDefaultProgram(home + "/missing.html"), kOpenFileNotFound);
    EXPECT_EQ(desktop.OpenWithDefaultProgram(home + "/no/such/folder/page.html"),
              kOpenPathNotFound);
    if (!runsAsRoot) {
        EXPECT_EQ(desktop.OpenWithDefaultProgram(locked), kOpenAccessDenied);
    }
}

} // namespace
