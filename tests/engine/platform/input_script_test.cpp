// Input scripts: parsing with errors that name the event, and playing through the frame loop so that
// behaviours see the keys, pointers, joystick holds and clicks in the frames the script gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/platform/input_script.h"
#include "engine/scene/scene_manager.h"
#include "support/temp_folder.h"

namespace {
using engine::Input;
using engine::InputScript;
using engine::InputScriptPlayer;
using engine::Time;

TEST(InputScript, BrokenScriptsNameTheEvent) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Events are counted from 0 in file order: the case whose second event holds "jump" expects
    // "event 1", followed by that event's own text.
    const Case cases[] = {
        {"{\"events\": [", "bad JSON"},
        {R"({"events": [{"at": 1e400, "key": "O"}]})", "number overflow parsing '1e400'"},
        {"{\"evnts\": []}", "expected {\"events\": [...]}"},
        {R"({"events": [{"frame": 1, "joystick": [0, 1]}, {"frame": 2, "jump": true}]})",
         "event 1 {\"frame\":2,\"jump\":true}"},
        {R"({"events": [{"joystick": [0, 1]}]})", "exactly one of \"frame\" or \"at\""},
        {R"({"events": [{"frame": -1, "key": "O"}]})", "\"frame\" must be a whole number"},
        {R"({"events": [{"at": 1, "key": "Banana"}]})", "unknown key \"Banana\""},
        {R"({"events": [{"at": 1, "joystick": [0, 2]}]})", "joystick axes go from -1 to 1"},
        {R"({"events": [{"at": 1, "pointer": "down"}]})", "needs \"pos\""},
        {R"({"events": [{"at": 1, "key": "O", "click": "x"}]})", "exactly one kind"},
        {R"({"events": [{"at": 1, "dt": 0.02}]})", "a \"dt\" is timed by \"frame\""},
        {R"({"events": [{"frame": 1, "dt": "fast"}]})", "\"dt\" is the frame's seconds"},
        // Never shortened in silence: a delta the game would not play as given is refused.
        {R"({"events": [{"frame": 1, "dt": 0.3334}]})", "\"dt\" is the frame's seconds, 0 to 1/3 (the longest frame"},
        {R"({"events": [{"frame": 1, "dt": 3600}]})", "\"dt\" is the frame's seconds, 0 to 1/3"},
        {R"({"events": [{"frame": 1, "key": "W", "action": "hold"}]})", "\"action\" is \"press\""},
        {R"({"events": [{"frame": 1, "joystick": null, "action": "down"}]})", "\"action\" belongs to key"},
        {R"({"events": [{"frame": 1, "pointer": "down", "pos": [0, 0], "id": 99}]})", "\"id\" is a finger"},
        {R"({"events": [{"frame": 1, "screen": [0, 720]}]})", "\"screen\" is [width, height]"},
        {R"({"recording": 3, "events": []})", "\"recording\" is an object"},
    };
    for (const Case& c : cases) {
        InputScript s;
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, "s.json", s, error)) << c.text;
        EXPECT_NE(error.find("s.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

// Scripts come from bug reports and other people: a file that is not one is refused before it
// is read whole or walked.
TEST(InputScript, OnlyARegularFileOfBoundedSizeAndDepthIsRead) {
    testing_support::TempFolder temp;
    const std::string big = (std::filesystem::path(temp.path()) / "big.json").string();
    std::ofstream(big) << "{\"events\": []}";
    std::filesystem::resize_file(big, InputScript::kMaxFileBytes + 1);  // sparse: costs no disk
    // The opening {"events": [ is 12 characters and two levels deep. Another 254 brackets reach
    // level 256 at column 266, so the bracket at column 267 is the first one refused, the position
    // the case below expects. At about 200 kB the file stays far under the size limit, so depth is
    // what stops it.
    std::string deep = "{\"events\": [";
    deep += std::string(100000, '[') + std::string(100000, ']') + "]}";
    const std::string deepFile = (std::filesystem::path(temp.path()) / "deep.json").string();
    std::ofstream(deepFile) << deep;
    struct Case {
        std::string file;
        const char* expected;
    };
    // /dev/zero never reaches an end, so a reader that read first and checked afterwards would not
    // return; a folder is refused by the same rule.
    const Case cases[] = {
        {"/dev/zero", "cannot read the file: /dev/zero is not a regular file"},
        {temp.path(), "is not a regular file"},
        {big, "larger than the limit of 64 MiB for an input script or recording"},
        {deepFile, "bad JSON: line 1, column 267: nested deeper than 256 levels"},
    };
    for (const Case& c : cases) {
        InputScript s;
        std::string error;
        EXPECT_FALSE(InputScript::Load(c.file, s, error)) << c.file;
        EXPECT_NE(error.find("input script " + c.file + ": "), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

// Records what a game behaviour would see of the input each frame.
struct Seen {
    std::vector<int> keyDownFrames;
    std::vector<int> pointerDownFrames;
    // Starts outside the screen, so a press that was never seen cannot pass for a real position.
    glm::vec2 pointerPos{-1};
};

// Runs as an ordinary component, so it reads input where game code would: in Update, after the
// script's step in the Input phase of the same frame.
class Watcher : public engine::Behaviour {
  public:
    Seen* seen = nullptr;

  protected:
    void Update() override {
        // Frame numbers are stored instead of a flag, so a press reported one frame late or for
        // two frames in a row shows up as a different list.
        if (Input::GetKeyDown(engine::Key::O)) seen->keyDownFrames.push_back(Time::frameCount());
        for (int i = 0; i < Input::pointerCount(); ++i)
            if (Input::pointer(i).pressedThisFrame) {
                seen->pointerDownFrames.push_back(Time::frameCount());
                seen->pointerPos = Input::pointer(i).position;
            }
    }
};

TEST(InputScript, HeadlessRunSeesScriptedInputInItsFrames) {
    // Events are listed out of playing order and mix both timings. With frames of 0.02 s, 0.06 s
    // is reached at the end of frame 2, so the first click falls there; the last event, at 0.2 s,
    // still lies within the 12 frames (0.24 s) the loop offers.
    const char* text = R"({"events": [
        {"frame": 3, "joystick": [0.0, 1.0]},
        {"at": 0.1, "joystick": null},
        {"frame": 2, "key": "O"},
        {"at": 0.06, "click": "super_blow"},
        {"frame": 4, "pointer": "down", "pos": [0.5, 0.25]},
        {"at": 0.2, "click": "gone"}]})";
    InputScript script;
    std::string error;
    ASSERT_TRUE(InputScript::Parse(text, "play.json", script, error)) << error;

    std::vector<std::pair<int, std::optional<glm::vec2>>> holds;
    std::vector<std::pair<int, std::string>> clicks;
    InputScriptPlayer player(script, {[&](std::optional<glm::vec2> d) {
                                          holds.emplace_back(Time::frameCount(), d);
                                          return true;
                                      },
                                      [&](std::string_view w) -> std::string {
                                          clicks.emplace_back(Time::frameCount(), std::string(w));
                                          // A click handler answers with an empty text for success
                                          // and a reason otherwise; the reason makes Play fail.
                                          return w == "gone" ? "no widget of that name exists" : "";
                                      }});
    // Time and Input are shared by the whole process: what an earlier test left could shift the
    // frame numbers or hold keys, so both are reset here and again at the end.
    Time::Reset();
    Input::Reset();
    Seen seen;
    engine::FrameLoop loop;
    engine::SceneManager scenes([&](const std::string&, engine::Scene& s, engine::LoadErrors&) {
        s.CreateObject("watcher")->AddComponent<Watcher>()->seen = &seen;
        return true;
    });
    scenes.Attach(loop);
    // Once Play has failed, the && keeps it from being called again, so a later frame cannot add a
    // click or replace the error.
    bool ok = true;
    loop.Add(engine::Phase::Input, "script",
             [&] { ok = ok && player.Play(Time::frameCount(), Time::unscaledTime()); });
    ASSERT_TRUE(scenes.LoadNow("test"));
    for (int i = 0; i < 12 && ok; ++i) loop.RunFrame(0.02f);  // frame k ends at (k + 1) * 0.02 s

    EXPECT_EQ(seen.keyDownFrames, std::vector<int>{2});
    EXPECT_EQ(seen.pointerDownFrames, std::vector<int>{4});
    // The script gives shares of the screen and behaviours get pixels: 0.5 and 0.25 become 640 and
    // 180, which is a 1280 by 720 screen.
    EXPECT_EQ(seen.pointerPos, glm::vec2(640, 180));
    ASSERT_EQ(holds.size(), 2u);
    EXPECT_EQ(holds[0].first, 3);
    EXPECT_EQ(holds[0].second, glm::vec2(0, 1));
    EXPECT_EQ(holds[1].first, 4);  // 0.1 s is reached at the end of frame 4
    EXPECT_FALSE(holds[1].second.has_value());
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0], std::make_pair(2, std::string("super_blow")));
    EXPECT_FALSE(ok);  // the click on a widget that is not there stops the run, naming the event
    EXPECT_NE(player.error().find("event 5"), std::string::npos) << player.error();
    EXPECT_NE(player.error().find("gone"), std::string::npos);
    Time::Reset();
    Input::Reset();
}

