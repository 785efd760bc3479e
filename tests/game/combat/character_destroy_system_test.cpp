// A due removal hides the character's scene object and ends its explosion trigger; the entity stays.
// An order for a character that is gone, or is none, is dropped.
#include "game/combat/character_destroy_system.h"

#include <gtest/gtest.h>

#include "support/combat_world.h"

namespace {

using namespace client;
using client::testing::CombatWorld;
using client::testing::Fighter;
using client::testing::Kind;

TEST(CharacterDestroySystemTest, ADueRemovalHidesTheBodyAndEndsItsTrigger) {
    CombatWorld w;
    w.Add<CharacterDestroySystem>();
    w.Start();
    Fighter orc = w.Spawn(Kind::Enemy, 0);
    orc.entity.Get<DieFlag>();
    ecs::Entity trigger = w.world.NewEntity();
    trigger.Get<TriggerExplode>().transform = orc.object->transform();
    // Both links are set the way a death leaves them: the trigger points at the body's transform,
    // and the character keeps the trigger's handle.
    orc.character().triggerExplodeEntity = trigger;
    ecs::Entity removal = w.world.NewEntity();
    removal.Get<CharacterDestroyCmd>().characterEntity = orc.entity;
    // Nothing counts down in this world, so the order waits because the timer component is
    // present, whatever its value. Removing the component by hand below makes it due.
    removal.Get<TimerCmd>().time = 1;

    w.Frame(0.1f);
    EXPECT_TRUE(orc.object->activeSelf()) << "waits while its timer runs";
    removal.Del<TimerCmd>();
    w.Frame(0.1f);
    EXPECT_FALSE(orc.object->activeSelf());
    EXPECT_FALSE(trigger.IsAlive());
    EXPECT_FALSE(removal.IsAlive());
    EXPECT_TRUE(orc.entity.IsAlive());
    // Only the scene object is hidden; the entity must keep its dead mark, so that later orders
    // still find a dead character rather than a living one.
    EXPECT_TRUE(orc.entity.Has<DieFlag>());
}

TEST(CharacterDestroySystemTest, AnOrderForNoCharacterIsDropped) {
    CombatWorld w;
    w.Add<CharacterDestroySystem>();
    w.Start();
    ecs::Entity gone = w.world.NewEntity();
    gone.Get<Enemy>();
    // Copied before the destruction, so the first order names an entity that once existed, a
    // different case from the null handle further down.
    const ecs::Entity stale = gone;
    gone.Destroy();
    ecs::Entity noCharacter = w.world.NewEntity();
    // Alive and tagged as an enemy, but without the character component, so there is no body to
    // hide.
    noCharacter.Get<Enemy>();
    // None of these orders gets a timer, so all three are due at once and a single frame must use
    // them up.
    ecs::Entity orders[] = {w.world.NewEntity(), w.world.NewEntity(), w.world.NewEntity()};
    orders[0].Get<CharacterDestroyCmd>().characterEntity = stale;
    orders[1].Get<CharacterDestroyCmd>().characterEntity = noCharacter;
    orders[2].Get<CharacterDestroyCmd>();  // the null handle
    w.Frame(0.1f);
    for (const ecs::Entity& o : orders) EXPECT_FALSE(o.IsAlive());
    EXPECT_TRUE(noCharacter.Has<Enemy>());
}

}  // namespace
