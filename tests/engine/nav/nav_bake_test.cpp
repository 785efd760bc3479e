// Baked navigation meshes: a bake walks as the mesh it was built as, reads back byte for byte, and
// is keyed by everything the build reads (a scene taking its bake: nav_module_test.cpp).
#include "engine/nav/nav_bake.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
// The quaternion takes w first, so this is no rotation.
const glm::quat kId(1, 0, 0, 0);
const glm::vec3 kExtents(2, 4, 2);

// A floor 20 units square whose top is at y = 0, and a block standing on it that covers x and z
// from -2 to 2. The last argument is the walkable mark. The block lies across the straight line
// from (-6, 0, 0) to (6, 0, 0), which is what makes a path between them need corners.
NavInput Level() {
    NavInput in;
    in.geometry.AddBox({0, -0.5f, 0}, kId, {20, 1, 20}, true);
    in.geometry.AddBox({0, 1, 0}, kId, {4, 2, 4}, false);
    return in;
}

TEST(NavBake, ABakeReadsBackByteForByteAndWalksAsTheMeshItWasBuiltAs) {
    testing_support::TempFolder dir;
    const NavInput in = Level();
    std::optional<NavBake> bake = BakeNavMesh(in, nullptr);
    ASSERT_TRUE(bake);
    // Without this the second bake could be answered from the first one's work, and equal bytes
    // would prove nothing about the build being repeatable.
    NavMesh::ForgetEarlierBuilds();
    std::optional<NavBake> again = BakeNavMesh(in, nullptr);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->tile, bake->tile) << "Recast anew bakes the same bytes";
    const fs::path file = fs::path(dir.path()) / "level.nav";
    ASSERT_TRUE(WriteNavBake(file, *bake, nullptr));
    std::optional<NavBake> read = ReadNavBake(file, nullptr);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->hash, NavInputHash(in));
    EXPECT_EQ(read->polygons, bake->polygons);
    EXPECT_EQ(read->tile, bake->tile);

    std::unique_ptr<NavMesh> built = NavMesh::Build(in.geometry, in.settings);
    // Made from the tile read from disk, not from the one in memory, so the path comparison covers
    // writing and reading too.
    std::unique_ptr<NavMesh> baked = NavMesh::FromTile(read->tile, read->polygons, in.settings);
    ASSERT_TRUE(built && baked);
    EXPECT_EQ(baked->stats().polygons, built->stats().polygons);
    EXPECT_EQ(baked->Path({-6, 0, 0}, {6, 0, 0}, kExtents), built->Path({-6, 0, 0}, {6, 0, 0}, kExtents));
    // Two empty paths would also compare equal above. More than a start and an end point shows
    // that a real detour was found.
    EXPECT_GT(baked->Path({-6, 0, 0}, {6, 0, 0}, kExtents).size(), 2u) << "round the block";
}

// Each variant differs from the level in one input only, so a hash that skipped that input would
// be caught by name. A stale bake would otherwise be taken as matching.
TEST(NavBake, TheHashChangesWithTheGeometryItsMarksAndTheSettings) {
    const std::uint64_t level = NavInputHash(Level());
    // Two inputs built separately must agree: the hash may depend on contents only, not on
    // addresses or on anything left from an earlier call.
    EXPECT_EQ(NavInputHash(Level()), level);
    NavInput moved = Level();
    moved.geometry.vertices[30].x += 0.01f;
    NavInput marked = Level();
    // The block was added last, so the last mark belongs to it.
    marked.geometry.walkable.back() = 1;
    NavInput wider = Level();
    wider.settings.agentRadius = 0.6f;
    NavInput finer = Level();
    finer.settings.cellSize = 0.1f;
    for (const NavInput* other : {&moved, &marked, &wider, &finer}) EXPECT_NE(NavInputHash(*other), level);
}

TEST(NavBake, AFileThatIsNoBakeIsRefusedWithItsNameAndWhy) {
    testing_support::TempFolder dir;
    const std::string file = dir.path() + "/level.nav";
    std::optional<NavBake> bake = BakeNavMesh(Level(), nullptr);
    // The left side is tested first, so the bake is dereferenced only when there is one.
    ASSERT_TRUE(bake && WriteNavBake(file, *bake, nullptr));
    // Taken before the loop, which overwrites this same file with each case's bytes.
    const std::vector<std::uint8_t> good = testing_support::ReadBytes(file);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* why;
    } cases[] = {
        {"another kind of file", {'{', '}', '\n'}, "not a baked navigation mesh"},
        {"cut short", {good.begin(), good.begin() + static_cast<long>(good.size() / 2)}, "(a cut or damaged file)"},
        {"with bytes after it", [&] { auto b = good; b.push_back(0); return b; }(), "(a cut or damaged file)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::WriteBytes(file, c.bytes);
        std::string error;
        EXPECT_FALSE(ReadNavBake(file, &error));
        // Searching backwards from position 0 can match only at the start, so the message must
        // begin with the file's name.
        EXPECT_EQ(error.rfind(file + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(ReadNavBake(dir.path() + "/none.nav", &error));
    EXPECT_NE(error.find("none.nav: cannot read the file"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
