// The mesh explosion: the object hides, its parts fly apart, land, fade and go.
#include "engine/fx/mesh_explosion.h"

#include <gtest/gtest.h>

#include "engine/scene/scene.h"

namespace {
using engine::FragmentDraw;
using engine::MeshExplosion;

struct Stage {
    engine::Scene scene{"s"};
    MeshExplosion* explosion;
    Stage() { explosion = scene.CreateObject("Explosion")->AddComponent<MeshExplosion>(); }
    // Starts from an empty list each time, because AppendDraws adds to what is there.
    std::vector<FragmentDraw> Draws() {
        std::vector<FragmentDraw> d;
        explosion->AppendDraws(d);
        return d;
    }
    // Simulates in steps of 0.02 s. The small margin keeps rounding in t from adding a step: 0.3 s
    // is 15 steps, not 16.
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-5f; t += 0.02f) explosion->Simulate(0.02f);
    }
};

TEST(MeshExplosion, ObjectHidesAndEachPartFliesOutwardsThenRestsOnTheGroundFadesAndGoes) {
    Stage s;
    auto* crate = s.scene.CreateObject("barrel");
    crate->transform()->SetPosition({5, 0, 5});
    // The parts sit half a unit to each side of the barrel at x = 5, so they start at 4.5 and 5.5
    // in the world.
    for (auto [name, x] : {std::pair{"left", -0.5f}, std::pair{"right", 0.5f}})
        s.scene.CreateObject(name, 13, crate->transform())->transform()->SetLocalPosition({x, 0.5f, 0});
    ASSERT_TRUE(s.explosion->Explode(*crate));
    EXPECT_FALSE(crate->activeSelf());
    // The barrel itself counts as a part, beside its two children.
    EXPECT_EQ(s.explosion->fragmentCount(), 3u);

    s.Run(0.3f);
    auto d = s.Draws();
    // Draw 0 is the barrel, so the children are 1 and 2. Column 3 of a world matrix is the
    // position.
    glm::vec3 left = d[1].world[3], right = d[2].world[3];
    EXPECT_LT(left.x, 4.5f);
    EXPECT_GT(right.x, 5.5f);
    EXPECT_EQ(d[1].source->name(), "left");
    EXPECT_EQ(d[1].alpha, 1.0f);

    // Now 1.8 s in: landed and fading, but not yet gone. The 0.3 s run further down goes past the
    // end of the fade.
    s.Run(1.5f);
    for (const auto& f : s.Draws()) {
        EXPECT_GE(f.world[3].y, 0.0f) << "fragments rest on the ground at the object's foot";
        EXPECT_LT(f.alpha, 1.0f);
    }
    s.Run(0.3f);
    EXPECT_EQ(s.explosion->fragmentCount(), 0u);
}

TEST(MeshExplosion, SingleMeshBreaksIntoEightPiecesAndAHiddenObjectIsLeftAlone) {
    Stage s;
    auto* box = s.scene.CreateObject("box");
    EXPECT_TRUE(s.explosion->Explode(*box));
    EXPECT_EQ(s.explosion->fragmentCount(), 8u);
    // A lone mesh is cut in two along each axis, 2 * 2 * 2 = 8, and each piece is drawn at half
    // size.
    EXPECT_FLOAT_EQ(s.Draws()[0].piece[0][0], 0.5f);
    EXPECT_FALSE(s.explosion->Explode(*box)) << "already hidden";
    EXPECT_EQ(s.explosion->fragmentCount(), 8u);
}

TEST(MeshExplosion, FragmentsOfADestroyedObjectGoWithItAndTheSceneHasOneExplosion) {
    Stage s;
    auto* box = s.scene.CreateObject("box");
    s.explosion->Explode(*box);
    s.scene.Destroy(box);
    // The pieces point back to the object they came from, so they must not outlive it; the count
    // is read after the frame in which it was destroyed has ended.
    s.scene.EndOfFrame();
    EXPECT_EQ(s.explosion->fragmentCount(), 0u);

    engine::Scene::SetCurrent(&s.scene);
    EXPECT_EQ(MeshExplosion::Instance(), s.explosion);
    // The current scene is a shared pointer to a local of this test, so it is cleared before the
    // stage goes away.
    engine::Scene::SetCurrent(nullptr);
}

}  // namespace
