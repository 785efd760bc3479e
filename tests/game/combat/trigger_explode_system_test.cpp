// Explosion triggers burst the explodable props (layer 13) within 1.2 m, ten times a second with
// the remainder carried over; a burst prop moves to layer 12, so that a prop two triggers reach
// bursts once.
#include "game/combat/trigger_explode_system.h"

#include <gtest/gtest.h>

#include "engine/fx/mesh_explosion.h"
#include "engine/physics/collider.h"
#include "moves_world.h"

namespace {

using namespace client;
using client::moves_testing::MovesWorld;

class TriggerExplodeSystemTest : public ::testing::Test {
  protected:
    TriggerExplodeSystemTest() {
        explosion = w.scene.CreateObject("Explosion")->AddComponent<engine::MeshExplosion>();
        w.sceneData->explosionObject = explosion;
        w.sceneData->triggerExplodeLayer = engine::LayerMask{(1u << 13) | (1u << 12) | 1u};
        w.Add<TriggerExplodeSystem>();
        w.Start();
    }
    engine::GameObject* Prop(const char* name, glm::vec3 at,
                             int layer = TriggerExplodeSystem::kExplodableLayer) {
        engine::GameObject* prop = w.scene.CreateObject(name, layer);
        prop->transform()->SetPosition(at);
        prop->AddComponent<engine::BoxCollider>();  // a metre across
        return prop;
    }
    ecs::Entity Trigger(glm::vec3 at) {
        engine::Transform* body = w.scene.CreateObject("body")->transform();
        body->SetPosition(at);
        ecs::Entity e = w.world.NewEntity();
        e.Get<TriggerExplode>().transform = body;
        return e;
    }

    MovesWorld w;
    engine::MeshExplosion* explosion = nullptr;
};

TEST_F(TriggerExplodeSystemTest, APropReachedByTwoTriggersBurstsOnce) {
    engine::GameObject* crate = Prop("crate", {1, 0, 0});
    Trigger({0, 0, 0});
    Trigger({2, 0, 0});
    w.Frame(0.1f);
    EXPECT_EQ(crate->layer(), TriggerExplodeSystem::kExplodedLayer);
    EXPECT_EQ(explosion->fragmentCount(), 8u);  // one burst of a childless object
    EXPECT_FALSE(crate->activeSelf());
}

TEST_F(TriggerExplodeSystemTest, TheFrameThatCompletesThePeriodExactlySearches) {
    engine::GameObject* crate = Prop("crate", {1, 0, 0});
    Trigger({0, 0, 0});
    w.Frame(TriggerExplodeSystem::kPeriod / 2);
    EXPECT_EQ(crate->layer(), TriggerExplodeSystem::kExplodableLayer);
    w.Frame(TriggerExplodeSystem::kPeriod / 2);
    EXPECT_EQ(crate->layer(), TriggerExplodeSystem::kExplodedLayer);
}

TEST_F(TriggerExplodeSystemTest, OnlyExplodablePropsInReachBurstAndOnlyTenTimesASecond) {
    engine::GameObject* near = Prop("near", {0, 0, 1.6f});     // its face 1.1 m off
    engine::GameObject* far = Prop("far", {0, 0, -1.8f});      // its face 1.3 m off
    engine::GameObject* wall = Prop("wall", {1.2f, 0, 0}, 0);  // in reach, but not explodable
    ecs::Entity trigger = Trigger({0, 0, 0});
    w.Frame(0.06f);
    EXPECT_EQ(near->layer(), TriggerExplodeSystem::kExplodableLayer);  // not yet searched
    w.Frame(0.06f);  // 0.12 s: one search, 0.02 s carried over
    EXPECT_EQ(near->layer(), TriggerExplodeSystem::kExplodedLayer);
    EXPECT_EQ(far->layer(), TriggerExplodeSystem::kExplodableLayer);
    EXPECT_EQ(wall->layer(), 0);
    EXPECT_TRUE(wall->activeSelf());

    trigger.Get<TriggerExplode>().transform->SetPosition({0, 0, -0.5f});
    w.Frame(0.07f);  // 0.09 s since the search
    EXPECT_EQ(far->layer(), TriggerExplodeSystem::kExplodableLayer);
    w.Frame(0.02f);  // 0.11 s
    EXPECT_EQ(far->layer(), TriggerExplodeSystem::kExplodedLayer);

    Prop("late", {0, 0, 0});
    trigger.Destroy();  // the body was hidden
    w.Frame(0.1f);
    EXPECT_EQ(w.scene.Find("late")->layer(), TriggerExplodeSystem::kExplodableLayer);
}

}  // namespace
