// A bullet order becomes a bullet in the same frame: the entity with its fields, speed 13, a scene
// object from the order's template or the scene's default one, and the sound of the shot. An order
// with no template at all is dropped with one error.
#include "game/combat/bullet_instantiate_system.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "game/data/sounds.h"
#include "support/combat_world.h"

namespace {

using namespace client;
using client::testing::CombatWorld;
using client::testing::Fighter;
using client::testing::Kind;

TEST(BulletInstantiateSystemTest, OrdersBecomeBulletsWithTheirTemplateOrTheScenesDefault) {
    CombatWorld w;
    w.Add<BulletInstantiateSystem>();
    w.Start();
    Fighter orc = w.Spawn(Kind::Enemy, 5, CharacterView::DieType::None, {0, 0, 6});
    // A quarter turn about the vertical axis takes forward from +Z to +X, so a bullet that lost
    // the order's rotation would be noticed.
    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // This order names no template and no destination point, so it must fall back to the scene's
    // default template and fly straight.
    ecs::Entity straight = w.world.NewEntity();
    BulletNewCmd& s = straight.Get<BulletNewCmd>();
    s.damage = 3;
    s.startPosition = {1, 1, 0};
    s.rotation = turned;
    s.layerMask = engine::LayerMask::Of(client::testing::kEnemyLayer);
    ecs::Entity homing = w.world.NewEntity();
    BulletNewCmd& h = homing.Get<BulletNewCmd>();
    h.viewPrefab = w.Template("test_bolt");
    h.damage = 4;
    h.startPosition = {0, 1, 1};
    h.rotation = glm::quat(1, 0, 0, 0);
    // Setting a destination point is what makes the bullet homing: isAutoNavigate is expected true
    // here and false for the order without one.
    h.destinationPoint = orc.object->transform();
    h.destinationEntity = orc.entity;

    // The capture has to exist before the frame runs, since the shots are played while the orders
    // are being turned into bullets.
    engine::AudioCapture sounds;
    w.Frame(0.02f);
    EXPECT_EQ(sounds.Count(static_cast<engine::SoundId>(Sound::Shot)), 2) << "each bullet is heard leaving";
    EXPECT_FALSE(straight.IsAlive());
    EXPECT_FALSE(homing.IsAlive());
    auto& bullets = w.world.GetFilter<ecs::Inc<Bullet>>();
    ASSERT_EQ(bullets.GetEntitiesCount(), 2);
    // Bullets are expected in the order of their orders, so index 0 is the straight one and index
    // 1 the homing one.
    const Bullet& a = bullets.Get1(0);
    EXPECT_EQ(a.view->gameObject()->name(), "test_bullet");
    EXPECT_EQ(a.view->position(), glm::vec3(1, 1, 0));
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1 instead of the components.
    EXPECT_NEAR(std::abs(glm::dot(a.view->rotation(), turned)), 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(a.speed, 13);
    EXPECT_EQ(a.damage, 3);
    EXPECT_EQ(a.layerMask.value, s.layerMask.value);
    // The last tested point begins at the muzzle, so the first collision test covers the path from
    // there and does not skip what stands close to the shooter.
    EXPECT_EQ(a.lastPointCollision, glm::vec3(1, 1, 0));
    EXPECT_FALSE(a.isAutoNavigate);
    EXPECT_FLOAT_EQ(a.lifetime, 0);
    const Bullet& b = bullets.Get1(1);
    EXPECT_EQ(b.view->gameObject()->name(), "test_bolt");
    EXPECT_TRUE(b.isAutoNavigate);
    EXPECT_EQ(b.destinationPoint, orc.object->transform());
    EXPECT_EQ(b.destinationEntity, orc.entity);
    EXPECT_EQ(b.damage, 4);
}

TEST(BulletInstantiateSystemTest, AnOrderWithNoTemplateAnywhereIsDroppedWithOneError) {
    CombatWorld w;
    // With the scene's default cleared and no viewPrefab in the orders below, neither source of a
    // template is left.
    w.sceneData->bulletPrefab = nullptr;
    w.Add<BulletInstantiateSystem>();
    w.Start();
    engine::LogCapture log;
    // Two orders in two separate frames must still give a single log line, so the error is
    // reported once and not for every dropped order.
    for (int i = 0; i < 2; ++i) {
        w.world.NewEntity().Get<BulletNewCmd>().damage = 1;
        w.Frame(0.02f);
    }
    // A dropped order must still be removed; if it stayed, it would be picked up again in each
    // later frame.
    EXPECT_EQ(w.Count<BulletNewCmd>(), 0);
    EXPECT_EQ(w.Count<Bullet>(), 0);
    ASSERT_EQ(log.lines().size(), 1u);
    // Searching backwards from position 0 can match just at the start, so this checks that the
    // line begins with the prefix.
    EXPECT_EQ(log.lines()[0].text.rfind("Bullet| ", 0), 0u) << log.lines()[0].text;
}

}  // namespace
