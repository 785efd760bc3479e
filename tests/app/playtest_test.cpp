// `echo-army playtest` plays a level with the autoplay in runs of its own and reports them: the
// table, the JSON and the chart, without touching the player's save.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/run_game.h"
#include "support/temp_folder.h"

namespace {
namespace fs = std::filesystem;
using testing_support::RunGame;

// Runs the playtest command on the tutorial with two seeds and two jobs, then reads back what it
// printed and the files in its output folder. An environment variable points the player's data at
// an empty folder, which must still be empty at the end. A second test checks that bad arguments
// give exit status 2.
TEST(Playtest, PlaysEachSeedOfALevelAndReportsItWithoutThePlayersSave) {
    testing_support::TempFolder temp;
    const std::string out = temp.path() + "/out", player = temp.path() + "/player";
    // Made beforehand because is_empty, at the end, throws on a folder that does not exist.
    fs::create_directories(player);
    const auto r = RunGame("playtest tutor0 --seeds 2 --jobs 2 --out " + out, "ECHO_ARMY_DATA_DIR=" + player);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("median s"), std::string::npos) << r.output;
    // The match includes the spacing, so a change to the table's column widths fails here too.
    EXPECT_NE(r.output.find("tutor0      2    2    0"), std::string::npos) << r.output;

    const nlohmann::json report = nlohmann::json::parse(std::ifstream(out + "/playtest.json"));
    const nlohmann::json& level = report["levels"][0];
    EXPECT_EQ(level["scene"], "tutor0");
    ASSERT_EQ(level["runs"].size(), 2u);
    // Seeds count from 1, and the runs are listed in seed order.
    EXPECT_EQ(level["runs"][1]["seed"], 2);
    EXPECT_EQ(level["runs"][0]["result"], "won") << level.dump(1);
    EXPECT_EQ(level["runs"][0]["currentLevel"], 0) << "played from a save at the tutorial";
    EXPECT_GT(level["summary"]["kills"]["melee"].get<double>(), 0) << level.dump(1);
    EXPECT_GT(level["summary"]["heroHealth"].get<double>(), 0) << level.dump(1);
    EXPECT_TRUE(report["neverWon"].empty());
    std::ifstream svg(out + "/playtest.svg");
    const std::string chart((std::istreambuf_iterator<char>(svg)), std::istreambuf_iterator<char>());
    // Searching backwards from position 0 can match nowhere else, so this tests that the file
    // begins with the tag.
    EXPECT_EQ(chart.rfind("<svg", 0), 0u);
    EXPECT_NE(chart.find(">tutor0<"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(player)) << "the player's data folder is left alone";
    EXPECT_FALSE(fs::exists(out + "/runs")) << "the runs' own folders go";
}

TEST(Playtest, AWrongSceneOrFlagIsRefused) {
    EXPECT_EQ(RunGame("playtest boot --out " + ::testing::TempDir() + "pt-none").status, 2);
    EXPECT_EQ(RunGame("playtest --seeds 0").status, 2);
}

}  // namespace
