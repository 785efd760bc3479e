// Recordings played back: a scripted session replays to the byte the same, with variable frame times
// too; a recording of other content is refused unless forced; a replay starts on the recorded level
// in a data folder of its own and leaves the player's save alone; a broken recording names its fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "support/run_game.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::ReadBytes;
using testing_support::RunGame;
using testing_support::RunResult;

// Record plays a script once and leaves rec.json, with that run's trace and report as a.jsonl and
// a.json; Replay plays rec.json back into b.jsonl and b.json, and ExpectSameRun compares the two
// pairs. Replay therefore needs a rec.json first, from Record or written by the test itself. The
// names resolve inside the fixture's own folder, and googletest builds a new fixture for each
// test.
class ReplayRun : public testing::Test {
  protected:
    std::string Path(const std::string& name) const { return (fs::path(temp.path()) / name).string(); }
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // a game is started on it. Opening truncates, so writing rec.json again replaces the
    // recording.
    void Write(const std::string& name, const std::string& text) const { std::ofstream(Path(name)) << text; }
    // A missing or malformed file makes parse throw, which fails the test instead of giving an
    // empty document.
    static json ReadJson(const std::string& path) {
        std::ifstream in(path);
        return json::parse(in);
    }
    // Records a session of the script into rec.json, with its trace and report as "a".
    RunResult Record(const std::string& script, const std::string& flags) {
        Write("in.json", script);
        return RunGame("--headless --seed 7 --input " + Path("in.json") + " --data-dir " + Path("data") +
                       " --record " + Path("rec.json") + " --trace " + Path("a.jsonl") + " --report " +
                       Path("a.json") + " " + flags);
    }
    RunResult Replay(const std::string& flags = "") {
        // No seed, delta or frame count is passed: the replay has to take them from the recording.
        return RunGame("replay " + Path("rec.json") + " --headless --trace " + Path("b.jsonl") + " --report " +
                       Path("b.json") + " " + flags);
    }
    void ExpectSameRun() const {
        EXPECT_EQ(ReadBytes(Path("a.jsonl")), ReadBytes(Path("b.jsonl")));
        EXPECT_EQ(ReadBytes(Path("a.json")), ReadBytes(Path("b.json")));
        // Two empty traces would also compare equal, so this makes sure there was something to
        // compare.
        EXPECT_FALSE(ReadBytes(Path("a.jsonl")).empty());
    }

    testing_support::TempFolder temp;
};

// In a run of 320 frames the events given by frame all fall inside it, the last at 260; in the
// runs of 40 or 60 frames only the one at frame 5 does.
const char* kSteering = R"({"events": [{"frame": 5, "joystick": [0, 1]}, {"at": 3.0, "joystick": [1, 0.3]},
    {"frame": 150, "key": "W", "action": "down"}, {"frame": 190, "key": "W", "action": "up"},
    {"frame": 200, "pointer": "down", "pos": [0.5, 0.2]}, {"frame": 210, "pointer": "move", "pos": [0.6, 0.3]},
    {"frame": 240, "pointer": "up", "pos": [0.6, 0.3]}, {"frame": 250, "joystick": null}, {"frame": 260, "key": "O"}]})";

TEST_F(ReplayRun, AScriptedSessionReplaysToTheSameTraceAndReport) {
    RunResult r = Record(kSteering, "--dt 0.02 --frames 320");
    ASSERT_EQ(r.status, 0) << r.output;
    const json header = ReadJson(Path("rec.json"))["recording"];
    EXPECT_EQ(header["frames"], 320);
    EXPECT_EQ(header["seed"], 7);
    r = Replay();
    ASSERT_EQ(r.status, 0) << r.output;
    ExpectSameRun();
    // --input plays a recording the same way.
    r = RunGame("--headless --input " + Path("rec.json") + " --trace " + Path("b.jsonl") + " --report " +
                Path("b.json"));
    ASSERT_EQ(r.status, 0) << r.output;
    // The second playback wrote to the same b files, so this holds it against the original
    // recording run too.
    ExpectSameRun();
}

TEST_F(ReplayRun, VariableFrameTimesReplayExactly) {
    // Frame times as a window gives them: uneven, with a hitch at the engine's cap.
    std::string script = R"({"events": [{"frame": 5, "joystick": [0.2, 1]}, {"frame": 200, "joystick": null})";
    // Seven values taken every third frame: 3 and 7 share no factor, so all of them get used.
    // Frame 0 takes 0.0167, frame 3 takes 0.0172, frame 6 takes 0.021, and frame 9 (9 % 7 = 2)
    // takes 0.0334.
    const float deltas[] = {0.0167f, 0.0151f, 0.0334f, 0.0172f, 0.3333f, 0.0166f, 0.021f};
    for (int frame = 0; frame < 300; frame += 3)
        script += R"(, {"frame": )" + std::to_string(frame) + R"(, "dt": )" + std::to_string(deltas[frame % 7]) + "}";
    // The script is closed only here, after the loop has added its entries. No --dt is given, so
    // the frame times come from the script.
    RunResult r = Record(script + "]}", "--frames 300");
    ASSERT_EQ(r.status, 0) << r.output;
    r = Replay();
    ASSERT_EQ(r.status, 0) << r.output;
    ExpectSameRun();
}

