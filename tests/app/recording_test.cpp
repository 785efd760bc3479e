// The recorder: what it hears of a frame loop becomes a script, a tail of it keeps what held at its
// start, and error replays keep the newest few in the data folder.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "app/recording.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/host/process_state.h"
#include "support/temp_folder.h"

namespace {
using engine::Input;
using engine::Time;
using nlohmann::json;

class Recorder : public testing::Test {
  protected:
    Recorder() { engine::ResetProcessState(); }
    ~Recorder() override { engine::ResetProcessState(); }
    // Frames of 0.5 s; the mouse goes down at frame 10 and up at frame 150.
    void Play(engine::FrameLoop& loop, int frames) {
        loop.Add(engine::Phase::Input, "player", [] {
            if (Time::frameCount() == 10) Input::PointerDown(0, {320, 180});
            if (Time::frameCount() == 150) Input::PointerUp(0, {640, 360});
        });
        for (int i = 0; i < frames; ++i) loop.RunFrame(i < 100 ? 0.5f : 0.25f);
    }
};

TEST_F(Recorder, TheWholeSessionBecomesAScriptWithItsDeltas) {
    engine::FrameLoop loop;
    app::RecordingHeader header;
    header.version = "9";
    header.seed = 5;
    app::InputRecorder recorder(header, true);
    recorder.Attach(loop);
    Play(loop, 160);
    const json doc = json::parse(recorder.Text());
    EXPECT_EQ(doc["recording"]["frames"], 160);
    EXPECT_EQ(doc["recording"]["seed"], 5);
    EXPECT_EQ(doc["events"],
              json::parse(R"([{"frame": 0, "dt": 0.5}, {"frame": 10, "pointer": "down", "pos": [0.25, 0.25]},
        {"frame": 100, "dt": 0.25}, {"frame": 150, "pointer": "up", "pos": [0.5, 0.5]}])"));
}

TEST_F(Recorder, AnErrorReplayHoldsTheLastMinuteWithTheDeltaThatHeld) {
    testing_support::TempDataFolder data;
    engine::FrameLoop loop;
    app::InputRecorder recorder({}, false);
    recorder.Attach(loop);
    Play(loop, 160);  // 100 frames of 0.5 s, then 60 of 0.25 s: 65 s in all
    std::string where;
    for (int i = 0; i < 4; ++i) where = app::WriteErrorReplay(recorder);
    const std::string newest = data.path() + "/last-error-replay.json";
    EXPECT_NE(where.find(newest), std::string::npos) << where;
    EXPECT_TRUE(std::filesystem::exists(data.path() + "/last-error-replay.2.json"));
    EXPECT_FALSE(std::filesystem::exists(data.path() + "/last-error-replay.3.json"));
    const json doc = json::parse(testing_support::ReadBytes(newest));
    // The last minute begins with frame 9, which ends at 5 s.
    EXPECT_EQ(doc["recording"]["fromFrame"], 9);
    EXPECT_EQ(doc["recording"]["frames"], 151);
    EXPECT_EQ(doc["events"][0], json::parse(R"({"frame": 0, "dt": 0.5})"));
    EXPECT_EQ(doc["events"][1]["pointer"], "down");
    EXPECT_EQ(doc["events"][1]["frame"], 1);
}

}  // namespace
