// The attack fly: the set-up frame (target locked and turned, the attacker turning under root
// motion), 0.5 s of waiting, five throws 0.2 s apart (the remainder carried over, at most one a
// frame) from launch points 0 to 4 through the target's head, "next" with the fifth, the kill order
// in the frame after; projectiles live 0.7 s and the impact effects remove themselves.
#include "game/combat/character_attack_fly_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/nav/nav_mesh_agent.h"
#include "game/combat/character_attack_fly_fx_spawn_sytem.h"
#include "game/combat/effect_spawn.h"
#include "game/views/character_root_motion.h"
#include "moves_world.h"

namespace {

using namespace client;
using client::moves_testing::MovesWorld;

constexpr glm::vec3 kTargetAt{0, 0, 6};
constexpr glm::vec3 kHead{0, 1.7f, 0};  // above the target's feet

float Yaw(const engine::Transform& t) {
    const glm::vec3 f = t.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

// The hero at the origin facing away, five launch points above him, a brute at zero health ahead.
struct FlyScene {
    FlyScene() {
        hero = w.MakeCharacter("hero", {0, 0, 0}, 8);
        CharacterView& view = MovesWorld::View(hero);
        view.transform()->SetRotation(engine::LookRotation({1, 0, 0}));  // facing away, along +X
        engine::Transform* points = w.scene.CreateObject("AttackFlyPoints", 0, view.transform())->transform();
        for (int i = 0; i < 5; ++i)
            w.scene.CreateObject("F" + std::to_string(i), 0, points)
                ->transform()
                ->SetPosition(LaunchPoint(i));
        view.attackFlyPoints = points;
        view.rootMotion = view.gameObject()->AddComponent<CharacterRootMotion>();
        view.rootMotion->isActive = false;
        view.navAgent = view.gameObject()->AddComponent<engine::NavMeshAgent>();

        target = w.MakeCharacter("brute", kTargetAt);
        CharacterView& brute = MovesWorld::View(target);
        brute.pointHead = w.scene.CreateObject("Head", 0, brute.transform())->transform();
        brute.pointHead->SetLocalPosition(kHead);
        target.Get<Character>().health = 0;  // waiting to be finished
    }
    static glm::vec3 LaunchPoint(int i) { return {static_cast<float>(i) - 2.0f, 2.5f, 0.5f}; }
    void StartFly() { hero.Get<CharacterAttackFly>().targetEntity = target; }

    MovesWorld w;
    ecs::Entity hero;
    ecs::Entity target;
};

class CharacterAttackFlySystemTest : public ::testing::Test, public FlyScene {};

// What one frame of the fly showed.
struct Seen {
    float time;  // seconds since the set-up frame
    int throws;  // impacts queued so far
    bool next;
    bool waiting;
    bool flying;
    bool killed;
};

TEST(CharacterAttackFlySystem, VolleyTimingAtSixtyFramesASecondAndAtQuarterSecondFrames) {
    for (float dt : {1.0f / 60.0f, 0.25f}) {
        SCOPED_TRACE(dt);
        FlyScene fresh;  // one fly per world
        MovesWorld& f = fresh.w;
        f.Add<CharacterAttackFlySystem>();
        f.Start();
        fresh.StartFly();
        std::vector<Seen> frames;
        for (int i = 0; i < 200 && (i == 0 || frames.back().flying); ++i) {
            f.Frame(dt);
            const bool flying = fresh.hero.Has<CharacterAttackFly>();
            frames.push_back(
                {static_cast<float>(i) * dt, f.Count<CharacterAttackFlyFxSpawn>(),
                 MovesWorld::TakeTrigger(fresh.hero, "next"),
                 flying && fresh.hero.Get<CharacterAttackFly>().state == CharacterAttackFly::State::WaitFly,
                 flying, fresh.target.Has<DieCmd>()});
        }
        // The frame that reaches 0.5 s ends the wait; its time does not count towards the throws.
        std::size_t waitEnd = 1;
        while (frames[waitEnd].waiting) ++waitEnd;
        EXPECT_GE(frames[waitEnd].time, 0.5f - 1e-4f);
        EXPECT_LT(frames[waitEnd].time, 0.5f + dt);
        int throws = 0;
        for (std::size_t i = waitEnd + 1; i < frames.size(); ++i) {
            EXPECT_LE(frames[i].throws - frames[i - 1].throws, 1) << "two throws in one frame";
            if (frames[i].throws == throws) continue;
            throws = frames[i].throws;
            const float since = frames[i].time - frames[waitEnd].time;
            EXPECT_GE(since, 0.2f * static_cast<float>(throws) - 1e-4f) << "throw " << throws;
            // Late by less than a frame, or by a frame per throw when frames are longer than 0.2 s.
            EXPECT_LT(since, std::max(0.2f, dt) * static_cast<float>(throws) + dt - 1e-4f)
                << "throw " << throws;
            EXPECT_EQ(frames[i].next, throws == 5);
            EXPECT_FALSE(frames[i].killed);
            if (throws == 5) {
                ASSERT_EQ(i + 2, frames.size());  // the frame after: the kill order and the end
                EXPECT_TRUE(frames[i + 1].killed);
                EXPECT_FALSE(frames[i + 1].flying);
            }
        }
        EXPECT_EQ(throws, 5);
        if (dt == 0.25f) {
            EXPECT_EQ(frames.size(), 9u);  // set-up, two of waiting, five throws, the end
        }
    }
}

TEST_F(CharacterAttackFlySystemTest, TheSetUpLocksAndTurnsTheTargetAndTurnsTheAttackerUnderRootMotion) {
    w.Add<CharacterAttackFlySystem>();
    w.Start();
    StartFly();
    w.Frame(0.1f);
    CharacterView& view = MovesWorld::View(hero);
    EXPECT_TRUE(target.Get<Character>().lockControll);
    EXPECT_NEAR(Yaw(*target.Get<Character>().transform), 180, 0.01f);  // faces the hero, down -Z
    EXPECT_TRUE(view.rootMotion->isActive);
    EXPECT_FALSE(view.navAgent->enabled());
    EXPECT_TRUE(MovesWorld::TakeTrigger(hero, "attackFly"));
    EXPECT_EQ(hero.Get<CharacterAttackFly>().target, MovesWorld::View(target).pointHead);
    for (int i = 0; i < 5; ++i) w.Frame(0.1f);
    EXPECT_NEAR(Yaw(*view.transform()), 0, 0.01f);  // the 0.5 s turn towards the head has ended
}

TEST_F(CharacterAttackFlySystemTest,
       ProjectilesFlyFromEachLaunchPointThroughTheHeadAndImpactsRemoveThemselves) {
    w.sceneData->characterAttackFlyFxPrefab = w.Template("impact");
    MovesWorld::View(hero).attackFlyBulletPrefab = w.Template("fly_bullet");
    w.Add<CharacterAttackFlySystem>();
    auto& impacts = w.Add<CharacterAttackFlyFxSpawnSytem>();
    (void)impacts;
    w.Start();
    StartFly();
    const glm::vec3 head = kTargetAt + kHead;
    int frames = 0;
    for (; frames < 20 && w.Objects("fly_bullet") == 0; ++frames) w.Frame(0.1f);
    EXPECT_GE(frames, 8);  // the set-up frame, 0.5 s of waiting, 0.2 s to the first throw
    ASSERT_EQ(w.Objects("fly_bullet"), 1);
    // Launch point 0 where the turning hero holds it now.
    const glm::vec3 start = MovesWorld::View(hero).attackFlyPoints->GetChild(0)->position();
    const glm::vec3 along = glm::normalize(head - start);
    const glm::vec3 beyond = head + along;  // where the flight ends, one unit past the head
    engine::GameObject* bullet = w.scene.Find("fly_bullet");
    // Made at the launch point, then flown for the rest of its first frame: a seventh of the way.
    EXPECT_NEAR(glm::distance(bullet->transform()->position(), start + (beyond - start) / 7.0f), 0, 0.02f);
    EXPECT_NEAR(glm::dot(bullet->transform()->forward(), along), 1, 1e-4f);
    // Its impact shows at once, one unit before the head on the projectile's side.
    ASSERT_EQ(w.Objects("impact"), 1);
    EXPECT_NEAR(glm::distance(w.scene.Find("impact")->transform()->position(), head - along), 0, 1e-4f);
    EXPECT_EQ(w.Count<CharacterAttackFlyFxSpawn>(), 0);

    for (int i = 0; i < 6; ++i) w.Frame(0.1f);  // every other frame a throw
    EXPECT_EQ(w.scene.Find("fly_bullet"), bullet);
    EXPECT_NEAR(glm::distance(bullet->transform()->position(), beyond), 0, 1e-3f);
    w.Frame(0.1f);
    EXPECT_EQ(w.Objects("fly_bullet"), 3);  // the first went after 0.7 s; throws 2 to 4 fly
    for (int i = 0; i < 10; ++i) w.Frame(0.1f);
    EXPECT_EQ(w.Objects("fly_bullet"), 0);
    EXPECT_EQ(w.Objects("impact"), 0);  // each played out and removed itself
    EXPECT_FALSE(hero.Has<CharacterAttackFly>());
}

TEST_F(CharacterAttackFlySystemTest, AnImpactEffectThatWouldPlayForEverIsRemovedAllTheSame) {
    w.sceneData->characterAttackFlyFxPrefab = w.Template("splash");  // looping
    w.Add<CharacterAttackFlyFxSpawnSytem>();
    w.Start();
    w.world.NewEntity().Get<CharacterAttackFlyFxSpawn>().position = {1, 2, 3};
    w.Frame(0.1f);
    ASSERT_EQ(w.Objects("splash"), 1);
    for (float t = 0.1f; t < kEffectLifetime - 0.15f; t += 0.1f) w.Frame(0.1f);
    EXPECT_EQ(w.Objects("splash"), 1);
    w.Frame(0.1f);
    w.Frame(0.1f);
    EXPECT_EQ(w.Objects("splash"), 0);
}

TEST_F(CharacterAttackFlySystemTest, AFlyAtSomethingThatIsNoCharacterEndsWithoutAKill) {
    w.Add<CharacterAttackFlySystem>();
    w.Start();
    ecs::Entity stone = w.world.NewEntity();
    stone.Get<GameState>();
    hero.Get<CharacterAttackFly>().targetEntity = stone;
    w.Frame(0.1f);
    EXPECT_FALSE(hero.Has<CharacterAttackFly>());
    EXPECT_FALSE(stone.Has<DieCmd>());
    EXPECT_FALSE(MovesWorld::TakeTrigger(hero, "attackFly"));
}

}  // namespace
