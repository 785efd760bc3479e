// Headless runs of the game from its first scene: a fresh save goes to the tutorial, the report and
// the trace describe the run, and a scene whose configuration cannot carry a level is refused at
// load with the problem named, never run half-way.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/data/game_saves.h"
#include "support/run_game.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using Result = testing_support::RunResult;
using testing_support::RunGame;

class GameRun : public testing::Test {
  protected:
    // A folder of its own (not one named after the test), so runs in other checkouts at the same
    // time never share it.
    GameRun() : dir(temp.path()) { fs::create_directories(dir / "data"); }

    std::string Path(const std::string& name) const { return (dir / name).string(); }
    std::string Flags() const { return " --headless --data-dir " + Path("data") + " --dt 0.02 --seed 1"; }

    static json ReadJson(const std::string& path) {
        std::ifstream in(path);
        return json::parse(in);
    }

    // A copy of the game's content with one JSON file changed.
    std::string ContentWith(const std::string& file, const std::function<void(json&)>& change) {
        const fs::path copy = dir / "content";
        fs::copy(fs::path(ECHO_SOURCE_DIR) / "content", copy, fs::copy_options::recursive);
        json doc = ReadJson((copy / file).string());
        change(doc);
        std::ofstream(copy / file) << doc.dump(1);
        return copy.string();
    }

    testing_support::TempFolder temp;
    fs::path dir;
};

TEST_F(GameRun, AFreshSaveStartsInTheTutorialAndTheReportSaysSo) {
    Result r = RunGame("--frames 30" + Flags() + " --report " + Path("report.json"));
    ASSERT_EQ(r.status, 0) << r.output;
    const json report = ReadJson(Path("report.json"));
    EXPECT_EQ(report["scene"], "tutor0");
    EXPECT_EQ(report["frames"], 30);
    EXPECT_NEAR(report["time"].get<double>(), 0.6, 1e-4);
    ASSERT_TRUE(report["components"].is_object());
    EXPECT_EQ(report["components"]["DieFlag"], 0);  // every catalogued type, 0 included
    EXPECT_TRUE(report["components"].contains("CharacerAnimSuperBlowEvent"));
    EXPECT_GE(report["entities"].get<int>(), 0);
    // The tutorial's three weak grunts wait ahead of the start.
    EXPECT_EQ(report["level"], (json{{"currentLevel", 0},
                                     {"result", "playing"},
                                     {"enemiesAtStart", 3},
                                     {"enemiesAlive", 3},
                                     {"clonesAlive", 0},
                                     {"timeScale", 1.0}}));
    ASSERT_EQ(report["levels"].size(), 1u);  // the boot scene is no level
    const json& tutorial = report["levels"][0];
    EXPECT_EQ(tutorial["scene"], "tutor0");
    EXPECT_EQ(tutorial["currentLevel"], 0);
    EXPECT_EQ(tutorial["result"], "playing");
    EXPECT_NEAR(tutorial["time"].get<double>(), 0.58, 1e-4);  // every frame but the boot scene's
    EXPECT_EQ(tutorial["clonesMax"], 0);
    // The first scene asks for the tutorial but has no save system: nothing is written at start.
    EXPECT_FALSE(fs::exists(dir / "data" / "TandrelSaves" / "gs"));
}

TEST_F(GameRun, TheTraceHasALinePerFrameWithTheLoadOfTheTutorial) {
    Result r = RunGame("--frames 5" + Flags() + " --trace " + Path("trace.jsonl"));
    ASSERT_EQ(r.status, 0) << r.output;
    std::ifstream in(Path("trace.jsonl"));
    std::vector<json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["frame"], 0);
    EXPECT_EQ(lines[0]["scene"], "boot");
    EXPECT_EQ(lines[1]["scene"], "tutor0");
    const json& first = lines[0]["changes"];
    ASSERT_GE(first.size(), 3u);
    EXPECT_EQ(first[0],
              (json{{"system", "between passes"}, {"added", "LevelLoadCurrentCmd"}, {"entity", 0}}));
    EXPECT_EQ(first[1]["system"], "LevelLoadSystem");
    EXPECT_EQ(first[1]["added"], "LevelLoadCmd");
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i]["frame"], i);
}

TEST_F(GameRun, ASavedLevelIsLoadedAgainAtTheNextStart) {
    // A player who quit during level 9 of eight level scenes: entry 9 % 8 = 1 of the order.
    ASSERT_EQ(RunGame("save set --level 9 --seq 1,0,2,3,4,5,6,7 --data-dir " + Path("data")).status, 0);
    Result r = RunGame("--frames 3" + Flags() + " --report " + Path("report.json"));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(ReadJson(Path("report.json"))["scene"], "lvl0");
}