// What a recording writes, read back, is the same event: the recorder and the player share a format.
TEST(InputScript, EventsWrittenAsTextReadBackTheSame) {
    const char* text = R"({"recording": {"frames": 3}, "events": [
        {"frame": 0, "dt": 0.016}, {"frame": 2, "key": "W", "action": "down"}, {"frame": 3, "key": "O"},
        {"frame": 4, "pointer": "move", "pos": [0.1234567890123, 0.5], "id": 2},
        {"frame": 5, "joystick": [0.3, -1]}, {"frame": 6, "joystick": null}, {"frame": 7, "click": "win.next"},
        {"frame": 8, "screen": [720, 1280]}, {"frame": 9, "dt": 0.33333334}]})";
    InputScript script;
    std::string error;
    ASSERT_TRUE(InputScript::Parse(text, "a.json", script, error)) << error;
    EXPECT_EQ(script.header(), R"({"frames":3})");
    std::string again = "{\"events\": [";
    // The comma is left out for index 0. That gives valid JSON because the events above already
    // stand in frame order, so the one with index 0 comes first.
    for (const auto& e : script.events()) again += (e.index ? "," : "") + InputScript::EventText(e);
    InputScript reread;
    ASSERT_TRUE(InputScript::Parse(again + "]}", "b.json", reread, error)) << error;
    ASSERT_EQ(reread.events().size(), script.events().size());
    for (std::size_t i = 0; i < script.events().size(); ++i) {
        const auto &a = script.events()[i], &b = reread.events()[i];
        EXPECT_EQ(InputScript::EventText(a), InputScript::EventText(b)) << i;
        // Equal text is not enough: a writer that dropped digits would print the same shortened
        // number both times. Comparing the fields catches such a loss, for instance in the 13
        // digits of 0.1234567890123.
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.frame, b.frame);
        EXPECT_EQ(a.joystick, b.joystick);
        EXPECT_EQ(a.pos, b.pos);
        EXPECT_EQ(a.dt, b.dt);
    }
    // Keys come out in a fixed order, "dt" ahead of "frame" though the script had them the other
    // way round, and the number is written as short as it was given.
    EXPECT_EQ(InputScript::EventText(script.events()[0]), R"({"dt":0.016,"frame":0})");
    // A hitch is recorded as the cap, which reads back as the cap itself.
    EXPECT_EQ(script.events().back().dt, Time::kDefaultMaximumDelta);
}

