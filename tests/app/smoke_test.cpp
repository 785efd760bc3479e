// The executable starts the game and reports its name.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

TEST(App, PrintsItsNameAndExitsZero) {
    // The game starts at its first scene; a short headless run keeps the player's saves untouched.
    std::string cmd = std::string(ECHO_BINARY_DIR) + "/src/echo-army --headless --frames 2 --data-dir " +
                      ::testing::TempDir() + "smoke-data";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::array<char, 256> buf{};
    std::string out;
    while (fgets(buf.data(), buf.size(), p)) out += buf.data();
    EXPECT_EQ(pclose(p), 0);
    EXPECT_NE(out.find("Echo Army"), std::string::npos);
}
