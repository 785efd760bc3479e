// The executable starts the game and reports its name.
#include <gtest/gtest.h>

#include <string>

#include "support/run_game.h"

TEST(App, PrintsItsNameAndExitsZero) {
    // The game starts at its first scene; a short headless run keeps the player's saves untouched.
    const testing_support::RunResult r =
        testing_support::RunGame("--headless --frames 2 --data-dir " + ::testing::TempDir() + "smoke-data");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("Echo Army"), std::string::npos);
}