TEST_F(ReplayRun, ARecordingOfOtherContentIsRefusedUnlessForced) {
    ASSERT_EQ(Record(kSteering, "--dt 0.02 --frames 40").status, 0);
    json rec = ReadJson(Path("rec.json"));
    // Only the recorded content value changes; the game's real content does not, which is why the
    // forced replay below must still match exactly.
    rec["recording"]["content"] = "0123456789abcdef";
    Write("rec.json", rec.dump());
    RunResult r = Replay();
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("other content"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--force"), std::string::npos) << r.output;
    // The refusal has to come before play, so no report is written.
    EXPECT_FALSE(fs::exists(Path("b.json")));
    r = Replay("--force");
    EXPECT_EQ(r.status, 0) << r.output;
    ExpectSameRun();
}

TEST_F(ReplayRun, AReplayStartsOnTheRecordedLevelAndNeverWritesThePlayersSave) {
    // This has to precede Record, which runs on the same folder and puts the save it finds there
    // into the recording.
    ASSERT_EQ(RunGame("save set --level 2 --data-dir " + Path("data")).status, 0);
    RunResult r = Record(kSteering, "--dt 0.02 --frames 60");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(ReadJson(Path("rec.json"))["recording"]["save"]["currentLevel"], 2);
    // The player has moved on since: a replay neither plays from nor touches the player's save.
    ASSERT_EQ(RunGame("save set --level 5 --data-dir " + Path("player")).status, 0);
    const std::string save = Path("player") + "/TandrelSaves/gs";
    const auto before = ReadBytes(save);
    // Rewriting the save with identical bytes would pass the byte comparison but move this time.
    const auto written = fs::last_write_time(save);
    // Names directly inside the folder, in a set because directory iteration has no fixed order.
    const auto entries = [&] {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(Path("player"))) names.insert(e.path().filename().string());
        return names;
    };
    const std::set<std::string> there = entries();  // the save folder, and the lock `save set` took
    r = Replay("--data-dir " + Path("player"));
    ASSERT_EQ(r.status, 0) << r.output;
    ExpectSameRun();
    EXPECT_EQ(ReadBytes(save), before);
    EXPECT_EQ(fs::last_write_time(save), written);
    EXPECT_EQ(entries(), there);
    // The same promise when the player's folder comes from the environment instead of the flag.
    r = RunGame("replay " + Path("rec.json") + " --headless", "ECHO_ARMY_DATA_DIR=" + Path("player"));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(ReadBytes(save), before);
}

TEST_F(ReplayRun, ABrokenRecordingNamesTheFileAndThePlace) {
    struct Case {
        const char* recording;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"version": "0.1.0", "content": "x", "screen": [1280, 720]})", "\"frames\" is missing"},
        {R"({"version": "0.1.0", "content": "x", "screen": [1280, 720], "frames": -3})", "\"frames\" is a whole number"},
        {R"({"version": "0.1.0", "content": "x", "screen": [10, 720], "frames": 3})", "\"screen\" is [width, height]"},
        {R"({"version": "0.1.0", "content": "x", "screen": [1280, 720], "frames": 3, "save": {"currentLevel": "two"}})",
         "\"save\".\"currentLevel\""},
        {R"({"version": "0.1.0", "content": "x", "screen": [1280, 720], "frames": 3, "speed": 2})",
         "unknown key \"speed\""},
        {R"({"game": "Other", "version": "0.1.0", "content": "x", "screen": [1280, 720], "frames": 3})",
         "not a recording of this game"},
    };
    // Each case spoils one thing in the header; the events stay valid and empty, so the message
    // can only be about the header.
    for (const Case& c : cases) {
        Write("rec.json", std::string(R"({"recording": )") + c.recording + R"(, "events": []})");
        RunResult r = Replay();
        // A recording that cannot be read exits with 2, whereas one of other content exits with 1.
        EXPECT_EQ(r.status, 2) << c.recording << "\n" << r.output;
        EXPECT_NE(r.output.find(Path("rec.json")), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
    }
    // The empty header lacks its keys too, yet the event is what must be named. Events count from
    // 0, and the JSON library sorts object keys, so "dt" is printed before "frame".
    Write("rec.json", R"({"recording": {}, "events": [{"frame": 2, "dt": -1}]})");
    RunResult r = Replay();
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("event 0 {\"dt\":-1,\"frame\":2}"), std::string::npos) << r.output;
    EXPECT_EQ(RunGame("replay").status, 2);
    EXPECT_EQ(RunGame("replay " + Path("missing.json") + " --headless").status, 2);
}

// Files from other people are refused at the start, with exit 2 and what is wrong with them.
TEST_F(ReplayRun, InputFilesThatCannotPlayAreRefusedAtTheStart) {
    std::string deep = R"({"events": [{"frame": 1, "key": "O", "x": )";
    // The brackets balance, so the file is well-formed JSON and only its depth can be the reason
    // to refuse it.
    deep += std::string(100000, '[') + std::string(100000, ']') + "}]}";
    Write("deep.json", deep);
    // A valid script without a "recording" member: fine for --input, but not for replay.
    Write("plain.json", kSteering);
    struct Case {
        std::string args;
        std::string expected;
    };
    // The deep file goes through both ways of playing a file. /dev/zero never ends, so it has to
    // be refused by its kind, not after reading it.
    const Case cases[] = {
        {"--headless --frames 5 --input " + Path("deep.json"), "nested deeper than 256 levels"},
        {"replay " + Path("deep.json") + " --headless", "nested deeper than 256 levels"},
        {"--headless --frames 5 --input /dev/zero", "/dev/zero is not a regular file"},
        {"replay " + Path("plain.json") + " --headless",
         "echo-army replay: " + Path("plain.json") + " is not a recording; play it with --input"},
    };
    for (const Case& c : cases) {
        RunResult r = RunGame(c.args + " --data-dir " + Path("data"));
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
    }
}

}  // namespace
