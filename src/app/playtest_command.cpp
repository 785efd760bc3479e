/*
 * Plays level scenes by starting this same program again as child processes and sums up the
 * reports they leave behind. RunPlaytestCommand parses the flags, works out which scenes can be
 * played, makes a folder for each scene and seed, and hands the runs to PlayAll. PlayAll fills in
 * each run's exit status and record; Summary turns one scene's runs into a row, which feeds the
 * table, the JSON file and the chart alike. The run folders are the only link between a save, its
 * play and the report, so they have to exist before PlayAll and stay until it has returned.
 */
#include "app/playtest_command.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "app/options.h"
#include "app/playtest_chart.h"
#include "app/registration.h"
#include "app/run.h"
#include "engine/platform/child_process.h"
#include "engine/scene/content.h"
#include "game/data/config.h"
#include "game/flow/level_load_system.h"
#include "game/tools/enemy_kind.h"

namespace app {
namespace {
namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

constexpr const char* kUsage =
    "usage: echo-army playtest [SCENE...] [--seeds N] [--out DIR] [--jobs N] [--content DIR]\n"
    "Plays each level scene (default: all of them) N times (default 5, seeds 1..N) with the autoplay,\n"
    "headless, each run from a save at that level in a temporary data folder (the player's save is\n"
    "never touched), and prints a table by level: wins and losses, median and worst time, clones at\n"
    "most, kills by enemy kind, super blows and attack flies used and the hero's health left (means of\n"
    "a run). Writes the same to DIR/playtest.json and a chart of time and win rate to DIR/playtest.svg\n"
    "(DIR default: playtest). --jobs runs that many at once (default 4). Exit status: 0 every level\n"
    "was won at least once, 1 a level never was (named at the end), 2 a wrong flag or scene.\n";

struct PlaytestArgs {
    std::vector<std::string> scenes;
    int seeds = 5;
    int jobs = 4;
    fs::path out = "playtest";
    fs::path contentDir;
};

bool Number(const std::string& flag, const std::string& text, int low, int high, int& out) {
    long long n = 0;
    // The range is checked while the number is still a long long, so the cast to int below cannot
    // cut it short: 4294967297 is refused here and does not become 1.
    if (!ParseInt(text, n) || n < low || n > high) {
        std::fprintf(stderr, "echo-army playtest: %s takes a whole number from %d to %d, not \"%s\"\n", flag.c_str(),
                     low, high, text.c_str());
        return false;
    }
    out = static_cast<int>(n);
    return true;
}

// 0 to go on, -1 when the help was asked for, else the exit status.
int Parse(const std::vector<std::string>& args, PlaytestArgs& out) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A flag that needs a value but stands last matches none of the value branches and ends in
        // the "unexpected" one, so args[++i] never reads past the end.
        const bool hasValue = i + 1 < args.size();
        if (a == "--help" || a == "-h") {
            std::printf("%s", kUsage);
            return -1;
        } else if (a == "--seeds" && hasValue) {
            if (!Number(a, args[++i], 1, 1000, out.seeds)) return 2;
        } else if (a == "--jobs" && hasValue) {
            if (!Number(a, args[++i], 1, 64, out.jobs)) return 2;
        } else if (a == "--out" && hasValue) {
            out.out = args[++i];
        } else if (a == "--content" && hasValue) {
            out.contentDir = args[++i];
        } else if (a.starts_with("--")) {
            std::fprintf(stderr, "echo-army playtest: unexpected \"%s\"\n%s", a.c_str(), kUsage);
            return 2;
        } else {
            out.scenes.push_back(fs::path(a).extension() == ".json" ? fs::path(a).stem().string() : a);
        }
    }
    return 0;
}

// The level counter at which the save plays `scene`, with the scenes in their own order.
int LevelFor(const std::string& scene, int levelCount) {
    if (scene == client::LevelLoadSystem::SceneNameFor(0, {}, 1)) return 0;
    const int index = std::stoi(scene.substr(3));
    // Counter 0 is taken, so level 0 gets the counter one past the last index: with 20 levels lvl7
    // gives 7 and lvl0 gives 20.
    return index == 0 ? levelCount : index;
}

