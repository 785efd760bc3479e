// The catalogue's starting values: what a new component holds, also in recycled storage.
#include "game/data/components.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/data/component_catalogue.h"

namespace {

using namespace client;

// Get adds a component the entity lacks, so each type read here shows the values it has straight
// after creation.
TEST(Components, NewComponentsStartWithTheirResetValues) {
    ecs::World world;
    ecs::Entity e = world.NewEntity();
    // The start is -1 and not 0, so that a real count of zero still differs from it.
    EXPECT_EQ(e.Get<BotBarWidget>().cachedCount, -1);
    EXPECT_EQ(e.Get<Enemy>().state, Enemy::State::None);
    EXPECT_EQ(e.Get<Enemy>().newState, Enemy::State::None);
    EXPECT_EQ(e.Get<BotMeleeAttack>().state, BotMeleeAttack::State::Wait);
    EXPECT_TRUE(e.Get<BotMeleeAttack>().lookAtEntity.IsNull());
    EXPECT_TRUE(e.Get<Bullet>().destinationEntity.IsNull());
    EXPECT_EQ(e.Get<CharacterAttackFly>().state, CharacterAttackFly::State::Init);
    EXPECT_EQ(e.Get<PlayerCloneCmd>().state, PlayerCloneCmd::State::Init);
    EXPECT_EQ(e.Get<BotDestinationState>().ticksRadius2, 0);
    EXPECT_EQ(e.Get<Player>().state, Player::State::None);
    // Capacity is compared with "at least", since a vector may reserve more than it was asked for.
    EXPECT_GE(e.Get<EyeArea>().visibleTargets.capacity(), 4u);
    EXPECT_GE(e.Get<PlayerCloneCmd>().points.capacity(), 8u);
}

TEST(Components, RecycledRecordsShowNoEarlierValuesButKeepTheirLists) {
    ecs::World world;
    ecs::Entity first = world.NewEntity();
    EyeArea& eye = first.Get<EyeArea>();
    for (int i = 0; i < 10; ++i) eye.visibleTargets.push_back({});
    eye.hasTargets = true;
    // The address is taken after the last push, because a growing vector may move its storage.
    const auto* storage = eye.visibleTargets.data();
    first.Get<BotDestinationState>().ticksRadius2 = 7;
    first.Get<BotBarWidget>().cachedCount = 12;
    first.Destroy();

    ecs::Entity second = world.NewEntity();
    // The test stops here if another slot was handed out, as what follows is about storage used a
    // second time.
    ASSERT_EQ(second.id, first.id);  // the slot is reused
    EyeArea& again = second.Get<EyeArea>();
    EXPECT_TRUE(again.visibleTargets.empty());
    EXPECT_FALSE(again.hasTargets);
    // The same address shows that the reset clears the list in place; assigning a new vector would
    // lose the room already grown.
    EXPECT_EQ(again.visibleTargets.data(), storage);
    // A new destination state never inherits the band counter of an earlier one.
    EXPECT_EQ(second.Get<BotDestinationState>().ticksRadius2, 0);
    EXPECT_EQ(second.Get<BotBarWidget>().cachedCount, -1);
}

TEST(Components, EveryCatalogueTypeHasItsOwnName) {
    std::set<std::string> names;
    int count = 0;
    // The callback gets each type as a template argument and its listed name as a value, so the
    // two can be compared.
    ForEachComponentType([&]<class T>(std::string_view name) {
        EXPECT_EQ(ComponentName<T>(), name);
        names.insert(std::string(name));
        ++count;
    });
    // The set drops repeats: three types of which two shared a name would give 2 against a count
    // of 3.
    EXPECT_EQ(static_cast<int>(names.size()), count);
    EXPECT_TRUE(names.count("Bot_PCloneNewEvent"));
    // The name is matched letter for letter, so changing its spelling in the catalogue fails here.
    EXPECT_TRUE(names.count("CharacerAnimSuperBlowEvent"));
}

}  // namespace
