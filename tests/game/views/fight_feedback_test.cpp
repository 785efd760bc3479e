// What a fight shows beside the rules: a hit floats its number and shakes the camera only when the
// hero is hurt; a dead brute loses its glowing mark and shakes the camera; the world is the same.
#include "game/views/fight_feedback.h"

#include <gtest/gtest.h>

#include "engine/camera/camera_shake.h"
#include "engine/fx/floating_numbers.h"
#include "engine/scene/transform.h"
#include "game/combat/character_damage_system.h"
#include "game/combat/character_die_system.h"
#include "support/combat_world.h"

namespace {

using namespace client;
using client::testing::CombatWorld;
using client::testing::Fighter;
using client::testing::Kind;

// Spawns fighters in a CombatWorld, gives one of them a damage or die command, runs a frame and
// reads what the system left in the effects. Those effects live in two objects shared by the whole
// process, FloatingNumbers and CameraShake, so the fixture clears both before and after each test;
// otherwise the exact count of 1 and the strength of 0 would depend on which test ran before. Each
// test adds the one system it is about before it starts the world.
struct Feedback : ::testing::Test {
    void SetUp() override {
        engine::FloatingNumbers::Global().Clear();
        engine::CameraShake::Global().Reset();
    }
    void TearDown() override { SetUp(); }
};

TEST_F(Feedback, AHitFloatsItsNumberAndOnlyTheHerosHurtShakesTheCamera) {
    CombatWorld w;
    w.Add<CharacterDamageSystem>();
    w.Start();
    Fighter orc = w.Spawn(Kind::Enemy, 8);
    Fighter hero = w.Spawn(Kind::Hero, 8, CharacterView::DieType::None, {20, 0, 0});
    orc.entity.Get<DamageCmd>().amount = 3;
    w.Frame(0.02f);
    EXPECT_EQ(engine::FloatingNumbers::Global().liveCount(), 1);
    EXPECT_EQ(engine::CameraShake::Global().strength(), 0.0f);
    EXPECT_EQ(orc.character().health, 5) << "the rules are untouched";
    hero.entity.Get<DamageCmd>().amount = 2;
    w.Frame(0.02f);
    // The orc's number is still floating after one more short frame, so 2 means that the hero's
    // hit added exactly one.
    EXPECT_EQ(engine::FloatingNumbers::Global().liveCount(), 2);
    EXPECT_GT(engine::CameraShake::Global().strength(), 0.0f);
}

TEST_F(Feedback, ADeadBruteLosesItsMarkAndShakesTheCamera) {
    CombatWorld w;
    w.Add<CharacterDieSystem>();
    w.Start();
    Fighter brute = w.Spawn(Kind::Enemy, 0);
    brute.view->needPlayPlayerAttackFly = true;
    engine::GameObject* figure = w.scene.CreateObject("Figure");
    engine::GameObject* head = w.scene.CreateObject("head");
    engine::GameObject* mark = w.scene.CreateObject("mark");
    figure->transform()->SetParent(brute.object->transform());
    head->transform()->SetParent(figure->transform());
    mark->transform()->SetParent(head->transform());
    // Called for its effect alone: asking for the command is what gives it to the entity, so the
    // result is dropped.
    brute.entity.Get<DieCmd>();
    w.Frame(0.02f);
    EXPECT_FALSE(mark->activeSelf());
    // Only the mark may go out. Switching off anything above it would hide the body too.
    EXPECT_TRUE(figure->activeSelf());
    EXPECT_GT(engine::CameraShake::Global().strength(), 0.0f);
}

}  // namespace
