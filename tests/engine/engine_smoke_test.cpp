/*
 * Checks that running the engine with only a program name reports no files.
 */
#include "engine/engine.h"

#include <gtest/gtest.h>

TEST(EngineRun, EmptyVectorNamesNoFiles) {
    char name[] = "dravik-engine";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(engine_run(1, argv), ENGINE_RESULT_NO_FILES);
}