struct PlayedRun {
    std::string scene;
    int seed = 0;
    fs::path folder;
    int status = -1;
    json record;  // the level's entry of the run's report; null when it has none
};

std::string Join(const std::vector<std::string>& parts, const char* with) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : with) + p;
    return out;
}

// Each run's save and then its play, a few at a time.
void PlayAll(std::vector<PlayedRun>& runs, const PlaytestArgs& a, const fs::path& content, int levelCount) {
    const std::string self = engine::OwnExecutable();
    std::vector<std::string> order;
    // The level sequence in plain order, "0,1,2" for three levels, so that the counter from
    // LevelFor leads to the level of the same number.
    for (int i = 0; i < levelCount; ++i) order.push_back(std::to_string(i));
    std::vector<engine::ChildCommand> saves, plays;
    // saves and plays get one command for each run, in the order of runs, since the results are
    // matched by index below. Both commands of a run name the same data folder.
    for (const PlayedRun& r : runs) {
        const std::string data = r.folder.string();
        saves.push_back({{self, "save", "set", "--level", std::to_string(LevelFor(r.scene, levelCount)), "--seq",
                          Join(order, ","), "--content", content.string(), "--data-dir", data},
                         (r.folder / "save.log").string()});
        plays.push_back({{self, "--headless", "--autoplay", "--levels", "1", "--scene", r.scene, "--seed",
                          std::to_string(r.seed), "--content", content.string(), "--data-dir", data, "--report",
                          (r.folder / "report.json").string()},
                         (r.folder / "run.log").string()});
    }
    // All saves are finished before the first play starts, because each play begins from the save
    // in its folder. Merging the two lists would let a play start too early.
    const std::vector<int> saved = engine::RunChildren(saves, a.jobs);
    const std::vector<int> played = engine::RunChildren(plays, a.jobs);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        runs[i].status = saved[i] != 0 ? saved[i] : played[i];
        std::ifstream in(runs[i].folder / "report.json");
        // Parsed without exceptions: a report that is missing or cut off comes out as discarded,
        // and the run's record stays null. The report is read whatever the exit status was.
        const json report = json::parse(in, nullptr, false);
        if (!report.is_discarded() && report.contains("levels") && !report["levels"].empty())
            runs[i].record = report["levels"][0];
    }
}

// Takes a copy, since it sorts. With an even count it is the mean of the middle two: 3, 1, 10, 2
// sorts to 1, 2, 3, 10 and gives 2.5. No values give 0.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Runs without a record add to no sum, time or maximum but still count in runs, and so in lost and
// in the divisor of the means.
json Summary(const std::vector<const PlayedRun*>& runs) {
    int won = 0, clonesMax = 0;
    std::vector<double> times;
    double superBlows = 0, attackFlies = 0, health = 0;
    json kills = json::object();
    // Each kind starts at 0.0 so that it is in the JSON even when none was killed; PrintTable
    // reads four of these keys by name.
    for (int k = 0; k < client::kEnemyKindCount; ++k) kills[client::EnemyKindName(static_cast<client::EnemyKind>(k))] = 0.0;
    for (const PlayedRun* r : runs) {
        if (r->record.is_null()) continue;
        const json& rec = r->record;
        won += rec.value("result", "") == "won";
        times.push_back(rec.value("time", 0.0));
        clonesMax = std::max(clonesMax, rec.value("clonesMax", 0));
        superBlows += rec.value("superBlows", 0);
        attackFlies += rec.value("attackFlies", 0);
        health += rec.value("heroHealth", 0);
        for (auto& [kind, count] : kills.items()) count = count.get<double>() + rec["kills"].value(kind, 0);
    }
    // With 5 runs of which 4 have a record with 10 super blows, the mean is 40 / 5 = 8. At least
    // 1, so that an empty list does not divide by zero.
    const double n = std::max<double>(1, static_cast<double>(runs.size()));
    // Runs that end alike tell that nothing the seed draws changes the fight.
    const bool alike = won % static_cast<int>(std::max<std::size_t>(1, runs.size())) == 0 &&
                       std::adjacent_find(times.begin(), times.end(), std::not_equal_to<>()) == times.end();
    for (auto& [kind, count] : kills.items()) count = count.get<double>() / n;
    // seedsAlike needs all runs won or none (5 % 5 and 0 % 5 are 0, 3 % 5 is not) and times that
    // are exactly equal.
    return {{"runs", runs.size()},
            {"won", won},
            {"lost", static_cast<int>(runs.size()) - won},
            {"medianTime", Median(times)},
            {"worstTime", times.empty() ? 0.0 : *std::max_element(times.begin(), times.end())},
            {"clonesMax", clonesMax},
            {"kills", kills},
            {"superBlows", superBlows / n},
            {"attackFlies", attackFlies / n},
            {"heroHealth", health / n},
            {"seedsAlike", alike}};
}

