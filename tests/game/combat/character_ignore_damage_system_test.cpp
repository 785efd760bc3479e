// Invulnerability runs down on one half-second clock shared by every character, so it ends between
// T - 0.5 and T seconds after it was set; the clock's remainder carries over, one tick a frame.
#include "game/combat/character_ignore_damage_system.h"

#include <gtest/gtest.h>

#include "support/combat_world.h"

namespace {

using namespace client;
using client::testing::CombatWorld;
using client::testing::Fighter;
using client::testing::Kind;

constexpr float kDt = 1.0f / 16;  // exact in binary, so the ticks fall on known frames

// Frames from setting 3 s of invulnerability until the flag is clear, after `before` frames of play.
int FramesUntilVulnerable(int before) {
    CombatWorld w;
    w.Add<CharacterIgnoreDamageSystem>();
    w.Start();
    Fighter hero = w.Spawn(Kind::Hero, 5);
    for (int i = 0; i < before; ++i) w.Frame(kDt);
    hero.character().ignoreDamage = true;
    hero.character().ignoreDamageTime = 3;
    for (int frames = 1; frames <= 200; ++frames) {
        w.Frame(kDt);
        if (!hero.character().ignoreDamage) return frames;
    }
    return -1;
}

TEST(CharacterIgnoreDamageSystemTest, ThreeSecondsEndAtTheSixthTickOfTheSharedClock) {
    // Ticks fall on every eighth frame. Set in the frame before a tick: 2.5 s and one frame later.
    EXPECT_EQ(FramesUntilVulnerable(7), 41);
    // Set right on a tick: the full 3 s.
    EXPECT_EQ(FramesUntilVulnerable(8), 48);
}

TEST(CharacterIgnoreDamageSystemTest, TheFrameThatCompletesThePeriodExactlyTicks) {
    CombatWorld w;
    w.Add<CharacterIgnoreDamageSystem>();
    w.Start();
    Fighter hero = w.Spawn(Kind::Hero, 5);
    hero.character().ignoreDamage = true;
    hero.character().ignoreDamageTime = 10;
    constexpr float kHalf = CharacterIgnoreDamageSystem::periodUpdate / 2;
    w.Frame(kHalf);
    EXPECT_EQ(hero.character().ignoreDamageTime, 10.0f);
    w.Frame(kHalf);
    EXPECT_EQ(hero.character().ignoreDamageTime, 10.0f - CharacterIgnoreDamageSystem::periodUpdate);
}

TEST(CharacterIgnoreDamageSystemTest, LongFramesTickOnceEachAndTheRemainderCarriesOver) {
    CombatWorld w;
    w.Add<CharacterIgnoreDamageSystem>();
    w.Start();
    Fighter a = w.Spawn(Kind::Hero, 5);
    Fighter b = w.Spawn(Kind::Enemy, 5);
    for (const Fighter* f : {&a, &b}) {
        f->character().ignoreDamage = true;
        f->character().ignoreDamageTime = 10;
    }
    w.Frame(1.0f);  // two periods' worth, one tick
    EXPECT_FLOAT_EQ(a.character().ignoreDamageTime, 9.5f);
    EXPECT_FLOAT_EQ(b.character().ignoreDamageTime, 9.5f);
    w.Frame(0.25f);  // 0.5 + 0.25 carried: a tick
    EXPECT_FLOAT_EQ(a.character().ignoreDamageTime, 9.0f);
    w.Frame(0.25f);  // 0.25 + 0.25: a tick
    EXPECT_FLOAT_EQ(a.character().ignoreDamageTime, 8.5f);
    w.Frame(0.25f);  // 0.25: none
    EXPECT_FLOAT_EQ(a.character().ignoreDamageTime, 8.5f);
}

}  // namespace
