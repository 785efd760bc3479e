// Ten times a second bullets are tested for hits. A homing bullet damages its character on arriving
// within 0.1 of its point, whatever lies between; a straight one damages the first character on the
// path it covered since the last test, within its layer mask, and stops at any other collider
// unharmed. Every bullet goes at its 100th test.
#include "game/combat/bullet_collision_system.h"

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "game/combat/bullet_instantiate_system.h"
#include "game/combat/bullet_move_system.h"
#include "support/combat_world.h"

namespace {

using namespace client;
using client::testing::CombatWorld;
using client::testing::Fighter;
using client::testing::Kind;
using DieType = CharacterView::DieType;

constexpr float kDt = 0.02f;
const engine::LayerMask kEnemies = engine::LayerMask::Of(client::testing::kEnemyLayer);

struct BulletWorld : CombatWorld {
    BulletWorld() {
        AddFromLevel({"BulletInstantiateSystem", "BulletMoveSystem", "BulletCollisionSystem"});
        Start();
    }
    // A bullet from (0, 1, 0) along +Z: straight, or homing on `point` for `target`.
    void Fire(engine::LayerMask mask, engine::Transform* point = nullptr, ecs::Entity target = {}) {
        BulletNewCmd& cmd = world.NewEntity().Get<BulletNewCmd>();
        cmd.damage = 3;
        cmd.startPosition = {0, 1, 0};
        cmd.rotation = glm::quat(1, 0, 0, 0);
        cmd.layerMask = mask;
        cmd.destinationPoint = point;
        cmd.destinationEntity = target;
    }
    int Damage(const Fighter& f) { return f.entity.Has<DamageCmd>() ? f.entity.Get<DamageCmd>().amount : 0; }
    // Frames until no bullet is left, at most `limit`.
    int FramesUntilSpent(int limit, float dt = kDt) {
        for (int frames = 1; frames <= limit; ++frames) {
            Frame(dt);
            if (Count<Bullet>() == 0) return frames;
        }
        return -1;
    }
};

TEST(BulletCollisionSystemTest, AStraightBulletHitsTheFirstCharacterOfItsMaskOnItsPathOnce) {
    BulletWorld w;
    Fighter clone = w.Spawn(Kind::Clone, 5, DieType::None, {0, 0, 3});  // not in the mask: flown through
    Fighter orc = w.Spawn(Kind::Enemy, 5, DieType::None, {0, 0, 8});
    Fighter beyond = w.Spawn(Kind::Enemy, 5, DieType::None, {0, 0, 14});
    w.Fire(kEnemies);
    const int frames = w.FramesUntilSpent(100);
    EXPECT_GT(frames, 0);
    EXPECT_LT(static_cast<float>(frames) * kDt, 8.0f / 13 + 0.2f) << "spent on reaching the first enemy";
    EXPECT_EQ(w.Damage(orc), 3);
    EXPECT_EQ(w.Damage(clone), 0);
    EXPECT_EQ(w.Damage(beyond), 0);
}

// The path covered includes its end: a test that begins inside a body hits it then, not a test later.
TEST(BulletCollisionSystemTest, AStraightBulletHitsTheCharacterHoldingItAtTheTest) {
    BulletWorld w;
    Fighter orc = w.Spawn(Kind::Enemy, 5, DieType::None, {0, 0, 1.35f});
    w.Fire(kEnemies);
    // The first test comes once 0.1 s has gathered: in the sixth frame of 0.02 s (in floats), about
    // 1.56 ahead, inside the body (1.0 to 1.7) and past nothing before it.
    for (int frame = 0; frame < 6; ++frame) w.Frame(kDt);
    EXPECT_EQ(w.Damage(orc), 3);
    EXPECT_EQ(w.Count<Bullet>(), 0);
}

TEST(BulletCollisionSystemTest, AStraightBulletStopsUnharmedAtAColliderThatIsNoCharacter) {
    for (const bool unlinkedView : {false, true}) {
        BulletWorld w;
        engine::GameObject* wall = w.scene.CreateObject("Wall", client::testing::kEnemyLayer);
        wall->transform()->SetPosition({0, 1, 4});
        wall->AddComponent<engine::BoxCollider>()->size = {4, 3, 0.5f};
        if (unlinkedView) wall->AddComponent<CharacterView>();  // a view no creator linked to an entity
        Fighter orc = w.Spawn(Kind::Enemy, 5, DieType::None, {0, 0, 8});
        w.Fire(kEnemies);
        const int frames = w.FramesUntilSpent(100);
        EXPECT_GT(frames, 0) << unlinkedView;
        EXPECT_LT(static_cast<float>(frames) * kDt, 4.0f / 13 + 0.2f) << unlinkedView;
        EXPECT_EQ(w.Damage(orc), 0) << unlinkedView;
    }
}

TEST(BulletCollisionSystemTest, AHomingBulletPassesEverythingAndDamagesItsTargetOnArrival) {
    BulletWorld w;
    Fighter inTheWay = w.Spawn(Kind::Enemy, 5, DieType::None, {0, 0, 2});
    Fighter orc = w.Spawn(Kind::Enemy, 5, DieType::None, {0, 0, 6});
    engine::Transform* head = w.scene.CreateObject("Head", 0, orc.object->transform())->transform();
    head->SetLocalPosition({0, 1.7f, 0});
    w.Fire(kEnemies, head, orc.entity);
    const int frames = w.FramesUntilSpent(100);
    EXPECT_GT(frames, 0);
    EXPECT_EQ(w.Damage(orc), 3);
    EXPECT_EQ(w.Damage(inTheWay), 0);

    // A target gone by the time the bullet arrives takes nothing, and the bullet still goes.
    w.Fire(kEnemies, head, orc.entity);
    const ecs::Entity gone = w.world.NewEntity();
    gone.Get<Enemy>();
    w.world.GetFilter<ecs::Inc<BulletNewCmd>>().Get1(0).destinationEntity = gone;
    gone.Destroy();
    EXPECT_GT(w.FramesUntilSpent(100), 0);
    EXPECT_EQ(w.Damage(orc), 3);
}

TEST(BulletCollisionSystemTest, TheFrameThatCompletesThePeriodExactlyTests) {
    BulletWorld w;
    w.Fire(kEnemies);
    constexpr float kHalf = BulletCollisionSystem::peroid / 2;
    w.Frame(kHalf);
    ASSERT_EQ(w.Count<Bullet>(), 1);
    const Bullet& b = w.world.GetFilter<ecs::Inc<Bullet>>().Get1(0);
    EXPECT_EQ(b.lifetime, 0.0f);
    w.Frame(kHalf);
    EXPECT_EQ(b.lifetime, BulletCollisionSystem::peroid) << "tested once";
}

TEST(BulletCollisionSystemTest, EveryBulletGoesAtItsHundredthTest) {
    struct Case {
        const char* what;
        bool homing;
    };
    for (const Case& c :
         {Case{"straight, hitting nothing", false}, Case{"homing, outrun by its point", true}}) {
        BulletWorld w;
        Fighter orc = w.Spawn(Kind::Enemy, 5, DieType::None, {0, 0, 3});
        engine::Transform* point = w.scene.CreateObject("Runaway")->transform();
        point->SetPosition({0, 1, 3});
        w.Fire(c.homing ? kEnemies : engine::LayerMask{}, c.homing ? point : nullptr, orc.entity);
        for (int test = 1; test <= 99; ++test) {
            point->Translate({0, 0, 2});  // 20 m/s, faster than the bullet
            w.Frame(0.1f);                // one test a frame
            ASSERT_EQ(w.Count<Bullet>(), 1) << c.what << ", test " << test;
        }
        const Bullet& b = w.world.GetFilter<ecs::Inc<Bullet>>().Get1(0);
        engine::GameObject* object = b.view->gameObject();
        w.Frame(0.1f);
        EXPECT_EQ(w.Count<Bullet>(), 0) << c.what;
        EXPECT_TRUE(object->destroyRequested()) << c.what;
        EXPECT_EQ(w.Damage(orc), 0) << c.what;
    }
}

TEST(BulletCollisionSystemTest, TestsRunTenTimesASecondOneAFrameWithTheRemainderCarried) {
    BulletWorld w;
    w.Fire(engine::LayerMask{});
    for (int i = 0; i < 15; ++i) w.Frame(0.0625f);  // 0.9375 s
    const Bullet& b = w.world.GetFilter<ecs::Inc<Bullet>>().Get1(0);
    EXPECT_NEAR(b.lifetime, 0.9f, 1e-5f);
    w.Frame(0.35f);  // a long frame tests once
    EXPECT_NEAR(b.lifetime, 1.0f, 1e-5f);
}

}  // namespace
