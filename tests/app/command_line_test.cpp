// The command line: wrong flags and values exit 2 naming them; validate lists problems; a headless
// run plays an input script against a real HUD and fails, naming the event, when it cannot.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/run_game.h"

namespace {

using Result = testing_support::RunResult;
using testing_support::RunGame;

std::string Fixture(const std::string& name) {
    return std::string(ECHO_SOURCE_DIR) + "/tests/app/fixtures/" + name;
}

// Returns the path for use after --input. TempDir() already ends in a separator, so the name is
// appended directly. A name used twice overwrites the earlier script, and the unnamed stream
// closes at the semicolon, before any run reads the file.
std::string WriteScript(const std::string& name, const std::string& text) {
    std::string path = ::testing::TempDir() + name;
    std::ofstream(path) << text;
    return path;
}

TEST(CommandLine, WrongFlagsAndValuesExit2NamingThem) {
    // `expected` is looked for as a substring of the output, so an entry may stop before the end
    // of the message.
    struct Case {
        const char* args;
        const char* expected;
    };
    // Values come both as `--flag value` and as `--flag=value`. For --dt the cases sit outside
    // both ends of the range: 0 is excluded and 0.5 is above 1/3. The last two rows use valid
    // flags that are refused for their combination: a screenshot without a frame count, and two
    // sources of play at once.
    const Case cases[] = {
        {"--bogus", "unknown flag \"--bogus\""},
        {"--dt", "--dt needs a value"},
        {"--dt 0", "bad value \"0\" for --dt"},
        {"--dt 0.5", "bad value \"0.5\" for --dt: expected seconds above 0 and at most 1/3 (the longest frame"},
        {"--dt=fast", "bad value \"fast\" for --dt"},
        {"--seed -3", "bad value \"-3\" for --seed"},
        {"--frames 1.5", "bad value \"1.5\" for --frames"},
        {"--headless=yes", "--headless takes no value"},
        {"--size 12x", "bad value \"12x\" for --size"},
        {"--size 0x0", "bad value \"0x0\" for --size"},
        {"--size=wide", "bad value \"wide\" for --size"},
        {"--screenshot", "--screenshot needs a value"},
        {"--stats=1", "--stats takes no value"},
        {"--data-dir=", "bad value \"\" for --data-dir"},
        {"--headless --screenshot a.png", "--screenshot needs --frames N"},
        {"--headless --autoplay --input a.json", "--autoplay and --input both play the game"},
    };
    for (const Case& c : cases) {
        Result r = RunGame(c.args);
        // 2 means the command line or script was refused; the tests below expect 1 where content
        // has problems or a run fails.
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << c.args << " -> " << r.output;
    }
}

TEST(CommandLine, ValidateListsProblemsWithFileAndPlace) {
    // Both faults sit in the same file and must come out of one run, so validate has to carry on
    // after the first problem it finds.
    Result bad = RunGame("validate --content " + Fixture("broken"));
    EXPECT_EQ(bad.status, 1) << bad.output;
    EXPECT_NE(bad.output.find("bad.json: /objects/0/behaviours/0/sortOrder: expected an integer"),
              std::string::npos)
        << bad.output;
    EXPECT_NE(bad.output.find("bad.json: /objects/1/template: no template \"ghost\""), std::string::npos);
    Result good = RunGame("validate --content " + Fixture("content"));
    EXPECT_EQ(good.status, 0) << good.output;
    Result shipped = RunGame("validate");  // the game's own content
    EXPECT_EQ(shipped.status, 0) << shipped.output;
}

TEST(CommandLine, ValidateFindsEverythingInsideTheContentItChecksFromAnyFolder) {
    // The content folder named as an argument is checked as the default run checks it.
    const std::string content = std::string(ECHO_SOURCE_DIR) + "/content";
    // Four ways to name the same folder: the default, a plain argument, one with a trailing slash,
    // and the flag together with the argument.
    for (const std::string& args : {std::string(), content, content + "/", "--content " + content + " " + content}) {
        // Starting from / means that a content path resolved against the working folder would not
        // be found.
        Result r = testing_support::RunCommand("cd / && '" + std::string(ECHO_BINARY_DIR) +
                                               "/src/echo-army' validate " + args);
        EXPECT_EQ(r.status, 0) << args << "\n" << r.output.substr(0, 2000);
        EXPECT_NE(r.output.find("no problems"), std::string::npos) << args;
    }
}

TEST(CommandLine, VersionAndEachCommandsHelpExitZero) {
    Result version = RunGame("--version");
    EXPECT_EQ(version.status, 0);
    // The whole output is compared, so an extra line fails the test and a new version number has
    // to be entered here too.
    EXPECT_EQ(version.output, "Echo Army 0.1.0\n");
    const std::pair<const char*, const char*> helps[] = {
        {"--help", "Input scripts"},
        {"--help", "Exit status"},
        {"--help", "analytics.jsonl"},
        {"--help", "F11"},
        {"save --help", "usage: echo-army save show"},
        {"validate --help", "usage: echo-army validate"},
    };
    for (const auto& [args, text] : helps) {
        Result r = RunGame(args);
        EXPECT_EQ(r.status, 0) << args;
        EXPECT_NE(r.output.find(text), std::string::npos) << args << " -> " << r.output;
    }
}

TEST(CommandLine, HeadlessRunPlaysAnInputScript) {
    std::string content = " --headless --dt 0.02 --seed 7 --content " + Fixture("content");
    // At 0.02 s a frame, 60 frames last 1.2 s, so the events at 0.3 s and 0.5 s fall near frames
    // 15 and 25, inside the run. The list is deliberately not in time order: the release at 0.5 s
    // stands before the key at frame 5, which is 0.1 s.
    std::string good = WriteScript("good.json", R"({"events": [
        {"frame": 2, "joystick": [0.0, 1.0]}, {"at": 0.5, "joystick": null}, {"frame": 5, "key": "O"},
        {"at": 0.3, "click": "super_blow"}, {"frame": 40, "pointer": "down", "pos": [0.5, 0.2]},
        {"frame": 41, "pointer": "up", "pos": [0.5, 0.2]}]})");
    Result r = RunGame("--frames 60 --input " + good + content);
    EXPECT_EQ(r.status, 0) << r.output;

    // This script is well formed, but its click cannot be carried out in this scene. That is known
    // only while playing, hence status 1, with the event quoted by its index and its JSON.
    std::string missing = WriteScript("missing.json", R"({"events": [{"at": 0.1, "click": "win.next"}]})");
    r = RunGame("--frames 60 --input " + missing + content);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("event 0 {\"at\":0.1,\"click\":\"win.next\"}"), std::string::npos) << r.output;

    // An event of an unknown kind makes the script itself invalid, so the status is 2, as for a
    // wrong flag.
    std::string broken = WriteScript("broken.json", R"({"events": [{"frame": 1, "swipe": "left"}]})");
    r = RunGame("--frames 10 --input " + broken + content);
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("event 0"), std::string::npos) << r.output;
}

