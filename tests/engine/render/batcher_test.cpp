// Batching: draws group by mesh and material, whatever order they come in, and every instance
// keeps its own matrix.
#include "engine/render/internal/batcher.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <tuple>

namespace engine {
namespace {

DrawItem Item(MeshId mesh, std::uint16_t material, float tag, bool casts = true) {
    return {glm::translate(glm::mat4(1.0f), glm::vec3(tag, 0, 0)), mesh, material, casts};
}

TEST(Batcher, GroupsInterleavedItemsByMeshAndMaterialKeepingEachMatrix) {
    std::vector<DrawItem> items;
    // 300 characters of 3 part meshes in 2 team colours, interleaved the way a scene walk yields them.
    for (int c = 0; c < 300; ++c)
        for (MeshId mesh = 0; mesh < 3; ++mesh)
            items.push_back(Item(mesh, static_cast<std::uint16_t>(c % 2), float(c * 3 + mesh)));
    Batcher batcher;
    batcher.Build(items);

    ASSERT_EQ(batcher.batches().size(), 6u);
    ASSERT_EQ(batcher.instances().size(), items.size());
    std::map<std::tuple<int, int>, int> seen;
    for (const Batch& b : batcher.batches()) {
        EXPECT_EQ(b.count, 150u);
        for (std::uint32_t i = b.first; i < b.first + b.count; ++i) {
            const int tag = static_cast<int>(batcher.instances()[i][3].x);
            EXPECT_EQ(tag % 3, b.mesh) << "instance in the wrong mesh's batch";
            EXPECT_EQ((tag / 3) % 2, b.material) << "instance in the wrong material's batch";
            ++seen[{b.mesh, b.material}];
        }
    }
    EXPECT_EQ(seen.size(), 6u);
    // Casters of one mesh are contiguous, so the shadow pass needs one call per mesh.
    ASSERT_EQ(batcher.shadowBatches().size(), 3u);
    for (const ShadowBatch& s : batcher.shadowBatches()) EXPECT_EQ(s.count, 300u);
}

TEST(Batcher, NonCastersAreDrawnButLeftOutOfTheShadowPass) {
    std::vector<DrawItem> items = {Item(4, 0, 0, false), Item(0, 1, 1), Item(4, 0, 2, true),
                                   Item(4, 0, 3, false)};
    Batcher batcher;
    batcher.Build(items);
    std::uint32_t drawn = 0;
    for (const Batch& b : batcher.batches()) drawn += b.count;
    EXPECT_EQ(drawn, 4u);
    std::uint32_t cast = 0;
    for (const ShadowBatch& s : batcher.shadowBatches()) cast += s.count;
    EXPECT_EQ(cast, 2u);
}

TEST(Batcher, RebuildsFromScratchEachFrame) {
    Batcher batcher;
    std::vector<DrawItem> many(1000, Item(1, 2, 0));
    batcher.Build(many);
    batcher.Build(std::vector<DrawItem>{Item(3, 1, 7)});
    ASSERT_EQ(batcher.batches().size(), 1u);
    EXPECT_EQ(batcher.batches()[0].mesh, 3);
    EXPECT_EQ(batcher.instances().size(), 1u);
    batcher.Build({});
    EXPECT_TRUE(batcher.batches().empty());
    EXPECT_TRUE(batcher.shadowBatches().empty());
}

}  // namespace
}  // namespace engine
