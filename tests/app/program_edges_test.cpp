// The program's edges as a user meets them: every failure a message naming what is wrong and an
// exit status that says so, a signal ending a run with its outputs written, a scene started by name
// playing as the player would reach it, and a broken level the game moves on from.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/autoplay.h"
#include "support/needs_tool.h"
#include "support/run_game.h"
#include "support/temp_folder.h"

namespace {
namespace fs = std::filesystem;
using testing_support::RunCommand;
using testing_support::RunGame;
using testing_support::RunResult;

bool Has(const RunResult& r, const std::string& text) {
    return r.output.find(text) != std::string::npos;
}

// The search resumes one character after each hit, so overlapping matches count: "aa" is found
// twice in "aaa".
int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// With exceptions turned off, a missing or broken file gives a discarded value instead of a throw.
// A test for which that is a possible outcome checks is_discarded before reading fields.
nlohmann::json ReadJson(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false);
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ProgramEdges : public ::testing::Test {
  protected:
    std::string Path(const std::string& name) const { return dir_.path() + "/" + name; }
    std::string Data() const { return " --data-dir '" + Path("data") + "'"; }
    std::string Write(const std::string& name, const std::string& text) const {
        fs::create_directories(fs::path(Path(name)).parent_path());
        std::ofstream(Path(name)) << text;
        return Path(name);
    }
    // A copy of the game's content to break on purpose.
    std::string CopyOfContent() const {
        fs::copy(fs::path(ECHO_SOURCE_DIR) / "content", Path("content"), fs::copy_options::recursive);
        return Path("content");
    }
    // Starts the game in the background, sends `signal` after `seconds`, and waits for its exit.
    RunResult RunAndSignal(const std::string& args, const char* signal, double seconds) const {
        return RunCommand("sh -c '" + std::string(ECHO_BINARY_DIR) + "/src/echo-army " + args +
                          " & p=$!; sleep " + std::to_string(seconds) + "; kill -" + signal +
                          " $p; wait $p'");
    }
    // Starts the game with `signal` blocked, as a parent may start it, sends the signal before the
    // program has run a line, and waits. The status, or minus the signal that ended it.
    int RunSignalledAtOnce(const std::vector<std::string>& args, int signal) const {
        std::vector<std::string> argv{std::string(ECHO_BINARY_DIR) + "/src/echo-army"};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> raw;
        for (std::string& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, signal);
        posix_spawnattr_setsigmask(&attr, &blocked);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, Path("out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, raw[0], &files, &attr, raw.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        posix_spawnattr_destroy(&attr);
        if (spawned != 0) return -1000;
        kill(pid, signal);
        int raw_status = 0;
        while (waitpid(pid, &raw_status, 0) < 0 && errno == EINTR) {
        }
        return WIFEXITED(raw_status) ? WEXITSTATUS(raw_status) : -WTERMSIG(raw_status);
    }
    testing_support::TempFolder dir_;
};

TEST_F(ProgramEdges, UnusableFoldersAndOutputsAreRefusedAtStartNamingThem) {
    // A plain file, so that no folder can be created below it.
    Write("a-file", "");
    fs::create_directories(Path("empty"));
    struct Case {
        std::string args;
        int status;
        std::string message;
    };
    // Status 1 goes with a data folder that cannot be used, status 2 with an argument that is
    // wrong in itself. The cases about content and the report pass a usable data folder, so that
    // only one thing is at fault in each.
    const Case cases[] = {
        {"--data-dir " + Path("a-file/saves"), 1, "the data folder cannot be used: creating folder " + Path("a-file/saves")},
        {"--data-dir /proc/echo-army-none", 1, "the data folder cannot be used"},
        {"--content " + Path("missing") + Data(), 2, "--content " + Path("missing") + " is not a folder"},
        {"--content " + Path("empty") + Data(), 2, "--content " + Path("empty") + " is empty"},
        {"--content " + Path("empty") + Data() + " --frames 3 --screenshot " + Path("s.png"), 2, "is empty"},
        // Found at the start: the run would otherwise play all of its frames first.
        {"--report " + Path("no-folder/r.json") + Data() + " --frames 2000000000 --dt 0.02", 2,
         "--report: cannot write " + Path("no-folder/r.json")},
    };
    for (const Case& c : cases) {
        const RunResult r = RunGame("--headless --frames 2 " + c.args);
        EXPECT_EQ(r.status, c.status) << c.args << " -> " << r.output;
        EXPECT_TRUE(Has(r, c.message)) << c.args << " -> " << r.output;
    }
    // The refused run with a screenshot must not have left a picture behind.
    EXPECT_FALSE(fs::exists(Path("s.png")));
}

TEST_F(ProgramEdges, ContentThatPlaysNothingSaysSoAndExits1) {
    const std::string content = CopyOfContent();
    nlohmann::json project = ReadJson(content + "/project.json");
    // The copy carries two faults at once: no first scene here, and a lvl7 without a Level object
    // below. The two runs tell them apart by how they start.
    project.erase("firstScene");
    std::ofstream(content + "/project.json") << project.dump();
    Write("content/scenes/lvl7.json", R"({"objects": [{"name": "Ground"}]})");

    const RunResult noFirst = RunGame("--headless --frames 5 --content " + content + Data());
    EXPECT_EQ(noFirst.status, 1) << noFirst.output;
    EXPECT_TRUE(Has(noFirst, "project.json names no firstScene")) << noFirst.output;

    // Naming the scene bypasses the missing firstScene, so this run gets as far as the fault in
    // lvl7.
    const RunResult noLevel = RunGame("--headless --frames 5 --scene lvl7 --content " + content + Data());
    EXPECT_EQ(noLevel.status, 1) << noLevel.output;
    const std::string said = "level scene \"lvl7\" has no Level object (an EcsStartup)";
    EXPECT_TRUE(Has(noLevel, said)) << noLevel.output;
    // The same check as the load's.
    const RunResult validate = RunGame("validate --content " + content);
    EXPECT_EQ(validate.status, 1) << validate.output;
    EXPECT_TRUE(Has(validate, "lvl7.json: /objects: " + said)) << validate.output;
}

TEST_F(ProgramEdges, ASceneStartedByNamePlaysWithTheSavedProgress) {
    ASSERT_EQ(RunGame("save set --level 3 --seq 1,0,2,3,4,5,6,7" + Data()).status, 0);
    const RunResult r =
        RunGame("--headless --frames 30 --dt 0.02 --seed 1 --scene lvl0 --report " + Path("r.json") + Data());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_FALSE(Has(r, "no saved progress")) << r.output;
    const nlohmann::json report = ReadJson(Path("r.json"));
    EXPECT_EQ(report["scene"], "lvl0");
    // By the saved order, level 3 would play entry 3, which is lvl3. The report has lvl0 with
    // level 3, so the scene comes from the flag and the progress from the save.
    EXPECT_EQ(report["level"]["currentLevel"], 3) << report.dump();
    EXPECT_EQ(report["level"]["result"], "playing") << report.dump();
    EXPECT_GT(report["level"]["enemiesAlive"].get<int>(), 0) << report.dump();
}

TEST_F(ProgramEdges, ALevelThatCannotLoadIsSkippedToOneThatDoesAndTheRunExits1) {
    const std::string content = CopyOfContent();
    Write("content/scenes/lvl1.json", "{ broken");
    // The boot scene asks for level 1, which plays lvl1 with this order; the next is lvl0.
    ASSERT_EQ(RunGame("save set --level 1 --seq 2,1,0,3,4,5,6,7 --content " + content + Data()).status, 0);
    // Level 1 takes entry 1 of the order, scene 1, which is broken. Level 2 takes entry 2, which
    // is 0, so the run should end up in lvl0.
    const RunResult r = RunGame("--headless --frames 20 --dt 0.02 --seed 3 --content " + content +
                                " --report " + Path("r.json") + Data());
    // The game recovers and plays on, yet the exit status still has to tell that a level failed to
    // load.
    EXPECT_EQ(r.status, 1) << r.output;
    const nlohmann::json report = ReadJson(Path("r.json"));
    EXPECT_EQ(report["scene"], "lvl0") << r.output;
    EXPECT_EQ(report["level"]["result"], "playing") << report.dump();
    EXPECT_GE(Count(r.output, "cannot load scene \"lvl1\""), 1) << r.output;
    EXPECT_LE(Count(r.output, "cannot load scene \"lvl1\""), 2) << r.output;
    EXPECT_TRUE(Has(r, "moving on to the next level")) << r.output;

    // Every level broken: the boot scene stays, said once, and nothing loops.
    for (int level = 0; level < 8; ++level)
        Write("content/scenes/lvl" + std::to_string(level) + ".json", "{ broken");
    // With all eight scenes broken it does not matter which level the save names after the first
    // run.
    const RunResult all = RunGame("--headless --frames 20 --dt 0.02 --seed 3 --content " + content + Data());
    EXPECT_EQ(all.status, 1) << all.output;
    EXPECT_EQ(Count(all.output, "no level scene could be loaded"), 1) << all.output;
}

TEST_F(ProgramEdges, AScriptEventThatCannotPlayIsToldBesideTheMissingScreenshot) {
    const std::string script = Write("bad.json", R"({"events": [{"frame": 2, "click": "nope"}]})");
    const RunResult r =
        RunGame("--headless --frames 10 --input " + script + " --screenshot " + Path("s.png") + Data());
    // The event at frame 2 falls within the 10 frames, so it is tried. Both complaints must be
    // printed; one must not hide the other.
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_TRUE(Has(r, "cannot click \"nope\"")) << r.output;
    EXPECT_TRUE(Has(r, "no screenshot was written")) << r.output;
}

TEST_F(ProgramEdges, ASignalEndsTheRunAfterItsFrameWithReportAndTraceWritten) {
    // The script is needed even though its events hardly matter: without an input file a headless
    // run plays by itself and ends on its own, whereas this one goes on until the signal comes.
    const std::string script = Write("in.json", R"({"events": [{"frame": 5, "joystick": [0, 1]}]})");
    // The shell's convention of 128 plus the signal number: 128 + 2 for INT and 128 + 15 for TERM.
    const std::pair<const char*, int> signals[] = {{"INT", 130}, {"TERM", 143}};
    for (const auto& [signal, status] : signals) {
        const std::string report = Path(std::string(signal) + ".json");
        const std::string trace = Path(std::string(signal) + ".jsonl");
        const RunResult r = RunAndSignal("--headless --dt 0.02 --seed 1 --input " + script + " --report " +
                                             report + " --trace " + trace + Data(),
                                         signal, 1.5);
        EXPECT_EQ(r.status, status) << signal << " -> " << r.output;
        const nlohmann::json written = ReadJson(report);
        // A report cut off halfway would be discarded by the parser, and its frame count below
        // could not be read.
        ASSERT_FALSE(written.is_discarded()) << signal;
        int lines = 0;
        std::ifstream in(trace);
        // A last line cut short by the signal would fail to parse, and a frame without its line
        // would upset the count compared after the loop.
        for (std::string line; std::getline(in, line); ++lines)
            EXPECT_FALSE(nlohmann::json::parse(line, nullptr, false).is_discarded())
                << signal << ": " << line;
        EXPECT_EQ(lines, written["frames"].get<int>()) << signal << ": one whole line per frame played";
    }
}

TEST_F(ProgramEdges, AStopSentBeforeTheProgramRunsEndsTheRunTheOrdinaryWay) {
    const std::string report = Path("r.json"), trace = Path("t.jsonl");
    const int status = RunSignalledAtOnce({"--headless", "--dt", "0.02", "--frames", "100000", "--report", report,
                                           "--trace", trace, "--data-dir", Path("data")},
                                          SIGTERM);
    EXPECT_EQ(status, 143) << ReadText(Path("out.txt"));
    const nlohmann::json written = ReadJson(report);
    ASSERT_FALSE(written.is_discarded());
    EXPECT_EQ(written["frames"], 1) << "it ends after its first frame";
    EXPECT_EQ(Count(ReadText(trace), "\n"), 1);
    // A command that is not a run ends as any tool does.
    EXPECT_EQ(RunSignalledAtOnce({"validate"}, SIGTERM), -SIGTERM);
}

// A full disk (/dev/full behind a link in the test's folder, which a rename would only replace)
// under every file a run or a command writes.
TEST_F(ProgramEdges, AnOutputThatCannotBeWrittenWhollyNamesTheFileAndExits1) {
    const std::string full = Path("full");
    fs::create_symlink("/dev/full", full);
    const std::string run = "--headless --frames 20 --dt 0.02" + Data();
    // The game's own status: xvfb-run may end with one of its own when it cleans up.
    const std::string status = "sh -c '\"$0\" \"$@\"; echo exit=$?'";
    const std::string window =
        testing_support::Installed("xvfb-run")
            ? "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 640x360x24' " + status
            : "";
    struct Case {
        std::string args, env, message;
    };
    std::vector<Case> cases = {
        {run + " --trace " + full, status, "--trace: cannot write " + full + ": No space left on device"},
        {run + " --report " + full, status, "--report: writing " + full + ": No space left on device"},
        {run + " --record " + full, status, "recording: cannot write " + full},
        {"sounds " + full, status, "echo-army sounds: writing " + full + ": No space left on device"},
    };
    if (!window.empty())
        cases.push_back({"--size 640x360 --frames 3 --screenshot " + full + Data(), window,
                         "screenshot failed: cannot write the PNG file: writing " + full});
    for (const Case& c : cases) {
        const RunResult r = RunGame(c.args, c.env);
        EXPECT_TRUE(Has(r, "exit=1\n")) << c.args << " -> " << r.output;
        EXPECT_TRUE(Has(r, c.message)) << c.args << " -> " << r.output;
        EXPECT_TRUE(fs::is_symlink(full)) << c.args << ": the device was written, not replaced";
    }
}

TEST_F(ProgramEdges, ARunKilledBeforeItsEndLeavesNoReport) {
    const std::string script = Write("in.json", R"({"events": []})");
    RunAndSignal("--headless --input " + script + " --report " + Path("r.json") + Data(), "KILL", 1.0);
    EXPECT_FALSE(fs::exists(Path("r.json")));
}

TEST_F(ProgramEdges, AnEndlessHeadlessRunKeepsToRealTimeUnlessFast) {
    const std::string script = Write("in.json", R"({"events": [{"frame": 5, "joystick": [0, 1]}]})");
    const auto played = [&](const std::string& flags) {
        const auto start = std::chrono::steady_clock::now();
        const RunResult r = RunAndSignal(
            "--headless --dt 0.02 --input " + script + " --report " + Path("r.json") + Data() + flags, "TERM",
            1.5);
        // Wall time also covers start-up and shutdown, so it is longer than the play itself. A
        // paced run therefore stays below a ratio of 1, and 1.05 leaves a little slack.
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(r.status, 143) << r.output;
        return ReadJson(Path("r.json"))["time"].get<double>() / wall.count();
    };
    // Game seconds per wall second: at most one when paced. How much faster `--fast` goes depends on
    // the build and the machine's load (a sanitizer build on a busy machine runs below real time), so
    // that it turns the pacing off is the plan's test below, not a clock's.
    EXPECT_LE(played(""), 1.05);
}

TEST_F(ProgramEdges, TheNoDisplayNoticeReachesAFileEvenWhenTheRunIsKilled) {
    const std::string script = Write("in.json", R"({"events": []})");
    // KILL cannot be caught, so nothing is flushed at exit: the notice must already be in the file
    // by then. Unsetting the display variables is what makes the game fall back to running
    // headless. The status is ignored, as it only reflects the kill.
    RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER sh -c '" + std::string(ECHO_BINARY_DIR) +
               "/src/echo-army --input " + script + Data() + " > " + Path("out.txt") +
               " 2>&1 & p=$!; sleep 1.5; kill -KILL $p; wait $p'");
    std::ifstream in(Path("out.txt"));
    const std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(out.find("running headless"), std::string::npos) << out;
}

TEST(HeadlessRunPlan, OnlyARunThatNothingEndsKeepsToRealTime) {
    struct Case {
        int frames;
        const char* input;
        bool autoplay, fast, headless;
        bool realTime, plays;
    };
    // Each row after the first changes one input of the first: fast, the input file, the frame
    // count or headless. A frame count of -1 means no limit. The autoplay flag is false
    // throughout, so in the third row playing by itself follows from the empty input name.
    const Case cases[] = {
        {-1, "in.json", false, false, true, true, false},    // endless: paced
        {-1, "in.json", false, true, true, false, false},    // --fast
        {-1, "", false, false, true, false, true},           // autoplay stops itself, as fast as it can
        {100, "in.json", false, false, true, false, false},  // --frames ends it
        {-1, "in.json", false, false, false, false, false},  // a window keeps its own pace
    };
    for (const Case& c : cases) {
        app::Options o;
        o.frames = c.frames;
        o.inputFile = c.input;
        o.autoplay = c.autoplay;
        o.fast = c.fast;
        // Whether the run is headless is passed separately and is not read from the options, so
        // the table can cover a window without opening one.
        const app::AutoplayPlan plan = app::PlanAutoplay(o, c.headless);
        EXPECT_EQ(plan.realTime, c.realTime) << c.frames << " " << c.input << " fast " << c.fast;
        EXPECT_EQ(plan.on, c.plays) << c.frames << " " << c.input;
    }
}

}  // namespace
