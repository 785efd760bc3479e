#pragma once
// Test helpers that run the game's executable (or any shell command) and collect what it printed.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace testing_support {

struct RunResult {
    int status;          // the exit code, -1 when the process could not start or did not exit normally
    std::string output;  // standard output and standard error together
};

inline RunResult RunCommand(const std::string& command) {
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return {-1, ""};
    std::array<char, 1024> buf{};
    std::string out;
    while (fgets(buf.data(), buf.size(), p)) out += buf.data();
    const int raw = pclose(p);
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, out};
}

// `env` goes before the program, for variables or an `env -u NAME` wrapper.
inline RunResult RunGame(const std::string& args, const std::string& env = "") {
    return RunCommand(env + (env.empty() ? "'" : " '") + std::string(ECHO_BINARY_DIR) + "/src/echo-army' " +
                      args);
}

}  // namespace testing_support
