// Autoplay runs of the game: the pilot wins the tutorial headless and taps "win.next" (the save
// then holds the next level), says how each level went, and a seeded run on a fixed step is the
// same run every time.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_game.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::RunGame;

class AutoplayRun : public testing::Test {
  protected:
    AutoplayRun() { fs::create_directories(dir / "data"); }

    std::string Path(const std::string& name) const { return (dir / name).string(); }
    std::string Flags(const std::string& data = "data") const {
        return " --headless --autoplay --dt 0.02 --seed 1 --data-dir " + Path(data);
    }
    static std::string Read(const fs::path& path) {
        const std::vector<std::uint8_t> bytes = testing_support::ReadBytes(path.string());
        return {bytes.begin(), bytes.end()};
    }

    testing_support::TempFolder folder;
    fs::path dir{folder.path()};
};

TEST_F(AutoplayRun, WinsTheTutorialAndGoesOnToTheFirstLevel) {
    // 90 seconds of game time are plenty for three grunts.
    const auto r = RunGame("--frames 4500" + Flags() + " --report " + Path("report.json"));
    ASSERT_EQ(r.status, 0) << r.output;
    const json report = json::parse(Read(Path("report.json")));
    const json& levels = report["levels"];
    ASSERT_GE(levels.size(), 2u) << report.dump(1);
    EXPECT_EQ(levels[0]["scene"], "tutor0");
    EXPECT_EQ(levels[0]["result"], "won");
    EXPECT_EQ(levels[0]["enemiesLeft"], 0);
    EXPECT_GT(levels[0]["clonesMax"].get<int>(), 0);
    // "win.next" was tapped: a level scene follows, with the counter saved as 1.
    EXPECT_EQ(levels[1]["scene"].get<std::string>().rfind("lvl", 0), 0u) << levels[1];
    EXPECT_EQ(levels[1]["currentLevel"], 1);
    EXPECT_TRUE(fs::exists(dir / "data" / "TandrelSaves" / "gs"));
    // One line for the tutorial once it is over, one for the level the run ended in, the summary.
    EXPECT_NE(r.output.find("level tutor0: won, "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("enemies left 0\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("autoplay: "), std::string::npos) << r.output;
}

TEST_F(AutoplayRun, AHeadlessRunWithoutFramesPlaysAPassOfTheLevelsAndEnds) {
    // One level scene: the pass is the tutorial and lvl0.
    const fs::path content = dir / "content";
    fs::copy(fs::path(ECHO_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
    json config = json::parse(Read(content / "config.json"));
    config["levelConfig"]["maxLevel"] = 1;
    std::ofstream(content / "config.json") << config.dump(1);

    const auto r =
        RunGame("--headless --seed 1 --content " + content.string() + " --data-dir " + Path("data"));
    ASSERT_EQ(r.status, 0) << r.output;
    const auto tutorial = r.output.find("level tutor0: won, ");
    const auto level = r.output.find("level lvl0: won, ");
    ASSERT_NE(tutorial, std::string::npos) << r.output;
    ASSERT_NE(level, std::string::npos) << r.output;
    EXPECT_LT(tutorial, level);
    EXPECT_NE(r.output.find("autoplay: 2 levels played, 2 won, 0 failed, in "), std::string::npos)
        << r.output;
}

TEST_F(AutoplayRun, ASeededRunOnAFixedStepIsTheSameEveryTime) {
    fs::create_directories(dir / "data2");
    const std::string frames = "--frames 1200";
    ASSERT_EQ(RunGame(frames + Flags("data") + " --trace " + Path("a.jsonl")).status, 0);
    ASSERT_EQ(RunGame(frames + Flags("data2") + " --trace " + Path("b.jsonl")).status, 0);
    const std::string a = Read(Path("a.jsonl"));
    EXPECT_GT(a.size(), 0u);
    EXPECT_TRUE(a == Read(Path("b.jsonl")));
}

}  // namespace