// Saves that no game of ours writes but that are well formed: a level counter below zero, an
// order with a scene number out of range or twice. Each still starts a level scene that exists.
TEST_F(GameRun, OddSavesStillStartARealLevel) {
    struct Case {
        const char* name;
        client::LevelState state;
        const char* scene;
    };
    const Case cases[] = {
        {"a negative level", {std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0}, -1}, "lvl0"},  // counts back: entry 7
        {"a scene number out of range", {std::vector<int>{0, 21910, 2, 3, 4, 5, 6, 7}, 1}, "lvl1"},
        {"a scene number twice", {std::vector<int>{0, 0, 2, 3, 4, 5, 6, 7}, 1}, "lvl1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(dir / "data" / "TandrelSaves");
        const std::vector<std::uint8_t> bytes = client::GameSaves{c.state}.ToNrbf();
        std::ofstream(dir / "data" / "TandrelSaves" / "gs", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        Result r = RunGame("--frames 3" + Flags() + " --report " + Path("report.json"));
        ASSERT_EQ(r.status, 0) << r.output;
        const json report = ReadJson(Path("report.json"));
        EXPECT_EQ(report["scene"], c.scene);
        EXPECT_EQ(report["level"]["currentLevel"], c.state.currentLevel);
    }
}

TEST_F(GameRun, ConfigurationFaultsAreRefusedAtSceneLoadNamingTheProblem) {
    struct Case {
        const char* name;
        const char* file;
        std::function<void(json&)> change;
        const char* expected;
    };
    const Case cases[] = {
        {"no levels", "config.json", [](json& c) { c["levelConfig"]["maxLevel"] = 0; },
         "config levelConfig.maxLevel must be at least 1, is 0"},
        {"no level list", "config.json", [](json& c) { c.erase("levelConfig"); },
         "config has no levelConfig"},
        {"a level scene missing", "config.json", [](json& c) { c["levelConfig"]["maxLevel"] = 9; },
         "config names level scene \"lvl8\", which does not exist"},
        {"no clones allowed", "templates/hero.json",
         [](json& h) { h["behaviours"][4]["botsCloneMaxCount"] = 0; },
         "playerView.botsCloneMaxCount must be at least 1, is 0"},
        {"an empty spawn ring", "templates/hero.json",
         [](json& h) {
             for (json& c : h["children"])
                 if (c.value("name", "") == "CloneSpawnPoints") c["children"] = json::array();
         },
         "playerView.cloneSpawnPoints (Hero/CloneSpawnPoints) has no children to spawn clones at"},
        {"no clone template", "templates/hero.json",
         [](json& h) { h["behaviours"][4]["playerClonePrefab"] = nullptr; },
         "playerView.playerClonePrefab is not set"},
        {"a clone without its view", "templates/player_clone.json", [](json& c) { c["behaviours"].erase(5); },
         "the clone template \"player_clone\" has no PlayerCloneView on its root"},
        {"no enemy parent", "scenes/tutor0.json",
         [](json& s) {
             for (json& o : s["objects"])
                 if (o.value("name", "") == "Level") o["behaviours"][0].erase("botsParent");
         },
         "sceneData.botsParent is not set"},
        {"an enemy without its view", "templates/enemy_melee.json", [](json& e) { e["behaviours"].erase(5); },
         "no BotView on the enemy's root (enemy Enemies/Grunt0)"},
        {"no clone counter", "templates/hud.json",
         [](json& h) { h["behaviours"][2]["botClonePopup"] = nullptr; },
         "canvasView.botClonePopup is not set"},
        {"a tutorial with two pages", "templates/hud.json",
         [](json& h) {
             for (json& c : h["children"])
                 if (c.value("name", "") == "Tutorial") c["children"].erase(2);
         },
         "canvasView.tutorial1Popup (HUD/Tutorial) needs 3 children, its pages, and has 2"},
        {"no win screen", "scenes/tutor0.json",
         [](json& scene) {
             for (json& o : scene["objects"])
                 if (o.value("name", "") == "Level") o["behaviours"][0].erase("winScreen");
         },
         "sceneData.winScreen is not set"},
        {"no super blow button", "templates/hud.json",
         [](json& h) { h["behaviours"][2]["superBlowBtn"] = nullptr; }, "canvasView.superBlowBtn is not set"},
        {"a super blow that needs no kill", "templates/hero.json",
         [](json& h) { h["behaviours"][4]["pointsForSuperBlow"] = 0; },
         "playerView.pointsForSuperBlow must be at least 1, is 0"},
        {"three attack-fly points", "templates/hero.json",
         [](json& h) {
             for (json& c : h["children"])
                 if (c.value("name", "") == "AttackFlyPoints")
                     c["children"] = json::array({c["children"][0], c["children"][1], c["children"][2]});
         },
         "the hero's CharacterView.attackFlyPoints (Hero/AttackFlyPoints) has 3 children; the attack fly "
         "throws from children 0 to 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir / "content");
        const std::string content = ContentWith(c.file, c.change);
        Result r = RunGame("--frames 5 --content " + content + Flags() + " --report " + Path("report.json"));
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("pass ended"), std::string::npos) << r.output;  // refused, not run
        Result validate = RunGame("validate --content " + content);             // the same checks
        EXPECT_EQ(validate.status, 1) << validate.output;
        EXPECT_NE(validate.output.find(c.expected), std::string::npos) << validate.output;
    }
}

}  // namespace
