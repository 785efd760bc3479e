// `echo-army preview` draws a level from above without a window: the hero, the enemies by kind and
// the legend land where they should, and a scene that fails its checks is drawn with its problems.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/render/image.h"
#include "support/run_game.h"
#include "support/temp_folder.h"

namespace {
namespace fs = std::filesystem;
using testing_support::RunGame;

// Pixels of a band of rows whose colour passes the test.
template <class Pred>
int Count(const engine::PixelImage& img, int y0, int y1, Pred pred) {
    int hits = 0;
    for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
        for (int x = 0; x < img.width; ++x) {
            const std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
            hits += pred(p[0], p[1], p[2]);
        }
    return hits;
}

bool HeroBlue(int r, int g, int b) { return b > 200 && r < 110 && g > 100 && g < 170; }
bool MeleeRed(int r, int g, int b) { return r > 200 && g < 80 && b < 80; }
bool ProblemPink(int r, int g, int b) { return r > 235 && g > 120 && g < 160 && b > 185; }

engine::PixelImage Load(const std::string& png) {
    engine::PixelImage img;
    std::string error;
    EXPECT_TRUE(engine::LoadImageFile(png, &img, &error)) << error;
    return img;
}

class Preview : public ::testing::Test {
  protected:
    std::string Path(const std::string& name) const { return (folder_ / name).string(); }
    testing_support::TempFolder temp_;
    fs::path folder_{temp_.path()};
};

TEST_F(Preview, ALevelIsDrawnWithTheHeroBelowTheEnemiesAndALegend) {
    const auto r = RunGame("preview lvl5 --size 512 --out " + Path("lvl5.png"));
    ASSERT_EQ(r.status, 0) << r.output;
    const engine::PixelImage img = Load(Path("lvl5.png"));
    ASSERT_EQ(img.width, 512);
    ASSERT_GT(img.height, 512);
    // The map as the game shows it: the hero starts at the bottom, the enemies wait ahead.
    const int third = img.height / 3;
    EXPECT_GT(Count(img, 2 * third - third / 2, img.height - 100, HeroBlue), 20) << "the hero near the bottom";
    EXPECT_EQ(Count(img, 0, third, HeroBlue), 0) << "no hero at the top";
    EXPECT_GT(Count(img, 0, 2 * third, MeleeRed), 40) << "melee enemies ahead";
    // The legend's swatches of every enemy kind sit under the map.
    EXPECT_GT(Count(img, img.height - 60, img.height, MeleeRed), 4) << "the legend";
    EXPECT_EQ(Count(img, 0, img.height, ProblemPink), 0) << "no problems listed";
}

TEST_F(Preview, ASceneThatFailsItsChecksIsDrawnWithItsProblemsAndExits1) {
    // An enemy moved out of the enemy parent: the level builds, and its check refuses it.
    const fs::path content = folder_ / "content";
    fs::copy(fs::path(ECHO_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
    const fs::path file = content / "scenes" / "lvl5.json";
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(file));
    for (nlohmann::json& object : scene["objects"])
        if (object["name"] == "Enemies") {
            scene["objects"].push_back(object["children"][0]);
            object["children"].erase(0);
            break;
        }
    std::ofstream(file) << scene.dump();

    const auto r = RunGame("preview " + file.string() + " --size 512 --out " + Path("broken.png"));
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("lvl5.json: Level: enemy Grunt0"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("is not a child of the enemy parent"), std::string::npos) << r.output;
    const engine::PixelImage img = Load(Path("broken.png"));
    EXPECT_GT(Count(img, 0, img.height / 2, MeleeRed), 40) << "what built is drawn";
    EXPECT_GT(Count(img, img.height - 60, img.height, ProblemPink), 10) << "the problems under the legend";

    const auto missing = RunGame("preview no_such_scene --out " + Path("none.png"));
    EXPECT_EQ(missing.status, 1) << missing.output;
    EXPECT_NE(missing.output.find("no_such_scene"), std::string::npos) << missing.output;
    EXPECT_EQ(RunGame("preview lvl5 --size 5").status, 2);
}

}  // namespace
