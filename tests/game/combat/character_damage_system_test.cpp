// Queued damage lands once per frame as one sum; it is held, not dropped, while a character is
// invulnerable or while the amount is not positive, and never reaches the dead. Zero health orders
// the death, or, for an attack-fly enemy, asks the hero to finish it; the super-blow flag travels
// with the whole sum into the death events.
#include "game/combat/character_damage_system.h"

#include <gtest/gtest.h>

#include "game/combat/character_die_system.h"
#include "support/combat_world.h"

namespace {

using namespace client;
using client::testing::CombatWorld;
using client::testing::Fighter;
using client::testing::Kind;

constexpr float kDt = 0.02f;

// Get creates the command on first use with an amount of zero, so hits made before the same frame
// share one command and add up rather than replace each other.
void Hit(const Fighter& f, int amount) {
    f.entity.Get<DamageCmd>().amount += amount;
}

TEST(CharacterDamageSystemTest, HitsOfOneFrameLandAsOneSumAndTheBarFollows) {
    CombatWorld w;
    w.Add<CharacterDamageSystem>();
    w.Start();
    Fighter orc = w.Spawn(Kind::Enemy, 8);
    Hit(orc, 2);
    Hit(orc, 2);
    w.Frame(kDt);
    EXPECT_EQ(orc.character().health, 4);
    EXPECT_FALSE(orc.entity.Has<DamageCmd>());
    EXPECT_FALSE(orc.entity.Has<DieCmd>());
    // The bar shows health left over starting health: 8 - (2 + 2) = 4, and 4 / 8 = 0.5. It stays
    // visible because health is still above zero.
    EXPECT_FLOAT_EQ(orc.bar->barImage->fillAmount, 0.5f);
    EXPECT_TRUE(orc.bar->gameObject()->activeSelf());
}

TEST(CharacterDamageSystemTest, DamageHeldWhileInvulnerableLandsAsOneSumOnceTheFlagClears) {
    CombatWorld w;
    w.Add<CharacterDamageSystem>();
    w.Start();
    Fighter hero = w.Spawn(Kind::Hero, 10);
    hero.character().ignoreDamage = true;
    for (int i = 0; i < 3; ++i) {
        Hit(hero, 2);
        w.Frame(kDt);
        EXPECT_EQ(hero.character().health, 10) << "frame " << i;
        // This must come before the Get below, since Get would add an empty command where none was
        // left and hide the loss.
        ASSERT_TRUE(hero.entity.Has<DamageCmd>());
        EXPECT_EQ(hero.entity.Get<DamageCmd>().amount, 2 * (i + 1)) << "kept adding up";
    }
    EXPECT_FLOAT_EQ(hero.bar->barImage->fillAmount, 1.0f) << "nothing set the bar yet";
    hero.character().ignoreDamage = false;
    // The three held hits land together here: 2 + 2 + 2 = 6, and 10 - 6 = 4.
    w.Frame(kDt);
    EXPECT_EQ(hero.character().health, 4);
    EXPECT_FALSE(hero.entity.Has<DamageCmd>());
}

TEST(CharacterDamageSystemTest, CommandsThatCannotLandStayInPlaceUntouched) {
    struct Case {
        const char* what;
        int amount;
        bool dead;
    };
    const Case cases[] = {
        {"zero amount", 0, false}, {"negative amount", -3, false}, {"dead character", 4, true}};
    for (const Case& c : cases) {
        CombatWorld w;
        w.Add<CharacterDamageSystem>();
        w.Start();
        Fighter orc = w.Spawn(Kind::Enemy, 5);
        // Get is called only for its side effect of adding the flag, which is what marks the
        // character dead.
        if (c.dead) orc.entity.Get<DieFlag>();
        // Even a hit of zero creates the command, so each case has one that can be seen to stay.
        Hit(orc, c.amount);
        // Several frames are run because a command that wrongly landed, or was dropped, on a later
        // pass would go unnoticed after one.
        for (int i = 0; i < 3; ++i) w.Frame(kDt);
        EXPECT_EQ(orc.character().health, 5) << c.what;
        ASSERT_TRUE(orc.entity.Has<DamageCmd>()) << c.what;
        EXPECT_EQ(orc.entity.Get<DamageCmd>().amount, c.amount) << c.what;
        EXPECT_FALSE(orc.entity.Has<DieCmd>()) << c.what;
    }
}

TEST(CharacterDamageSystemTest, MoreDamageThanHealthStopsAtZeroHidesTheBarAndKillsInTheSameFrame) {
    CombatWorld w;
    w.Add<CharacterDamageSystem>();
    // Added after the damage system so that it runs later in the same frame. In the reverse order
    // the DieCmd would wait for the next frame and the DieFlag check below would fail.
    w.Add<CharacterDieSystem>();
    w.Start();
    Fighter clone = w.Spawn(Kind::Clone, 3);
    Hit(clone, 5);
    w.Frame(kDt);
    // 3 - 5 would be -2; health is held at 0, which also keeps the bar's fill from going negative.
    EXPECT_EQ(clone.character().health, 0);
    EXPECT_FLOAT_EQ(clone.bar->barImage->fillAmount, 0.0f);
    EXPECT_FALSE(clone.bar->gameObject()->activeSelf());
    EXPECT_TRUE(clone.entity.Has<DieFlag>()) << "the die system, later in the frame, took the order";
    EXPECT_FALSE(clone.entity.Has<DieCmd>());
    EXPECT_EQ(w.Count<Bot_PCloneDieEvent>(), 1);
}

TEST(CharacterDamageSystemTest, ATemplateWithoutHealthEmptiesTheBarRatherThanFillingItWithNaN) {
    CombatWorld w;
    w.Add<CharacterDamageSystem>();
    w.Start();
    // With a starting health of 0 the bar's share would be 0 / 0, which is NaN in floating point.
    Fighter husk = w.Spawn(Kind::Enemy, 0);
    Hit(husk, 1);
    w.Frame(kDt);
    // An exact comparison is enough to catch NaN, because NaN is unequal to everything, including
    // itself.
    EXPECT_EQ(husk.bar->barImage->fillAmount, 0.0f);
    EXPECT_FALSE(husk.bar->gameObject()->activeSelf());
    // No die system runs in this world, so the order stays on the entity where the test can read
    // it.
    EXPECT_TRUE(husk.entity.Has<DieCmd>());
}

TEST(CharacterDamageSystemTest, AnAttackFlyEnemyAtZeroHealthAsksForTheFlyOnEveryHitAndNeverDies) {
    CombatWorld w;
    w.OneFrame<PlayerNeedAttackFlyCmd>();  // before the intake, as in the level: each order lives one pass
    w.Add<CharacterDamageSystem>();
    w.Start();
    Fighter brute = w.Spawn(Kind::Enemy, 4);
    brute.view->needPlayPlayerAttackFly = true;
    // The first hit takes health from 4 to 0. The next two strike a character already at zero, and
    // each must raise a new request although health no longer changes.
    for (int hit = 0; hit < 3; ++hit) {
        Hit(brute, 5);
        w.Frame(kDt);
        EXPECT_EQ(brute.character().health, 0);
        EXPECT_FALSE(brute.entity.Has<DieCmd>()) << "hit " << hit;
        EXPECT_FALSE(brute.entity.Has<DieFlag>());
        auto& orders = w.world.GetFilter<ecs::Inc<PlayerNeedAttackFlyCmd>>();
        // Exactly one per pass: the previous request is cleared before the damage system adds the
        // new one. Without that clearing the count would climb to 2 and 3.
        ASSERT_EQ(orders.GetEntitiesCount(), 1) << "hit " << hit;
        EXPECT_EQ(orders.Get1(0).target, brute.entity);
    }

    // The same template on a clone is an ordinary death: only enemies are finished by the fly.
    Fighter clone = w.Spawn(Kind::Clone, 4);
    clone.view->needPlayPlayerAttackFly = true;
    Hit(clone, 5);
    w.Frame(kDt);
    // Health goes from 4 to 0 as for the enemy above, but the result is a DieCmd, still in place
    // because only the damage system handles commands here.
    EXPECT_TRUE(clone.entity.Has<DieCmd>());
}

TEST(CharacterDamageSystemTest, TheSuperBlowFlagCoversTheWholeSumAndSilencesTheEnemyDeath) {
    struct Case {
        const char* what;
        bool heroBlow;  // the hero's blow lands with the clone's hit
        int events;
    };
    const Case cases[] = {{"clone hit and hero blow", true, 0}, {"clone hit alone", false, 1}};
    for (const Case& c : cases) {
        CombatWorld w;
        w.Add<CharacterDamageSystem>();
        w.Add<CharacterDieSystem>();
        w.Start();
        // Both cases deal 5 + 1 = 6, exactly the orc's health, so it dies either way and only the
        // flag differs between them.
        Fighter orc = w.Spawn(Kind::Enemy, 6);
        Hit(orc, 5);  // the clone's swing alone would kill
        if (c.heroBlow) {
            // This is the same command the first hit filled, so setting the flag here marks the
            // earlier 5 points as well as the added one.
            DamageCmd& blow = orc.entity.Get<DamageCmd>();
            blow.amount += 1;
            blow.ignoreEventForPlayerSuperBlow = true;
        } else {
            Hit(orc, 1);
        }
        w.Frame(kDt);
        EXPECT_TRUE(orc.entity.Has<DieFlag>()) << c.what;
        // The flag has to pass from the DamageCmd through the DieCmd to the die system, so this
        // count checks both systems together.
        EXPECT_EQ(w.Count<EnemyDieEvent>(), c.events) << c.what;
    }
}

}  // namespace