// Reads each row from the same JSON that goes to the file, so a key renamed in Summary has to be
// renamed here too.
void PrintTable(const json& levels) {
    std::printf("%-8s %4s %4s %4s %9s %8s %7s  %-22s %6s %6s %7s\n", "level", "runs", "won", "lost", "median s",
                "worst s", "clones", "kills melee/rng/hom/br", "super", "flies", "health");
    for (const json& level : levels) {
        const json& s = level["summary"];
        char kills[64];
        std::snprintf(kills, sizeof kills, "%.1f/%.1f/%.1f/%.1f", s["kills"]["melee"].get<double>(),
                      s["kills"]["ranged"].get<double>(), s["kills"]["homing"].get<double>(),
                      s["kills"]["brute"].get<double>());
        std::printf("%-8s %4d %4d %4d %9.1f %8.1f %7d  %-22s %6.1f %6.1f %7.1f\n",
                    level["scene"].get<std::string>().c_str(), s["runs"].get<int>(), s["won"].get<int>(),
                    s["lost"].get<int>(), s["medianTime"].get<double>(), s["worstTime"].get<double>(),
                    s["clonesMax"].get<int>(), kills, s["superBlows"].get<double>(), s["attackFlies"].get<double>(),
                    s["heroHealth"].get<double>());
    }
}

}  // namespace

