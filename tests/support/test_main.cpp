#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

// Builds the private environment before gtest starts and removes it after all tests, returning
// gtest's result.
int main(int argc, char** argv) {
    testsupport::isolateTestEnvironment();
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    testsupport::removeTestEnvironment();
    return result;
}
