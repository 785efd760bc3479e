// The player's progress across runs: two games on one data folder never take turns writing it (the
// second plays without saving and says so), and a run whose saves fail plays on and ends saying
// from which level nothing was kept.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "support/run_game.h"
#include "support/temp_folder.h"

namespace {
using testing_support::RunGame;
using testing_support::RunResult;

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The pid a headless run wrote into the lock file as it took the folder (a command before it left
// its own line there); 0 after ten seconds without one.
int HeadlessOwnerPid(const std::string& data) {
    for (int tries = 0; tries < 1000; ++tries) {
        std::ifstream in(data + "/game.lock");
        int pid = 0;
        std::string who;
        if (in >> pid && std::getline(in, who) && who == " a headless run") return pid;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

TEST(Progress, ASecondGameOnTheFolderPlaysWithoutSavingAndTheSaveCommandsWaitForTheFirst) {
    testing_support::TempFolder dir;
    const std::string data = dir.path() + "/data", flag = " --data-dir " + data;
    ASSERT_EQ(RunGame("save set --level 2" + flag).status, 0);
    std::ofstream(dir.path() + "/idle.json") << R"({"events": []})";
    RunResult first{};
    // Headless with a script and no --frames: it plays in real time until stopped.
    // (At most half a minute, should the test fail before it stops it.)
    std::thread owner([&] { first = RunGame("--headless --input " + dir.path() + "/idle.json" + flag, "timeout 30"); });
    const int pid = HeadlessOwnerPid(data);
    EXPECT_GT(pid, 0) << "the first game says who it is in the lock file";

    const RunResult second = RunGame("--headless --autoplay --dt 0.02 --seed 1 --frames 3000" + flag);
    const std::string said = "another game (pid " + std::to_string(pid) + ", a headless run) is playing on the data folder";
    EXPECT_EQ(Count(second.output, said + " " + data + ": this one plays without saving"), 1) << second.output;
    EXPECT_TRUE(second.output.find("level lvl2: won") != std::string::npos) << second.output;
    EXPECT_EQ(second.status, 1) << second.output;
    EXPECT_EQ(Count(second.output, "progress from level 3 on was not saved: " + said), 1) << second.output;
    for (const char* command : {"save set --level 9", "save clear"}) {
        const RunResult refused = RunGame(std::string(command) + flag);
        EXPECT_EQ(refused.status, 1) << command;
        EXPECT_EQ(Count(refused.output, said + " " + data + ": close it first"), 1) << refused.output;
    }
    EXPECT_EQ(RunGame("save show" + flag).output, "{\"levelState\":{\"levelSeq\":null,\"currentLevel\":2}}\n");

    if (pid > 0) ::kill(pid, SIGTERM);
    owner.join();
    EXPECT_EQ(first.status, 143) << first.output;
    EXPECT_EQ(RunGame("save set --level 9" + flag).status, 0) << "the folder is free once the first game ends";
}

TEST(Progress, ARunWhoseSavesFailPlaysOnAndEndsSayingFromWhichLevelNothingWasKept) {
    testing_support::TempFolder dir;
    const std::string flag = " --data-dir " + dir.path();
    ASSERT_EQ(RunGame("save set --level 2" + flag).status, 0);
    // No file may grow past 0 bytes: the disk as good as full (the program ignores SIGXFSZ).
    const RunResult r = RunGame("--headless --autoplay --dt 0.02 --seed 1 --frames 3000" + flag, "ulimit -f 0;");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_TRUE(r.output.find("level lvl3: playing") != std::string::npos) << "play goes on: " << r.output;
    EXPECT_EQ(Count(r.output, "echo-army: progress from level 3 on was not saved: "), 1) << r.output;
    EXPECT_EQ(Count(r.output, "gs.tmp: File too large"), 2) << "the log line and the last line: " << r.output;
}

}  // namespace
