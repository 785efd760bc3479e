#pragma once
// Tests that need a tool the bootstrap installs (Xvfb, Mono) skip without it on a developer's
// machine; under CI (the CI environment variable set) they fail instead, since there the bootstrap
// has installed it and its absence is a fault.
//
//   if (!testing_support::Installed("xvfb-run")) ECHO_SKIP_UNLESS_CI("xvfb-run is not installed");
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace testing_support {

inline bool UnderCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && *ci != '\0';
}

// Whether the shell finds the command.
inline bool Installed(const std::string& command) {
    return std::system(("command -v '" + command + "' >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace testing_support

// Ends the test (or its SetUp) here: a skip that says what is missing, or a failure under CI.
#define ECHO_SKIP_UNLESS_CI(why)                                                                        \
    do {                                                                                                \
        if (::testing_support::UnderCi()) FAIL() << (why) << " (CI is set: the bootstrap installs it)"; \
        GTEST_SKIP() << (why);                                                                          \
    } while (false)
