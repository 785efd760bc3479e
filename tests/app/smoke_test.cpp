// The executable starts and reports its name.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

TEST(App, PrintsItsNameAndExitsZero) {
    std::string cmd = std::string(ECHO_BINARY_DIR) + "/src/echo-army";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::array<char, 256> buf{};
    std::string out;
    while (fgets(buf.data(), buf.size(), p)) out += buf.data();
    EXPECT_EQ(pclose(p), 0);
    EXPECT_NE(out.find("Echo Army"), std::string::npos);
}
