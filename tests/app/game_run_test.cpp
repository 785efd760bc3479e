// Headless runs of the game from its first scene: a fresh save goes to the tutorial, the report and
// the trace describe the run, and a scene whose configuration cannot carry a level is refused at
// load with the problem named, never run half-way.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <stdexcept>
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

// Starts the game program as a command through RunGame and judges it from outside: by exit status,
// by printed output and by the JSON files the run leaves. The fixture holds one temporary folder
// per test, and its saves, reports, traces and altered content all live there, so two commands in
// the same test share a save. The early tests check runs that should play. The later ones damage a
// copy of the content, first with a table of single edits and then with nested text, and look for
// the message that names the problem.
class GameRun : public testing::Test {
  protected:
    // A folder of its own (not one named after the test), so runs in other checkouts at the same
    // time never share it.
    GameRun() : dir(temp.path()) { fs::create_directories(dir / "data"); }

    std::string Path(const std::string& name) const { return (dir / name).string(); }
    // The leading space lets this be appended to other arguments. The fixed step and seed are what
    // make exact expectations possible: 30 frames of 0.02 s must report a time of 0.6.
    std::string Flags() const { return " --headless --data-dir " + Path("data") + " --dt 0.02 --seed 1"; }

    // A missing or malformed file makes parse throw, which fails the test. Callers therefore check
    // the exit status first, so that a failed run shows its output and not a bare parse error.
    static json ReadJson(const std::string& path) {
        std::ifstream in(path);
        return json::parse(in);
    }

    // A copy of the game's content with one JSON file changed.
    std::string ContentWith(const std::string& file, const std::function<void(json&)>& change) {
        // The copy sits at one fixed place in the test's folder, so a test can hold one altered
        // content at a time.
        const fs::path copy = dir / "content";
        // Without an overwrite option fs::copy throws on a file that is already there. A second
        // call in the same test must remove the earlier copy first.
        fs::copy(fs::path(ECHO_SOURCE_DIR) / "content", copy, fs::copy_options::recursive);
        json doc = ReadJson((copy / file).string());
        // The callback edits the parsed document in place through the reference; whatever it
        // leaves there is what gets written back.
        change(doc);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a caller can start the game on the file.
        std::ofstream(copy / file) << doc.dump(1);
        return copy.string();
    }

    // Must stay declared before dir: members are initialised in declaration order, and dir is
    // built from temp.path().
    testing_support::TempFolder temp;
    fs::path dir;
};

TEST_F(GameRun, AFreshSaveStartsInTheTutorialAndTheReportSaysSo) {
    Result r = RunGame("--frames 30" + Flags() + " --report " + Path("report.json"));
    ASSERT_EQ(r.status, 0) << r.output;
    const json report = ReadJson(Path("report.json"));
    EXPECT_EQ(report["scene"], "tutor0");
    EXPECT_EQ(report["frames"], 30);
    // The tolerance allows for the rounding of 30 added steps, yet is far below one step of 0.02,
    // so a frame too many or too few still fails.
    EXPECT_NEAR(report["time"].get<double>(), 0.6, 1e-4);
    ASSERT_TRUE(report["components"].is_object());
    EXPECT_EQ(report["components"]["DieFlag"], 0);  // every catalogued type, 0 included
    // The key is compared letter by letter with the one in the report, so its spelling cannot be
    // changed here alone.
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
    // 30 frames less the one spent in the boot scene leaves 29, and 29 * 0.02 = 0.58.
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
    // Each line must be a complete JSON document of its own; parse throws on one that is cut
    // short.
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["frame"], 0);
    EXPECT_EQ(lines[0]["scene"], "boot");
    EXPECT_EQ(lines[1]["scene"], "tutor0");
    const json& first = lines[0]["changes"];
    ASSERT_GE(first.size(), 3u);
    // The changes are listed in the order they happened, so the request to load the current level
    // has to come before the LevelLoadCmd that LevelLoadSystem adds in answer.
    EXPECT_EQ(first[0],
              (json{{"system", "between passes"}, {"added", "LevelLoadCurrentCmd"}, {"entity", 0}}));
    EXPECT_EQ(first[1]["system"], "LevelLoadSystem");
    EXPECT_EQ(first[1]["added"], "LevelLoadCmd");
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i]["frame"], i);
}