TEST(InputScript, DeltasHoldFromTheirFrameUntilTheNextAndKeysStayHeld) {
    const char* text = R"({"events": [{"frame": 3, "dt": 0.05}, {"frame": 1, "dt": 0.01},
        {"frame": 1, "key": "W", "action": "down"}, {"frame": 4, "key": "W", "action": "up"}]})";
    InputScript script;
    std::string error;
    ASSERT_TRUE(InputScript::Parse(text, "d.json", script, error)) << error;
    InputScriptPlayer player(script, {});
    Input::Reset();
    std::vector<float> deltas;
    std::vector<bool> held;
    for (int frame = 0; frame < 6; ++frame) {
        // The delta is asked for before the frame is played, as a loop must know a frame's length
        // before running it; -1 stands for a frame to which the script gives none.
        deltas.push_back(player.FrameDelta(frame).value_or(-1));
        Input::BeginFrame();
        ASSERT_TRUE(player.Play(frame, 0));
        held.push_back(Input::GetKey(engine::Key::W));
    }
    // Frame 0 comes before any delta. The 0.01 of frame 1 lasts through frame 2, and the 0.05 of
    // frame 3, though listed first, takes over there and lasts to the end.
    EXPECT_EQ(deltas, (std::vector<float>{-1, 0.01f, 0.01f, 0.05f, 0.05f, 0.05f}));
    // W reads as held from the frame of its "down" and as released already in frame 4, the frame
    // of its "up".
    EXPECT_EQ(held, (std::vector<bool>{false, true, true, true, false, false}));
    EXPECT_TRUE(player.finished());
    Input::Reset();
}

}  // namespace
