// A death plays its template's presentation, swaps in the death material, raises the events of its
// kind of character, marks it dead and orders its hiding with the presentation's delay.
#include "game/combat/character_die_system.h"

#include <gtest/gtest.h>

#include "engine/fx/particle_system.h"
#include "engine/fx/tweens.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/combat/character_destroy_system.h"
#include "game/flow/timer_cmd_system.h"
#include "game/views/character_root_motion.h"
#include "support/combat_world.h"

namespace {

using namespace client;
using client::testing::CombatWorld;
using client::testing::Fighter;
using client::testing::Kind;
using DieType = CharacterView::DieType;

// Kills characters by giving them a DieCmd, steps frames and checks what the death left on the
// body, among the entities and in the global tweens. The first test runs the die system alone, so
// that its commands can be read just as it issued them; the others use DeathWorld, where removal
// and countdown act on those commands too. Table-driven tests build a new world for each case, so
// that counts of events and commands start from zero.
constexpr float kDt = 0.125f;  // exact in binary, so countdowns end on known frames

// The die and destroy systems with the countdown between them, as the level orders them.
struct DeathWorld : CombatWorld {
    DeathWorld() {
        AddFromLevel({"CharacterDieSystem", "CharacterDestroySystem", "TimerCmdSystem"});
        Start();
    }
    // Only places the order, since Get adds the missing component; the death itself happens in the
    // next Frame().
    void Kill(const Fighter& f) { f.entity.Get<DieCmd>(); }
    // The removal command of a character, or a null handle.
    ecs::Entity RemovalOf(const Fighter& f) {
        // Searches by character because several bodies can await removal at once, as in the test
        // that kills two in one frame.
        auto& removals = world.GetFilter<ecs::Inc<CharacterDestroyCmd>>();
        for (int i : removals)
            if (removals.Get1(i).characterEntity == f.entity) return removals.GetEntity(i);
        // An empty handle is not alive, so callers check IsAlive() before using the result.
        return {};
    }
};

TEST(CharacterDieSystemTest, EveryPresentationShowsItselfAndSetsItsRemovalDelay) {
    struct Case {
        DieType type;
        bool removal;  // a removal command is made here
        float delay;   // its timer; 0 for none
        bool trigger;  // the body explodes props
    };
    // The four presentations that leave the body to a timer share the delay of 1.5 s, Fx among
    // them because this body has no particles. PhysFall makes no removal command here and hands
    // the body to a CharacterPhysFall instead.
    const Case cases[] = {{DieType::None, true, 1.5f, false},
                          {DieType::Fx, true, 1.5f, false},  // without particles
                          {DieType::Animation, true, 1.5f, true},
                          {DieType::DownTween, true, 1.5f, false},
                          {DieType::PhysFall, false, 0, true}};
    for (const Case& c : cases) {
        const int type = static_cast<int>(c.type);
        CombatWorld w;
        // Without the countdown system the timer can be compared with its full value; one step of
        // it would already turn 1.5 into 1.375.
        w.Add<CharacterDieSystem>();
        w.Start();
        Fighter orc = w.Spawn(Kind::Enemy, 0, c.type, {1, 0, 2});
        auto* agent = orc.object->AddComponent<engine::NavMeshAgent>();
        orc.character().navAgent = agent;
        auto* rootMotion = orc.object->AddComponent<CharacterRootMotion>();
        // Starts switched off, so that finding it active after the frame proves the death switched
        // it on.
        rootMotion->isActive = false;
        orc.view->rootMotion = rootMotion;
        orc.entity.Get<DieCmd>();
        w.Frame(kDt);

        EXPECT_FALSE(agent->enabled()) << type;
        EXPECT_TRUE(orc.entity.Has<DieFlag>()) << type;
        EXPECT_FALSE(orc.entity.Has<DieCmd>()) << type;
        EXPECT_EQ(w.Count<EnemyDieEvent>(), 1) << type;
        auto& removals = w.world.GetFilter<ecs::Inc<CharacterDestroyCmd>>();
        // Asserted rather than expected, because the reads of entry 0 below need a command to
        // exist.
        ASSERT_EQ(removals.GetEntitiesCount(), c.removal ? 1 : 0) << type;
        if (c.removal) {
            ecs::Entity removal = removals.GetEntity(0);
            EXPECT_EQ(removals.Get1(0).characterEntity, orc.entity);
            ASSERT_TRUE(removal.Has<TimerCmd>()) << type;
            EXPECT_FLOAT_EQ(removal.Get<TimerCmd>().time, c.delay) << type;
        }
        // For presentations without a trigger this handle stays empty, and IsAlive() is then
        // false.
        const ecs::Entity trigger = orc.character().triggerExplodeEntity;
        EXPECT_EQ(trigger.IsAlive(), c.trigger) << type;
        if (c.trigger) {
            EXPECT_EQ(trigger.Get<TriggerExplode>().transform, orc.object->transform()) << type;
        }

        EXPECT_EQ(orc.animator->GetBool("die"), c.type == DieType::Animation) << type;
        EXPECT_EQ(rootMotion->isActive, c.type == DieType::Animation) << type;
        EXPECT_EQ(orc.animator->enabled(), c.type != DieType::DownTween) << type;
        // The tween list is global, not part of the world. PhysFall follows DownTween in the table
        // and expects 0, so this also requires that the sinking tween does not outlive the world
        // of its case.
        EXPECT_EQ(engine::Tweens::Global().count(), c.type == DieType::DownTween ? 1u : 0u) << type;
        auto& falls = w.world.GetFilter<ecs::Inc<CharacterPhysFall>>();
        ASSERT_EQ(falls.GetEntitiesCount(), c.type == DieType::PhysFall ? 1 : 0) << type;
        // The fall must begin in Init and carry both the entity and its view, the links by which a
        // later step can find the body.
        if (c.type == DieType::PhysFall) {
            const CharacterPhysFall& fall = falls.Get1(0);
            EXPECT_EQ(fall.state, CharacterPhysFall::State::Init);
            EXPECT_EQ(fall.characterEntity, orc.entity);
            EXPECT_EQ(fall.characterView, orc.view);
        }
    }
}

TEST(CharacterDieSystemTest, ADownTweenBodySinksTwoMetresInOneSecond) {
    DeathWorld w;
    Fighter orc = w.Spawn(Kind::Enemy, 0, DieType::DownTween, {3, 0.5f, -1});
    w.Kill(orc);
    w.Frame(kDt);
    // The global tweens are advanced by hand: 8 steps of 0.125 s make the full second, taking y
    // from 0.5 to 0.5 - 2 = -1.5 while x and z stay put.
    for (int i = 0; i < 8; ++i) engine::Tweens::Global().Advance(kDt);
    const glm::vec3 p = orc.object->transform()->position();
    EXPECT_NEAR(p.y, -1.5f, 1e-5f);
    EXPECT_FLOAT_EQ(p.x, 3);
    EXPECT_FLOAT_EQ(p.z, -1);
}

TEST(CharacterDieSystemTest, FxWithParticlesVanishesInItsFrameWithoutStaysForOneAndAHalfSeconds) {
    DeathWorld w;
    Fighter burst = w.Spawn(Kind::Enemy, 0, DieType::Fx, {2, 0, 0});
    engine::GameObject* fx = w.scene.CreateObject("DieFx", 0, burst.object->transform());
    auto* particles = fx->AddComponent<engine::ParticleSystem>();
    // Keeps the effect silent until the death, so that isPlaying() below can only come from the
    // die system starting it.
    particles->playOnAwake = false;
    burst.view->dieParticles = particles;
    Fighter plain = w.Spawn(Kind::Enemy, 0, DieType::Fx, {-2, 0, 0});
    w.Kill(burst);
    w.Kill(plain);

    w.Frame(kDt);
    EXPECT_FALSE(burst.object->activeSelf()) << "hidden in the frame of its death";
    EXPECT_TRUE(particles->isPlaying());
    EXPECT_EQ(fx->transform()->parent(), nullptr) << "left in the world where the body was";
    EXPECT_EQ(fx->transform()->position(), glm::vec3(2, 0, 0));
    // Detaching is what keeps the effect visible: as a child of the body it would be inactive in
    // the hierarchy once the body was hidden.
    EXPECT_TRUE(fx->activeInHierarchy());
    EXPECT_TRUE(plain.object->activeSelf());
    EXPECT_TRUE(plain.animator->enabled()) << "its animator untouched";

    // The countdown started in the frame of death and runs out 1.5 s later, after the hiding step
    // of that frame; the body goes in the next one.
    for (int i = 0; i < 11; ++i) w.Frame(kDt);
    EXPECT_TRUE(plain.object->activeSelf());
    const ecs::Entity removal = w.RemovalOf(plain);
    ASSERT_TRUE(removal.IsAlive());
    // The frame of death and the 11 after it make 12 steps of 0.125 s, exactly 1.5 s, so the timer
    // is gone while the removal command still waits.
    EXPECT_FALSE(removal.Has<TimerCmd>());
    w.Frame(kDt);
    EXPECT_FALSE(plain.object->activeSelf());
    EXPECT_FALSE(removal.IsAlive());
    EXPECT_TRUE(plain.entity.IsAlive()) << "the entity stays, marked dead";
    EXPECT_TRUE(plain.entity.Has<DieFlag>());
}

TEST(CharacterDieSystemTest, EventsFollowTheKindOfCharacter) {
    struct Case {
        const char* what;
        Kind kind;
        bool superBlow;
        int enemyEvents, cloneEvents;
    };
    // The blow flag silences only the enemy's event: a clone killed with the same flag still
    // raises its own, and the hero raises neither kind.
    const Case cases[] = {{"enemy", Kind::Enemy, false, 1, 0},
                          {"enemy of the hero's blow", Kind::Enemy, true, 0, 0},
                          {"clone", Kind::Clone, false, 0, 1},
                          {"clone of a blow", Kind::Clone, true, 0, 1},
                          {"hero", Kind::Hero, false, 0, 0}};
    for (const Case& c : cases) {
        DeathWorld w;
        Fighter f = w.Spawn(c.kind, 0);
        f.entity.Get<DieCmd>().ignoreEventForPlayerSuperBlow = c.superBlow;
        w.Frame(kDt);
        EXPECT_TRUE(f.entity.Has<DieFlag>()) << c.what;
        EXPECT_EQ(w.Count<EnemyDieEvent>(), c.enemyEvents) << c.what;
        EXPECT_EQ(w.Count<Bot_PCloneDieEvent>(), c.cloneEvents) << c.what;
    }
}

TEST(CharacterDieSystemTest, TheDieMaterialTakesItsSlotAndAnOutOfRangeSlotLeavesTheLook) {
    // Declared outside the loop so that the materials outlive each world that points at them; the
    // checks compare addresses, not contents.
    const engine::Material team, skin, dead;
    struct Case {
        int slot;
        const engine::Material* first;
        const engine::Material* second;
    };
    // With two materials the valid slots are 0 and 1. Slot 2 is the first past the end and -1 lies
    // below the start, so both bounds have to be checked before writing.
    const Case cases[] = {{0, &dead, &skin}, {1, &team, &dead}, {2, &team, &skin}, {-1, &team, &skin}};
    for (const Case& c : cases) {
        DeathWorld w;
        Fighter orc = w.Spawn(Kind::Enemy, 0);
        auto* renderer = orc.object->AddComponent<engine::MeshRenderer>();
        renderer->materials = {&team, &skin};
        orc.view->meshRenderer = renderer;
        orc.view->dieMaterial = &dead;
        orc.view->dieMaterialId = c.slot;
        w.Kill(orc);
        w.Frame(kDt);
        ASSERT_EQ(renderer->materials.size(), 2u) << c.slot;
        EXPECT_EQ(renderer->materials[0], c.first) << c.slot;
        EXPECT_EQ(renderer->materials[1], c.second) << c.slot;
    }
}

TEST(CharacterDieSystemTest, AKillOrderForTheDeadChangesNothing) {
    DeathWorld w;
    Fighter orc = w.Spawn(Kind::Enemy, 0, DieType::Animation);
    w.Kill(orc);
    w.Frame(kDt);
    // Kept to compare after the second order: a death handled twice would make a new trigger
    // entity and replace this handle.
    const ecs::Entity trigger = orc.character().triggerExplodeEntity;
    w.Kill(orc);  // a second order, as an attack fly on a body already dead would give
    w.Frame(kDt);
    // The order must be consumed even though it is ignored, or it would stay on the dead character
    // and come up again in later frames.
    EXPECT_FALSE(orc.entity.Has<DieCmd>());
    EXPECT_EQ(w.Count<EnemyDieEvent>(), 1) << "only the first death's event (nothing removes events here)";
    // Only 0.25 s of the 1.5 s delay has passed, so the first removal command is still waiting and
    // a second one would show up as 2.
    EXPECT_EQ(w.Count<CharacterDestroyCmd>(), 1);
    EXPECT_EQ(w.Count<TriggerExplode>(), 1);
    EXPECT_EQ(orc.character().triggerExplodeEntity, trigger);
}

}  // namespace
