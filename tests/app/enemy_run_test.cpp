// A headless run of a level with enemies (a small island, a fixture of its own): the hero gathers
// clones and leads them on; the clones' eyes find the enemies, the clones swing on their animation's
// hit moment and their damage lands on enemies, and the enemy shooters fire at the army. The trace shows each
// step and is the same run after run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/fixture_content.h"
#include "support/run_game.h"
#include "support/temp_folder.h"

namespace {

using nlohmann::json;

// Who the trace's entity ids are, learnt from the components that made them.
struct Cast {
    std::set<int> enemies, clones;
    void Learn(const json& change) {
        if (change.value("added", "") == "Enemy") enemies.insert(change["entity"].get<int>());
        if (change.value("added", "") == "Bot_PlayerClone") clones.insert(change["entity"].get<int>());
    }
};

// How often `system` added (or deleted) `component` on an entity of `who` in the whole trace.
int Count(const std::string& trace, const std::string& system, const std::string& verb,
          const std::string& component, const std::set<int>* who) {
    std::istringstream lines(trace);
    Cast cast;
    int n = 0;
    for (std::string line; std::getline(lines, line);) {
        const json frame = json::parse(line);
        for (const json& change : frame["changes"]) {
            cast.Learn(change);
            if (change["system"] != system || change.value(verb, "") != component) continue;
            if (!who || who->count(change["entity"].get<int>())) ++n;
        }
    }
    return n;
}

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(EnemyRun, TheArmyMeetsTheEnemiesOnAnIsland) {
    testing_support::TempFolder dir;
    const std::string data = dir.path() + "/data";
    const std::string content = testing_support::ContentWithLevel(dir.path(), "lvl1", "island_fight");
    const std::string save = "save set --level 1 --content " + content + " --data-dir " + data;
    ASSERT_EQ(testing_support::RunGame(save).status, 0);
    const std::string script = dir.path() + "/fight.json";
    std::ofstream(script) << R"({"events": [
        {"frame": 5, "joystick": [0.0, 1.0]}, {"frame": 200, "joystick": null},
        {"frame": 260, "joystick": [0.0, 1.0]}, {"frame": 300, "joystick": null}]})";
    const std::string flags = "--headless --frames 600 --dt 0.02 --seed 7 --content " + content +
                              " --data-dir " + data + " --input " + script;
    const testing_support::RunResult run = testing_support::RunGame(
        flags + " --trace " + dir.path() + "/a.jsonl --report " + dir.path() + "/r.json");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("has no CharacterView"), std::string::npos) << "eyes see characters only";
    EXPECT_EQ(run.output.find("pass ended"), std::string::npos) << run.output;
    const json report = json::parse(Read(dir.path() + "/r.json"));
    EXPECT_EQ(report["scene"], "lvl1");
    EXPECT_EQ(report["components"]["Enemy"], 6);

    const std::string trace = Read(dir.path() + "/a.jsonl");
    Cast cast;
    {
        std::istringstream lines(trace);
        for (std::string line; std::getline(lines, line);) {
            const json frame = json::parse(line);
            for (const json& change : frame["changes"]) cast.Learn(change);
        }
    }
    ASSERT_EQ(cast.enemies.size(), 6u);
    ASSERT_GE(cast.clones.size(), 3u);
    EXPECT_GT(Count(trace, "between passes", "added", "BotEyeFoundTargetEvent", &cast.clones), 0)
        << "clones see";
    EXPECT_GT(Count(trace, "BotPlayerCloneAiSystem", "added", "BotMeleeAttack", &cast.clones), 0);
    EXPECT_GT(Count(trace, "BotMeleeAttackSystem", "added", "SmoothLookAt", nullptr), 0) << "in reach";
    EXPECT_GT(Count(trace, "between passes", "added", "AnimatorMeleeAttackEvent", &cast.clones), 0)
        << "swings";
    EXPECT_GT(Count(trace, "AnimatorMeleeAtackSystem", "added", "DamageCmd", &cast.enemies), 0) << "hits";
    EXPECT_GT(Count(trace, "CharacterDamageSystem", "deleted", "DamageCmd", &cast.enemies), 0) << "land";
    EXPECT_GT(Count(trace, "BotEnemySystem", "added", "BotMeleeAttack", &cast.enemies), 0);
    EXPECT_GT(Count(trace, "BotRemoteAttackSystem", "added", "BotRemoteAttack", &cast.enemies), 0);
    EXPECT_GT(
        Count(trace, "BotAnimatorRemoteAttack", "deleted", "BotAnimatorRemoteAttackEvent", &cast.enemies), 0)
        << "enemy shots";
    EXPECT_GT(Count(trace, "BotAnimatorRemoteAttack", "added", "BulletNewCmd", nullptr), 0);

    ASSERT_EQ(testing_support::RunGame(save).status, 0);
    ASSERT_EQ(testing_support::RunGame(flags + " --trace " + dir.path() + "/b.jsonl").status, 0);
    EXPECT_EQ(Read(dir.path() + "/b.jsonl"), trace) << "a seeded run repeats";
}

// A character that stands inside an eye when the level starts is on the eye's list from the first
// frame: the grunt moved over the hero sees him (and he it) in the first pass, with no step taken.
TEST(EnemyRun, AnEnemyStandingOverTheHeroAtTheStartSeesHimInTheFirstFrame) {
    testing_support::TempFolder dir;
    const std::string data = dir.path() + "/data";
    const std::string content = testing_support::ContentWithLevel(dir.path(), "lvl1", "island_fight");
    const std::string scene = content + "/scenes/lvl1.json";
    json level = json::parse(Read(scene));
    level["objects"][13]["children"][0]["position"] = {0, 0, 3};  // Grunt0, 3 ahead of the hero
    std::ofstream(scene) << level.dump(1);
    const testing_support::RunResult run =
        testing_support::RunGame("--headless --frames 3 --dt 0.02 --seed 7 --scene lvl1 --content " + content +
                                 " --data-dir " + data + " --trace " + dir.path() + "/a.jsonl");
    ASSERT_EQ(run.status, 0) << run.output;
    std::istringstream lines(Read(dir.path() + "/a.jsonl"));
    std::string first;
    std::getline(lines, first);
    Cast cast;
    std::set<int> seeing;
    const json frame = json::parse(first);
    for (const json& change : frame["changes"]) {
        cast.Learn(change);
        if (change["system"] == "between passes" && change.value("added", "") == "BotEyeFoundTargetEvent")
            seeing.insert(change["entity"].get<int>());
    }
    ASSERT_FALSE(cast.enemies.empty());
    EXPECT_TRUE(seeing.count(*cast.enemies.begin())) << first.substr(0, 3000);
    EXPECT_TRUE(seeing.count(0)) << "the hero, the first entity made";
}

}  // namespace
