#pragma once
// Test helpers that run the game's executable (or any shell command) and collect what it printed.
#include <sys/wait.h>

#include <stdlib.h>

#include <array>
#include <cstdio>
#include <filesystem>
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

// The data folder of a game run that names none: one of this test's own (each test runs in a process
// of its own), never the player's. Tests run in parallel, and a game holds its data folder for the run,
// so games of different tests on one shared folder would play without saving.
inline const std::string& TestDataFolder() {
    static const struct Folder {
        std::string path;
        Folder() {
            char name[] = "/tmp/echo-army-test-data-XXXXXX";
            path = mkdtemp(name) ? name : "";
        }
        ~Folder() {
            std::error_code ec;
            if (!path.empty()) std::filesystem::remove_all(path, ec);
        }
    } folder;
    return folder.path;
}

// `env` goes before the program, for variables or an `env -u NAME` wrapper.
inline RunResult RunGame(const std::string& args, const std::string& env = "") {
    std::string command;
    if (args.find("--data-dir") == std::string::npos && env.find("ECHO_ARMY_DATA_DIR") == std::string::npos &&
        !TestDataFolder().empty())
        command = "export ECHO_ARMY_DATA_DIR='" + TestDataFolder() + "'; ";
    return RunCommand(command + env + (env.empty() ? "'" : " '") + std::string(ECHO_BINARY_DIR) +
                      "/src/echo-army' " + args);
}

}  // namespace testing_support
