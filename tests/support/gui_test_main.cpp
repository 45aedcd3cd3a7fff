#include "tests/support/test_environment.h"

#include <QApplication>
#include <gtest/gtest.h>

// Main for tests of windows and controls: one QApplication on the offscreen platform.
int main(int argc, char** argv) {
    testsupport::isolateTestEnvironment();
    testing::InitGoogleTest(&argc, argv);
    int result;
    {
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    testsupport::removeTestEnvironment();
    return result;
}