TEST(CommandLine, WithoutADisplayTheGameSaysSoInOneLineAndRunsHeadless) {
    // The test environment may have a display; take it away for the run.
    Result r = RunGame("--scene render_crowd --frames 3 --stats",
                       "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.status, 0) << r.output;
    const auto at = r.output.find("running headless");
    // Has to be an ASSERT: with npos, `at + 1` would wrap to 0 and the next search would start
    // from the beginning.
    ASSERT_NE(at, std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("running headless", at + 1), std::string::npos) << "said once";
    EXPECT_NE(r.output.find("stats summary: 3 frames"), std::string::npos) << r.output;

    Result quiet = RunGame("--headless --scene render_crowd --frames 3");
    EXPECT_EQ(quiet.status, 0) << quiet.output;
    EXPECT_EQ(quiet.output.find("headless"), std::string::npos) << "asked for, so nothing to explain";

    // --frames is given, so the flags pass the check that refuses --screenshot alone; the failure
    // comes from the run, with status 1 instead of 2.
    Result shot =
        RunGame("--headless --scene render_crowd --frames 3 --screenshot " + ::testing::TempDir() + "x.png");
    EXPECT_EQ(shot.status, 1) << "a screenshot that was not written is a failure";
    EXPECT_NE(shot.output.find("no screenshot was written"), std::string::npos) << shot.output;
}

}  // namespace
