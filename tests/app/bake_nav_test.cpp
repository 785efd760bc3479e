// Navigation meshes baked into the content: `bake-nav` writes the same bytes every time, the content
// ships bakes that match its scenes, and a scene changed after its bake is reported by validate
// (naming the file) and has its mesh built anew, said once, when it loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/run_game.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::RunGame;

// Every test works on its own copy of the shipped content, so it can edit scenes, cut bakes short
// or run bake-nav over them while the source tree keeps the files that the first test compares
// against.
class BakeNav : public testing::Test {
  protected:
    BakeNav() : content(fs::path(temp.path()) / "content") {
        fs::copy(fs::path(ECHO_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
    }

    // Must stay declared before `content`: members are initialised in declaration order, and the
    // constructor builds `content` from this folder's path.
    testing_support::TempFolder temp;
    fs::path content;
};

TEST_F(BakeNav, BakingAgainWritesTheBytesTheContentShips) {
    auto r = RunGame("bake-nav --content " + content.string());
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("lvl0.nav: "), std::string::npos) << r.output;
    int bakes = 0;
    // Walks the source tree's bakes and looks up each one by file name in the rebaked copy, so a
    // scene edited without a new bake shows up as differing bytes.
    for (const auto& e : fs::directory_iterator(fs::path(ECHO_SOURCE_DIR) / "content/scenes")) {
        if (e.path().extension() != ".nav") continue;
        ++bakes;
        EXPECT_EQ(ReadBytes(e.path().string()), ReadBytes((content / "scenes" / e.path().filename()).string()))
            << e.path().filename() << " is out of date: run echo-army bake-nav";
    }
    // Without a lower bound, a folder holding no .nav files would skip every comparison and still
    // pass.
    EXPECT_GE(bakes, 9) << "the tutorial and every level";
}

TEST_F(BakeNav, ASceneChangedAfterItsBakeIsReportedAndBuiltAnewAtLoad) {
    const fs::path scene = content / "scenes/lvl1.json";
    nlohmann::json doc = nlohmann::json::parse(std::ifstream(scene));
    for (auto& o : doc["objects"])
        if (o["name"] == "FenceN") o["position"][2] = 30.0;
    // The temporary stream is flushed and closed at the semicolon, so the next process reads the
    // whole scene. Only the scene is written; lvl1.nav still describes the fence's old place.
    std::ofstream(scene, std::ios::trunc) << doc.dump(1);

    auto v = RunGame("validate --content " + content.string());
    EXPECT_EQ(v.status, 1) << v.output;
    EXPECT_NE(v.output.find((content / "scenes/lvl1.nav").string() +
                            ": baked from other geometry or settings than the scene has now; re-bake it"),
              std::string::npos)
        << v.output;
    EXPECT_NE(v.output.find("1 problem"), std::string::npos) << v.output;

    // The same stale bake that makes validate exit 1 must not stop the game: the run builds a mesh
    // and exits 0.
    testing_support::TempFolder data;
    auto run = RunGame("--headless --frames 5 --dt 0.02 --scene lvl1 --data-dir " + data.path() + " --content " +
                       content.string());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("lvl1.nav: baked from other geometry or settings than the scene has now; building "
                              "the mesh anew"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("NavMesh| built"), std::string::npos) << run.output;

    // Rebaking alone takes validate from 1 back to 0, which shows that the moved fence left no
    // other problem in the content.
    ASSERT_EQ(RunGame("bake-nav --content " + content.string()).status, 0);
    v = RunGame("validate --content " + content.string());
    EXPECT_EQ(v.status, 0) << v.output;
}

TEST_F(BakeNav, ADamagedBakeIsAProblemNamingTheFileAndTheLoadBuildsTheMesh) {
    const fs::path file = content / "scenes/lvl2.nav";
    std::vector<std::uint8_t> bytes = ReadBytes(file.string());
    // Here the scene is untouched and the bake itself is cut. Keeping the first half leaves the
    // start of the file as it was, and the expected message is about the tile.
    bytes.resize(bytes.size() / 2);
    testing_support::WriteBytes(file.string(), bytes);
    auto v = RunGame("validate --content " + content.string());
    EXPECT_EQ(v.status, 1) << v.output;
    EXPECT_NE(v.output.find(file.string() + ": its tile is"), std::string::npos) << v.output;
    testing_support::TempFolder data;
    auto run = RunGame("--headless --frames 5 --dt 0.02 --scene lvl2 --data-dir " + data.path() + " --content " +
                       content.string());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("NavMesh| built"), std::string::npos) << run.output;
}

}  // namespace
