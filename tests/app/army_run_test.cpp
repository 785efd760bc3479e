// A headless run from the first scene in which the player holds the joystick: the hero runs, a
// clone comes every second of the hold, and when the player lets go the army follows him. He runs
// away from the tutorial's enemies, so that nothing draws the army into a fight.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/run_game.h"
#include "support/temp_folder.h"

namespace {

using nlohmann::json;

TEST(ArmyRun, HoldingTheJoystickGathersAClonePerSecondThatFollowsTheHero) {
    testing_support::TempFolder dir;
    const std::string script = dir.path() + "/gather.json";
    // 50 frames a second: held from frame 10 to frame 400, 7.8 s, so seven clones.
    std::ofstream(script) << R"({"events": [
        {"frame": 10, "joystick": [-1.0, 0.0]},
        {"frame": 200, "joystick": [0.0, -1.0]},
        {"frame": 400, "joystick": null}]})";
    const std::string report = dir.path() + "/report.json";
    const testing_support::RunResult run =
        testing_support::RunGame("--headless --frames 600 --dt 0.02 --seed 1 --data-dir " + dir.path() +
                                 "/data --input " + script + " --report " + report);
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream in(report);
    const json r = json::parse(in);
    EXPECT_EQ(r["scene"], "tutor0");
    EXPECT_EQ(r["components"]["Bot_PlayerClone"], 7);
    EXPECT_EQ(r["components"]["Character"], 8 + r["components"]["Enemy"].get<int>())
        << "the hero, his clones and the enemies";
    EXPECT_EQ(r["components"]["BotDestinationState"], 7) << "every clone follows him";
    EXPECT_EQ(r["components"]["DieFlag"], 0);
    EXPECT_EQ(r["hero"]["state"], "Idle");
    const json& pos = r["hero"]["position"];
    EXPECT_GT(std::abs(pos[0].get<double>()) + std::abs(pos[2].get<double>()), 3.0) << "he ran";
}

}  // namespace
