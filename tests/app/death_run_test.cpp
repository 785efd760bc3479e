// A headless fight through a small island level (a fixture, so the game's own levels may change) to
// its win: the hero gathers an army, leads it into the enemies and finishes the last shooter. Every kind dies
// its own way (the grunts in a burst of particles and gone at once, the shooters sinking, the clones in their
// death animation), bullets of both kinds land (the hero's homing shots on enemies, the shooters' straight
// ones on the army), and the trace tells it the same way run after run.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/fixture_content.h"
#include "support/run_game.h"
#include "support/temp_folder.h"

namespace {

using nlohmann::json;

// What one death looked like in the trace of the die system.
struct Death {
    bool trigger = false;  // the body explodes props (the animation and the physical fall)
    bool removal = false;  // a hiding order was made
    bool delayed = false;  // ...with a countdown
    bool hiddenAtOnce = false;
};

struct Fight {
    std::set<int> enemies, shooters, clones;
    std::map<int, Death> deaths;            // by character
    std::map<std::string, int> bulletHits;  // by kind of character hit
};

Fight Read(const std::string& path) {
    Fight f;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        const json frame = json::parse(line);
        Death pending;
        int pendingRemoval = -1;
        std::map<int, int> removals;  // hiding orders made in this frame: order entity -> character
        for (const json& c : frame["changes"]) {
            const std::string system = c["system"];
            const std::string added = c.value("added", ""), deleted = c.value("deleted", "");
            const int e = c["entity"].get<int>();
            if (added == "Enemy") f.enemies.insert(e);
            if (added == "Bot_PlayerClone") f.clones.insert(e);
            if (added == "BotRemoteAttack" && f.enemies.count(e)) f.shooters.insert(e);
            if (system == "BulletCollisionSystem" && added == "DamageCmd")
                ++f.bulletHits[f.enemies.count(e) ? "enemy" : f.clones.count(e) ? "clone" : "hero"];
            if (system == "CharacterDieSystem") {
                // Its changes come character by character, each ending with the DieCmd deleted.
                if (added == "TriggerExplode") pending.trigger = true;
                if (added == "CharacterDestroyCmd") pending.removal = true, pendingRemoval = e;
                if (added == "TimerCmd") pending.delayed = true;
                if (deleted == "DieCmd") {
                    f.deaths[e] = pending;
                    if (pendingRemoval >= 0) removals[pendingRemoval] = e;
                    pending = {};
                    pendingRemoval = -1;
                }
            }
            if (system == "CharacterDestroySystem" && deleted == "CharacterDestroyCmd" && removals.count(e))
                f.deaths[removals[e]].hiddenAtOnce = true;
        }
    }
    return f;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(DeathRun, EveryKindDiesItsOwnWayAndBothKindsOfBulletLand) {
    testing_support::TempFolder dir;
    const std::string data = dir.path() + "/data";
    const std::string content = testing_support::ContentWithLevel(dir.path(), "lvl1", "island_fight");
    const std::string save = "save set --level 1 --content " + content + " --data-dir " + data;
    ASSERT_EQ(testing_support::RunGame(save).status, 0);
    const std::string script = dir.path() + "/fight.json";
    // Gather clones walking to and fro, lead them in, then finish the last shooter on the right.
    std::ofstream(script) << R"({"events": [
        {"frame": 5, "joystick": [1.0, 0.0]}, {"frame": 120, "joystick": [-1.0, 0.0]},
        {"frame": 350, "joystick": [1.0, 0.0]}, {"frame": 580, "joystick": [-1.0, 0.0]},
        {"frame": 700, "joystick": [0.0, 1.0]}, {"frame": 860, "joystick": null},
        {"frame": 1300, "joystick": [0.0, 1.0]}, {"frame": 1360, "joystick": null},
        {"frame": 1800, "joystick": [-0.8, 0.6]}, {"frame": 1900, "joystick": null}]})";
    const std::string flags = "--headless --frames 2000 --dt 0.02 --seed 7 --content " + content +
                              " --data-dir " + data + " --input " + script;
    const testing_support::RunResult run = testing_support::RunGame(
        flags + " --trace " + dir.path() + "/a.jsonl --report " + dir.path() + "/r.json");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("pass ended"), std::string::npos) << run.output;
    const json report = json::parse(ReadFile(dir.path() + "/r.json"));
    EXPECT_EQ(report["level"]["result"], "won");
    EXPECT_EQ(report["level"]["enemiesAlive"], 0);
    EXPECT_GT(report["hero"]["health"].get<int>(), 0);

    const Fight f = Read(dir.path() + "/a.jsonl");
    ASSERT_EQ(f.enemies.size(), 6u);
    ASSERT_EQ(f.shooters.size(), 2u);
    int grunts = 0, shooters = 0, clones = 0;
    for (const auto& [who, d] : f.deaths) {
        if (f.shooters.count(who)) {
            ++shooters;  // sinking: hidden 1.5 s on, no props blown
            EXPECT_TRUE(d.removal && d.delayed && !d.trigger) << "shooter " << who;
        } else if (f.enemies.count(who)) {
            ++grunts;  // a burst: gone in the frame of death
            EXPECT_TRUE(d.hiddenAtOnce && !d.trigger) << "grunt " << who;
        } else if (f.clones.count(who)) {
            ++clones;  // the death animation, blowing props on its way down
            EXPECT_TRUE(d.removal && d.delayed && d.trigger) << "clone " << who;
        }
    }
    EXPECT_EQ(grunts, 4);
    EXPECT_EQ(shooters, 2);
    EXPECT_GT(clones, 0);
    EXPECT_GT(f.bulletHits.count("enemy") ? f.bulletHits.at("enemy") : 0, 0) << "the hero's homing shots";
    EXPECT_GT(f.bulletHits.count("clone") ? f.bulletHits.at("clone") : 0, 0)
        << "the shooters' straight shots";

    ASSERT_EQ(testing_support::RunGame(save).status, 0);
    ASSERT_EQ(testing_support::RunGame(flags + " --trace " + dir.path() + "/b.jsonl").status, 0);
    EXPECT_EQ(ReadFile(dir.path() + "/b.jsonl"), ReadFile(dir.path() + "/a.jsonl")) << "a seeded run repeats";
}

}  // namespace
