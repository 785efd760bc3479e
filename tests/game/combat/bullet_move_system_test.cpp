// Bullets move every frame by the smoothed delta at their speed: straight ones along their own
// forward, homing ones at their point and never past it; no bullet turns.
#include "game/combat/bullet_move_system.h"

#include <gtest/gtest.h>

#include "support/combat_world.h"

namespace {

using namespace client;
using client::testing::CombatWorld;

struct MoveWorld : CombatWorld {
    MoveWorld() {
        Add<BulletMoveSystem>();
        Start();
    }
    Bullet& Fire(glm::vec3 at, glm::quat rotation, engine::Transform* point = nullptr) {
        engine::GameObject* object = scene.CreateObject("bullet");
        object->transform()->SetPositionAndRotation(at, rotation);
        Bullet& b = world.NewEntity().Get<Bullet>();
        b.view = object->transform();
        b.speed = 13;
        b.isAutoNavigate = point != nullptr;
        b.destinationPoint = point;
        return b;
    }
};

TEST(BulletMoveSystemTest, AStraightBulletFliesAlongItsForwardBySmoothedTime) {
    MoveWorld w;
    const glm::quat east = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));  // forward +X
    Bullet& b = w.Fire({0, 1, 0}, east);
    const glm::quat fired = b.view->rotation();
    w.Frame(0.02f);
    EXPECT_NEAR(b.view->position().x, 0.26f, 1e-5f);
    const float before = b.view->position().x;
    w.Frame(0.1f);  // a hitch: the smoothed delta moves less than the raw one
    const float moved = b.view->position().x - before;
    EXPECT_NEAR(moved, engine::Time::smoothDeltaTime() * 13, 1e-5f);
    EXPECT_LT(moved, 0.1f * 13);
    EXPECT_NEAR(b.view->position().y, 1, 1e-6f);
    EXPECT_NEAR(b.view->position().z, 0, 1e-5f);
    EXPECT_EQ(b.view->rotation(), fired);
}

TEST(BulletMoveSystemTest, AHomingBulletEndsExactlyOnItsPointAndKeepsItsRotation) {
    MoveWorld w;
    engine::Transform* point = w.scene.CreateObject("head")->transform();
    point->SetPosition({0, 1.7f, 0.5f});
    Bullet& b = w.Fire({0, 1.7f, 0}, glm::quat(1, 0, 0, 0), point);
    w.Frame(0.02f);  // 0.26 m of the 0.5
    EXPECT_NEAR(b.view->position().z, 0.26f, 1e-5f);
    w.Frame(0.02f);
    w.Frame(0.02f);
    EXPECT_EQ(b.view->position(), point->position()) << "no overshoot";
    point->SetPosition({3, 1.7f, 0.5f});  // the point moves: the bullet follows it
    w.Frame(0.02f);
    EXPECT_NEAR(b.view->position().x, 0.26f, 1e-5f);
    EXPECT_EQ(b.view->rotation(), glm::quat(1, 0, 0, 0));
}

}  // namespace