TEST_F(GameRun, ASavedLevelIsLoadedAgainAtTheNextStart) {
    // A player who quit during level 9 of eight level scenes: entry 9 % 8 = 1 of the order.
    ASSERT_EQ(RunGame("save set --level 9 --seq 1,0,2,3,4,5,6,7 --data-dir " + Path("data")).status, 0);
    // Three frames are enough, since the level scene follows the boot scene on the second frame.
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
    // For -1 the order is read at entry 7, which holds 0, so lvl0. The other two saves are at
    // level 1, where the order holds 21910 or a repeated 0. Both expect lvl1, so neither the
    // impossible number nor the repeated one is taken as the scene to load.
    const Case cases[] = {
        {"a negative level", {std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0}, -1}, "lvl0"},  // counts back: entry 7
        {"a scene number out of range", {std::vector<int>{0, 21910, 2, 3, 4, 5, 6, 7}, 1}, "lvl1"},
        {"a scene number twice", {std::vector<int>{0, 0, 2, 3, 4, 5, 6, 7}, 1}, "lvl1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder already exists from the second case on; create_directories accepts that
        // without an error.
        fs::create_directories(dir / "data" / "TandrelSaves");
        // The bytes are put in the save file directly and do not pass through the `save set`
        // command used in the test above.
        const std::vector<std::uint8_t> bytes = client::GameSaves{c.state}.ToNrbf();
        // Truncation drops the previous case's save, and binary mode keeps the bytes as they are.
        // The temporary stream closes at the end of the statement, before the run below reads the
        // file.
        std::ofstream(dir / "data" / "TandrelSaves" / "gs", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        Result r = RunGame("--frames 3" + Flags() + " --report " + Path("report.json"));
        ASSERT_EQ(r.status, 0) << r.output;
        const json report = ReadJson(Path("report.json"));
        EXPECT_EQ(report["scene"], c.scene);
        // The counter is reported as it was saved: -1 stays -1, even though the scene was picked
        // by counting back from it.
        EXPECT_EQ(report["level"]["currentLevel"], c.state.currentLevel);
    }
}

// What the game refuses at load, validate reports: each broken copy of the content is run and
// validated, and both name the problem.
TEST_F(GameRun, ContentFaultsAreRefusedAtLoadAndReportedByValidate) {
    // One edit to one content file, and a piece of text that the output must contain. The text is
    // matched as a substring, so some cases leave out the file name in front of the path.
    struct Case {
        const char* name;
        const char* file;
        std::function<void(json&)> change;
        const char* expected;
        bool refusedAtLoad = true;  // else only validate speaks of it (the run's exit is the app's)
    };
    // The explicit json& return type matters: a plain auto would return a copy, and the edit would
    // never reach the document. Throwing when the object is absent stops a case from passing over
    // unchanged content.
    auto level = [](json& scene) -> json& {
        for (json& o : scene["objects"])
            if (o.value("name", "") == "Level") return o;
        throw std::runtime_error("no Level object");
    };
    // Looks through the given list alone, not through the children of its entries, so deeper
    // objects are reached by nesting calls: first WinScreen in the HUD's children, then win.next
    // in the children of that.
    auto named = [](json& list, const char* name) -> json& {
        for (json& o : list)
            if (o.value("name", "") == name) return o;
        throw std::runtime_error(std::string("no object ") + name);
    };
    // Many edits pick a behaviour or object by index, and several messages repeat that index, so
    // reordering the content's lists means updating these cases. Of the counts, 1ll << 40 is
    // 1099511627776, whose low 32 bits are all zero: cut to 32 bits it would be 0, and the message
    // must show the full number. With maxLevel 9 the levels run from 0 to 8, and lvl8 is the first
    // without a scene.
    const Case cases[] = {
        {"no levels", "config.json", [](json& c) { c["levelConfig"]["maxLevel"] = 0; },
         "levelConfig.maxLevel: 0 is out of range: it must lie in 1 .. 1000"},
        {"fewer than no levels", "config.json", [](json& c) { c["levelConfig"]["maxLevel"] = -1; },
         "levelConfig.maxLevel: -1 is out of range: it must lie in 1 .. 1000"},
        {"a count that once hung the load", "config.json",
         [](json& c) { c["levelConfig"]["maxLevel"] = 2147483647; },
         "levelConfig.maxLevel: 2147483647 is out of range: it must lie in 1 .. 1000"},
        {"a count that once read as 0", "config.json",
         [](json& c) { c["levelConfig"]["maxLevel"] = 1ll << 40; },
         "levelConfig.maxLevel: 1099511627776 is out of range: it must lie in 1 .. 1000"},
        {"no level count", "config.json", [](json& c) { c["levelConfig"].erase("maxLevel"); },
         "levelConfig.maxLevel: missing: the number of level scenes"},
        {"no level list", "config.json", [](json& c) { c.erase("levelConfig"); },
         "config has no levelConfig"},
        {"a level scene missing", "config.json", [](json& c) { c["levelConfig"]["maxLevel"] = 9; },
         "config names level scene \"lvl8\", which does not exist"},
        {"a level without its config", "scenes/tutor0.json",
         [&](json& s) { level(s)["behaviours"][1].erase("config"); },
         "tutor0.json: Level: config is not set"},
        {"a level scene without its Level object", "scenes/tutor0.json",
         [](json& s) {
             // Starts as an explicit array, so the list would still be an array if nothing were
             // kept; a default json value would be null.
             json kept = json::array();
             for (json& o : s["objects"])
                 if (o.value("name", "") != "Level") kept.push_back(o);
             s["objects"] = kept;
         },
         "tutor0.json: /objects: level scene \"tutor0\" has no Level object (an EcsStartup)"},
        {"an unknown layer in the ignored pairs", "project.json",
         [](json& p) {
             json& pairs = p["physics"]["ignoreCollisions"];
             // Put in front of the existing pairs so that the message can name it as pair 0
             // however many pairs the project has.
             pairs.insert(pairs.begin(), json::array({"Hero", "Nope"}));
         },
         "physics.ignoreCollisions: pair 0: unknown layer \"Nope\""},
        {"a broken hero controller", "animators/hero.json",
         [](json& a) { a["layers"][0]["transitions"][0]["to"] = "nowhere"; },
         "hero.json: /behaviours/0/controller: animator controller \"hero\": "},
        {"no first scene", "project.json", [](json& p) { p.erase("firstScene"); },
         "project.json: /firstScene: missing: the scene a run of the game starts in", false},
        {"a floor of 1e30 m", "scenes/tutor0.json",
         [&](json& s) {
             // The message gives the path /objects/1/behaviours/1, so Ground0 has to stay the
             // second object of the scene. Two of the three sizes are too large, and the first of
             // them, item 0, is the one named.
             named(s["objects"], "Ground0")["behaviours"][1]["size"] = {1e30, 0.2, 1e30};
         },
         "tutor0.json: /objects/1/behaviours/1/size: item 0: 1e+30 is out of range: it must lie in 0 .. "
         "10000"},
        {"a hero far beyond any float", "scenes/tutor0.json",
         [&](json& s) {
             // 1e308 is a valid double, so the JSON parses, but it is far above the largest float,
             // about 3.4e38.
             named(s["objects"], "Hero")["position"] = {1e308, 0, 0};
         },
         "/position: a 3D vector: item 0: 1e+308 is too large for a number here"},
        {"clones made without pause", "templates/hero.json",
         [](json& h) { h["behaviours"][4]["periodSpawnBot"] = 0; },
         "hero.json: /behaviours/4/periodSpawnBot: 0 is out of range: it must lie in 0.05 .. 60"},
        {"clones made before they are due", "templates/hero.json",
         [](json& h) { h["behaviours"][4]["periodSpawnBot"] = -1; },
         "/behaviours/4/periodSpawnBot: -1 is out of range: it must lie in 0.05 .. 60"},
        {"a body of negative size", "templates/hero.json", [](json& h) { h["behaviours"][2]["radius"] = -5; },
         "hero.json: /behaviours/2/radius: -5 is out of range: it must lie in 0 .. 1000"},
        {"a fixed step without end", "project.json", [](json& p) { p["fixedStep"] = 1e-30; },
         "project.json: /fixedStep: 1e-30 is out of range: it must lie in 0.001 .. 1 seconds"},
        {"a joystick wider than any screen", "templates/hud.json",
         [](json& h) { h["children"][0]["behaviours"][1]["radius"] = 1e308; },
         "hud.json: /children/0/behaviours/1/radius: 1e+308 is too large for a number here"},
        {"a billion clones", "templates/hero.json",
         [](json& h) { h["behaviours"][4]["botsCloneMaxCount"] = 1e9; },
         "hero.json: /behaviours/4/botsCloneMaxCount: 1000000000 is out of range: it must lie in 1 .. 1000"},
        {"no clones allowed", "templates/hero.json",
         [](json& h) { h["behaviours"][4]["botsCloneMaxCount"] = 0; },
         "/behaviours/4/botsCloneMaxCount: 0 is out of range: it must lie in 1 .. 1000"},
        {"an empty spawn ring", "templates/hero.json",
         [&](json& h) { named(h["children"], "CloneSpawnPoints")["children"] = json::array(); },
         "playerView.cloneSpawnPoints (Hero/CloneSpawnPoints) has no children to spawn clones at"},
        {"no clone template", "templates/hero.json",
         [](json& h) { h["behaviours"][4]["playerClonePrefab"] = nullptr; },
         "playerView.playerClonePrefab is not set"},
        {"a clone without its view", "templates/player_clone.json", [](json& c) { c["behaviours"].erase(5); },
         "the clone template \"player_clone\" has no PlayerCloneView on its root"},
        {"no enemy parent", "scenes/tutor0.json",
         [&](json& s) { level(s)["behaviours"][0].erase("botsParent"); }, "sceneData.botsParent is not set"},
        {"an enemy without its view", "templates/enemy_melee.json", [](json& e) { e["behaviours"].erase(5); },
         "no BotView on the enemy's root (enemy Enemies/Grunt0)"},
        {"enemies whose eyes cannot see the hero", "project.json",
         [](json& p) {
             // On a JSON array this adds one element, the two-name list, and not two separate
             // strings.
             p["physics"]["ignoreCollisions"].push_back({"EnemyEye", "Hero"});
         },
         "tutor0.json: Level: enemy Enemies/Grunt0's eye (layer \"EnemyEye\") cannot see the hero (layer "
         "\"Hero\"): the project's physics.ignoreCollisions keeps the two layers apart"},
        {"a hero who cannot see the enemies", "templates/hero.json",
         [&](json& h) { named(h["children"], "Eye")["layer"] = "EnemyEye"; },
         "the hero's eye (layer \"EnemyEye\") cannot see enemy Enemies/Grunt0 (layer \"Enemy\")"},
        {"an eye without its volume", "templates/enemy_melee.json",
         [&](json& e) { named(e["children"], "Eye")["behaviours"].erase(0); },
         "enemy Enemies/Grunt0's eye (Enemies/Grunt0/Eye) has no trigger collider, so it sees nothing"},
        {"an enemy outside the enemy parent", "scenes/tutor0.json",
         [&](json& s) {
             json& enemies = named(s["objects"], "Enemies")["children"];
             // The enemy is copied before it is erased from its parent. Growing the objects list
             // does not spoil the enemies reference: it points into storage that the Enemies
             // object owns through a pointer, and that pointer is all that moves.
             s["objects"].push_back(enemies[0]);
             enemies.erase(0);
         },
         "tutor0.json: Level: enemy Grunt0 is not a child of the enemy parent (Enemies), so the level never "
         "sets it up"},
        {"an enemy without a body", "templates/enemy_melee.json", [](json& e) { e["behaviours"].erase(2); },
         "enemy Enemies/Grunt0 has no solid collider beside its CharacterView (Enemies/Grunt0), so no eye "
         "can "
         "see it"},
        {"no clone counter", "templates/hud.json",
         [](json& h) { h["behaviours"][2]["botClonePopup"] = nullptr; },
         "canvasView.botClonePopup is not set"},
        {"a tutorial with two pages", "templates/hud.json",
         [&](json& h) { named(h["children"], "Tutorial")["children"].erase(2); },
         "canvasView.tutorial1Popup (HUD/Tutorial) needs 3 children, its pages, and has 2"},
        {"no win screen", "scenes/tutor0.json",
         [&](json& s) { level(s)["behaviours"][0].erase("winScreen"); }, "sceneData.winScreen is not set"},
        {"no super blow button", "templates/hud.json",
         [](json& h) { h["behaviours"][2]["superBlowBtn"] = nullptr; }, "canvasView.superBlowBtn is not set"},
        {"a super blow that needs no kill", "templates/hero.json",
         [](json& h) { h["behaviours"][4]["pointsForSuperBlow"] = 0; },
         "playerView.pointsForSuperBlow must be at least 1, is 0"},
        {"three attack-fly points", "templates/hero.json",
         [&](json& h) {
             json& points = named(h["children"], "AttackFlyPoints")["children"];
             // The three points are copied into the new array before the assignment replaces the
             // list they came from.
             points = json::array({points[0], points[1], points[2]});
         },
         "the hero's CharacterView.attackFlyPoints (Hero/AttackFlyPoints) has 3 children; the attack fly "
         "throws from children 0 to 4"},
        // Content the player could not finish.
        {"a win screen with no way on", "templates/hud.json",
         [&](json& h) { named(named(h["children"], "WinScreen")["children"], "win.next")["name"] = "next"; },
         "tutor0.json: Level: the win screen (HUD/WinScreen) has no button named \"win.next\""},
        {"a retry that is no button", "templates/hud.json",
         [&](json& h) {
             json& retry = named(named(h["children"], "FailScreen")["children"], "fail.try_again");
             // Removes the Button and leaves the object with its name, so the check finds
             // "fail.try_again" but cannot press it. The win screen case above is the reverse: the
             // button is there under another name.
             retry["behaviours"].erase(2);
         },
         "the fail screen's \"fail.try_again\" (HUD/FailScreen/fail.try_again) is no Button"},
        {"a super blow button of another name", "templates/hud.json",
         [&](json& h) {
             std::string text = h.dump();  // the references to it follow it
             // Each search starts from the beginning and ends because the replacement no longer
             // contains the text sought. The 14 is the length of "HUD/super_blow".
             for (std::size_t at; (at = text.find("HUD/super_blow")) != std::string::npos;)
                 text.replace(at, 14, "HUD/super");
             h = json::parse(text);
             // The object's own name is not written as a path, so the text replacement missed it
             // and it is changed here. References and name now agree, which leaves the button's
             // name as the fault to report.
             named(h["children"], "super_blow")["name"] = "super";
         },
         "canvasView.superBlowBtn (HUD/super) has no button named \"super_blow\""},
        {"two heroes", "scenes/tutor0.json",
         [&](json& s) {
             // A copy, not a reference: renaming it must leave the first hero as Hero, so that the
             // message can list both.
             json second = named(s["objects"], "Hero");
             second["name"] = "Hero2";
             s["objects"].push_back(second);
         },
         "tutor0.json: Level: 2 heroes (objects with a PlayerView: Hero, Hero2); a level plays one, "
         "sceneData.playerView (Hero), and the others stand inert"},
        {"an enemy off the ground", "scenes/tutor0.json",
         [&](json& s) { named(s["objects"], "Enemies")["children"][0]["position"] = {40, 0, 15}; },
         "tutor0.json: Level: enemy Enemies/Grunt0 at (40.0, 15.0) stands off the navigation mesh (none within "
         "2 m), so the army cannot reach it"},
        {"an enemy on an island", "scenes/tutor0.json",
         [&](json& s) {
             json island = named(s["objects"], "Ground0");
             island["name"] = "Island";
             // Puts a second ground under the enemy's new place at z = 60. The enemy then stands
             // on the navigation mesh, unlike in the case before, and what fails is the way to it:
             // the hero gets to z = 29.2, and 60 - 29.2 = 30.8 m remain.
             island["position"] = {0, -0.6, 60};
             // Shortens each behaviour that has a size, whatever its index, to 10 along z, so that
             // the island does not reach the main ground.
             for (json& b : island["behaviours"])
                 if (b.contains("size")) b["size"][2] = 10;
             s["objects"].push_back(island);
             named(s["objects"], "Enemies")["children"][0]["position"] = {0, 0, 60};
         },
         "tutor0.json: Level: enemy Enemies/Grunt0 at (0.0, 60.0) cannot be reached on the navigation mesh "
         "from the hero's start (0.0, 0.0): the nearest the hero can get is (0.0, 29.2), 30.8 m from it"},
        {"an animation event nobody takes", "animators/clips/figure.json",
         [](json& f) { f["clips"]["attack"]["events"][0]["function"] = "OnNobody"; },
         "tutor0.json: Hero: animator controller \"hero\": clip \"attack\" calls \"OnNobody\", which no "
         "behaviour of this object has"},
        {"a clone's animation event nobody takes", "animators/clone.json",
         [](json& c) { c["clips"] = {{"idle", {{"length", 1}, {"events", {{{"time", 0.5}, {"function", "OnNobody"}}}}}}}; },
         "tutor0.json: the clone template \"player_clone\": Clone: animator controller \"clone\": clip \"idle\" "
         "calls \"OnNobody\", which no behaviour of this object has"},
        {"a clip moving a part no figure has", "animators/clips/figure.json",
         [](json& f) { f["clips"]["idle"]["tracks"]["tail"] = f["clips"]["idle"]["tracks"]["body"]; },
         "tutor0.json: Hero: animator controller \"hero\": its clips move part \"tail\", which this object has "
         "no descendant of that name for"},
        {"an enemy born dead", "templates/enemy_melee.json", [](json& e) { e["behaviours"][4]["health"] = 0; },
         "enemy_melee.json: /behaviours/4/health: 0 is out of range: it must lie in 1 .. 1000000"},
        {"a melee reach of nothing", "templates/enemy_melee.json",
         [](json& e) { e["behaviours"][4]["attackDistance"] = 0; },
         "enemy_melee.json: /behaviours/4/attackDistance: 0 is out of range: it must lie in 0.01 .. 100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the copy of the case before, on which fs::copy would throw, and with it that
        // case's edit. On the first pass there is nothing to remove, which is no error.
        fs::remove_all(dir / "content");
        const std::string content = ContentWith(c.file, c.change);
        if (c.refusedAtLoad) {
            // The frame limit keeps the run short if the content is accepted after all. The checks
            // that follow are EXPECTs, so one failing case does not hide the rest.
            Result r =
                RunGame("--frames 5 --content " + content + Flags() + " --report " + Path("report.json"));
            EXPECT_EQ(r.status, 1) << r.output;
            EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
            EXPECT_EQ(r.output.find("pass ended"), std::string::npos) << r.output;  // refused, not run
        }
        // Runs for every case, including the one without a first scene, which skips the run above.
        Result v = RunGame("validate --content " + content);
        EXPECT_EQ(v.status, 1) << v.output;
        EXPECT_NE(v.output.find(c.expected), std::string::npos) << v.output;
    }
}

// Nesting that once overflowed the stack is refused as the file is read.
TEST_F(GameRun, ObjectsNestedFiftyThousandDeepAreRefusedNotACrash) {
    const std::string content = ContentWith("scenes/tutor0.json", [](json& s) {
        // "DEEP" is a marker that is swapped for the nested text below. The nesting is spliced in
        // as text, so the test itself never builds or dumps a JSON value that deep.
        s["objects"].push_back({{"name", "Deep"}, {"children", "DEEP"}});
    });
    const fs::path tutor = fs::path(content) / "scenes" / "tutor0.json";
    std::ifstream in(tutor);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string deep = "[";
    // Each turn opens an object and an array, two levels of nesting, so the file goes about 100000
    // levels down against a limit of 256. The next loop closes them in the reverse order.
    for (int i = 0; i < 50000; ++i) deep += R"({"name": "N", "children": [)";
    for (int i = 0; i < 50000; ++i) deep += "]}";
    deep += "]";
    // The 6 covers the four letters and both quotes, so the string value becomes an array. The
    // object's name, "Deep", differs in case and is not matched.
    text.replace(text.find("\"DEEP\""), 6, deep);
    std::ofstream(tutor, std::ios::trunc) << text;
    // The same file goes through a run and through validate, and both must end with status 1 and
    // the same message.
    for (const std::string& args :
         {"--frames 5 --content " + content + Flags(), "validate --content " + content}) {
        Result r = RunGame(args);
        // The output is cut to 2000 characters so that a failure does not flood the log.
        EXPECT_EQ(r.status, 1) << args << "\n" << r.output.substr(0, 2000);
        EXPECT_NE(r.output.find("bad JSON: nested deeper than 256 levels"), std::string::npos)
            << args << "\n"
            << r.output.substr(0, 2000);
    }
}

}  // namespace