int RunPlaytestCommand(const std::vector<std::string>& args) {
    PlaytestArgs a;
    if (const int status = Parse(args, a); status != 0) return status < 0 ? 0 : status;
    engine::BehaviourRegistry& registry = engine::BehaviourRegistry::Global();
    RegisterBehaviours(registry);
    const engine::Content content(a.contentDir.empty() ? DefaultContentDir() : a.contentDir, &registry);
    int levelCount = 0;
    try {
        const client::Config config = client::LoadConfig((content.root() / "config.json").string());
        levelCount = config.levelConfig ? config.levelConfig->maxLevel : 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "echo-army playtest: %s\n", e.what());
        return 1;
    }
    const std::vector<std::string> known = content.SceneNames();
    std::vector<std::string> levels;
    for (const std::string& name : known) {
        if (!client::LevelLoadSystem::IsLevelScene(name)) continue;
        // The name test has to come first: "tutor0".substr(3) is "or0", on which stoi throws. With
        // 20 levels lvl19 stays and lvl20 is dropped.
        if (name != "tutor0" && std::stoi(name.substr(3)) >= levelCount) continue;  // never scheduled
        levels.push_back(name);
    }
    // In the order they are played: the tutorial, then the levels by number.
    auto number = [](const std::string& name) { return name.starts_with("lvl") ? std::stoi(name.substr(3)) : -1; };
    // Compared as numbers, so lvl10 comes after lvl9 and not before lvl2; number gives -1 for the
    // tutorial, which puts it first.
    std::sort(levels.begin(), levels.end(),
              [&](const std::string& x, const std::string& y) { return number(x) < number(y); });
    if (a.scenes.empty()) a.scenes = levels;
    for (const std::string& s : a.scenes)
        if (std::find(levels.begin(), levels.end(), s) == levels.end()) {
            // Refused before any folder is made or cleared, so a mistyped scene leaves earlier
            // results as they were.
            std::fprintf(stderr, "echo-army playtest: \"%s\" is not a level scene of %s (they are: %s)\n", s.c_str(),
                         content.root().c_str(), Join(levels, ", ").c_str());
            return 2;
        }
    std::error_code ec;
    fs::create_directories(a.out, ec);
    // The runs' data folders: the only ones they read or write.
    const fs::path work = a.out / "runs";
    // Old run folders go first. PlayAll reads report.json even after a failed run, so a report
    // left from an earlier playtest would pass for this one's.
    fs::remove_all(work, ec);
    std::vector<PlayedRun> runs;
    for (const std::string& scene : a.scenes)
        for (int seed = 1; seed <= a.seeds; ++seed) {
            PlayedRun r{scene, seed, work / (scene + "-" + std::to_string(seed)), -1, nullptr};
            fs::create_directories(r.folder, ec);
            runs.push_back(std::move(r));
        }
    std::printf("playtest: %zu levels x %d seeds, %d at a time\n", a.scenes.size(), a.seeds, a.jobs);
    std::fflush(stdout);
    PlayAll(runs, a, fs::absolute(content.root()), levelCount);

    json out = {{"seeds", a.seeds}, {"levels", json::array()}};
    std::vector<std::string> neverWon;
    for (const std::string& scene : a.scenes) {
        std::vector<const PlayedRun*> mine;
        json list = json::array();
        for (const PlayedRun& r : runs)
            if (r.scene == scene) {
                // Pointers into runs, which must not grow or be reordered from here on.
                mine.push_back(&r);
                json entry = {{"seed", r.seed}, {"status", r.status}};
                // A run without a record points to its log, which is why its folder is kept below.
                // Otherwise the report's own keys are merged in and replace seed or status should
                // they share a name.
                if (r.record.is_null()) entry["error"] = "no report; see " + (r.folder / "run.log").string();
                else entry.update(r.record);
                list.push_back(entry);
            }
        json level = {{"scene", scene}, {"summary", Summary(mine)}, {"runs", list}};
        if (level["summary"]["won"] == 0) neverWon.push_back(scene);
        out["levels"].push_back(level);
    }
    out["neverWon"] = neverWon;
    PrintTable(out["levels"]);
    if (a.seeds > 1 && std::all_of(out["levels"].begin(), out["levels"].end(),
                                   [](const json& l) { return l["summary"]["seedsAlike"].get<bool>(); }))
        std::printf("note: every seed played each level alike (the same result and time): what the seed draws "
                    "does not change these fights\n");
    // The runs' folders stay when one of them has no report, for its log.
    if (std::all_of(runs.begin(), runs.end(), [](const PlayedRun& r) { return !r.record.is_null(); }))
        fs::remove_all(work, ec);
    const fs::path jsonFile = a.out / "playtest.json", svgFile = a.out / "playtest.svg";
    std::ofstream(jsonFile) << out.dump(2) << "\n";
    std::ofstream(svgFile) << PlaytestChart(out);
    if (!fs::exists(jsonFile) || !fs::exists(svgFile)) {
        std::fprintf(stderr, "echo-army playtest: cannot write %s\n", a.out.c_str());
        return 1;
    }
    std::printf("wrote %s and %s\n", jsonFile.c_str(), svgFile.c_str());
    // Checked last, so that a level without a win still leaves its table, JSON and chart.
    if (!neverWon.empty()) {
        std::printf("never won by the autoplay: %s\n", Join(neverWon, ", ").c_str());
        return 1;
    }
    return 0;
}

}  // namespace app
