// The physical fall: the body turns its back to the nearest prop within 6 m and is thrown up and
// back with an invisible sphere that the figure follows; it lands ("landed") or splashes once into
// the water below -0.5, and is hidden 0.3 s later with its sphere gone.
#include "game/combat/character_phys_fall_system.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/physics/collider.h"
#include "engine/physics/collision_matrix.h"
#include "engine/physics/rigidbody.h"
#include "moves_world.h"

namespace {

using namespace client;
using client::moves_testing::kEnemyLayer;
using client::moves_testing::MovesWorld;

constexpr int kPropLayer = 13;
constexpr float kDt = 0.02f;

// A body at the origin facing +Z; the ground and the props are added by each test.
struct FallScene {
    FallScene() {
        engine::CollisionMatrix matrix;
        matrix.Set(CharacterPhysFallSystem::kProxyLayer, kEnemyLayer, false);  // as the project sets it
        w.physics.world().SetMatrix(matrix);
        w.sceneData->propsLayer = engine::LayerMask::Of(kPropLayer);
        w.sceneData->waterCollisionFxPrefab = w.Template("splash");
        w.Add<CharacterPhysFallSystem>();
        w.Start();
        body = w.MakeCharacter("orc", {0, 0, 0});
    }
    void Ground() {
        engine::BoxCollider floor;
        floor.size = {40, 1, 40};
        floor.center = {0, -0.5f, 0};
        w.scene.CreateObject("Ground")->AddComponent<engine::BoxCollider>(floor);
    }
    void Prop(glm::vec3 at) {
        engine::GameObject* prop = w.scene.CreateObject("barrel", kPropLayer);
        prop->transform()->SetPosition(at);
        prop->AddComponent<engine::BoxCollider>();
    }
    void Fall() {
        auto& fall = w.world.NewEntity().Get<CharacterPhysFall>();
        fall.characterView = &MovesWorld::View(body);
        fall.characterEntity = body;
    }
    engine::Transform& Figure() { return *MovesWorld::View(body).transform(); }

    MovesWorld w;
    ecs::Entity body;
};

class CharacterPhysFallSystemTest : public ::testing::Test, public FallScene {};

TEST(CharacterPhysFallSystem, TheBodyTurnsItsBackToTheNearestPropWithinSixMetres) {
    struct Case {
        glm::vec3 nearer, further;
        glm::vec3 facing;
    };
    const Case cases[] = {
        {{3, 0, 0}, {0, 0, 5}, {-1, 0, 0}},  // the nearer of two
        {{0, 0, -7}, {8, 0, 0}, {0, 0, 1}},  // none in reach: the facing stays
    };
    for (const Case& c : cases) {
        FallScene t;
        t.Ground();
        t.Prop(c.further);
        t.Prop(c.nearer);
        t.Fall();
        t.w.Frame(kDt);
        EXPECT_NEAR(glm::dot(t.Figure().forward(), c.facing), 1, 1e-4f);
        EXPECT_TRUE(MovesWorld::TakeTrigger(t.body, "fallState"));
        engine::GameObject* proxy = t.w.scene.Find("cfall");
        ASSERT_NE(proxy, nullptr);
        EXPECT_EQ(proxy->layer(), CharacterPhysFallSystem::kProxyLayer);
        t.w.Frame(kDt);  // the impulse acts in the first physics step after it
        const glm::vec3 v = proxy->GetComponent<engine::Rigidbody>()->velocity();
        const float push = MovesWorld::kForceBackFall;
        EXPECT_NEAR(v.y, push * 1.7f / 5 - 9.81f * kDt, 0.05f);                     // up, less gravity
        EXPECT_NEAR(glm::dot(glm::vec3(v.x, 0, v.z), -c.facing), push / 5, 0.05f);  // and back
    }
}

TEST_F(CharacterPhysFallSystemTest, OnTheGroundTheBodyLandsAndIsHiddenAFifthOfASecondLater) {
    Ground();
    Fall();
    float highest = 0;
    int landedAt = -1;
    int frame = 0;
    for (; frame < 300 && w.Count<CharacterDestroyCmd>() == 0; ++frame) {
        w.Frame(kDt);
        highest = std::max(highest, Figure().position().y);
        if (MovesWorld::TakeTrigger(body, "landed")) {
            EXPECT_EQ(landedAt, -1) << "landed twice";
            landedAt = frame;
        }
    }
    ASSERT_GE(landedAt, 0);
    EXPECT_GT(highest, 0.2f);                 // thrown up
    EXPECT_GT(-Figure().position().z, 0.5f);  // and back, along its own -Z
    EXPECT_NEAR(Figure().position().y, 0, 0.05f);
    // The first frame more than 0.3 s after the landing frame hides it.
    EXPECT_EQ(frame - 1 - landedAt, 16);
    EXPECT_EQ(w.Count<CharacterDestroyCmd>(), 1);
    EXPECT_EQ(w.world.GetFilter<ecs::Inc<CharacterDestroyCmd>>().Get1(0).characterEntity, body);
    EXPECT_EQ(w.Count<CharacterPhysFall>(), 0);
    EXPECT_EQ(w.scene.Find("cfall"), nullptr);
    EXPECT_EQ(w.Objects("splash"), 0);
}

TEST_F(CharacterPhysFallSystemTest, IntoTheWaterTheBodySplashesOnceAndIsHiddenWhileStillFalling) {
    Fall();  // no ground: the water
    int splashAt = -1;
    glm::vec3 bodyAtSplash{0};
    int frame = 0;
    for (; frame < 300 && w.Count<CharacterDestroyCmd>() == 0; ++frame) {
        w.Frame(kDt);
        if (splashAt < 0 && w.Objects("splash") == 1) {
            splashAt = frame;
            bodyAtSplash = Figure().position();
        }
        EXPECT_FALSE(MovesWorld::TakeTrigger(body, "landed"));
    }
    ASSERT_GE(splashAt, 0);
    EXPECT_EQ(w.Objects("splash"), 1);
    engine::GameObject* splash = w.scene.Find("splash");
    const glm::vec3 at = splash->transform()->position();
    EXPECT_FLOAT_EQ(at.y, -0.4f);
    EXPECT_LT(bodyAtSplash.y, -0.5f);
    EXPECT_FLOAT_EQ(at.x, bodyAtSplash.x);
    EXPECT_FLOAT_EQ(at.z, bodyAtSplash.z);
    EXPECT_NEAR(glm::dot(splash->transform()->forward(), glm::vec3(1, 0, 0)), 1,
                1e-4f);  // the template's turn
    EXPECT_EQ(frame - 1 - splashAt, 16);
    EXPECT_LT(Figure().position().y, -0.5f);
    EXPECT_EQ(w.scene.Find("cfall"), nullptr);
}

}  // namespace
