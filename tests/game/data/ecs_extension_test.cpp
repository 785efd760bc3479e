// Entity helpers: countdown start, deleting the walked member's command, list reuse.
#include "game/data/ecs_extension.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/data/components.h"

namespace {

// These small types stand apart from the game's own, which is why the test names everything from
// client in full and has no using directive for it.
struct Character {
    int health;
};
struct StopCmd {
    int target;
};
struct DestinationCmd {
    float distance;
};
// Shaped like the eye's trigger events: one list per event and character, reused between frames.
struct FoundEvent {
    std::vector<int> colliders;
    // The ECS runs this when it resets a record, so the list is emptied but its storage stays for
    // the next event.
    void AutoReset() { client::EcsExtension::Init(colliders, 4); }
};

TEST(EcsExtension, AddTimerCmdRestartsARunningCountdownWithTheNewTime) {
    ecs::World w;
    ecs::Entity e = w.NewEntity();
    client::EcsEntityExtension::AddTimerCmd(e, 0.4f);
    client::EcsEntityExtension::AddTimerCmd(e, 2.0f);
    EXPECT_FLOAT_EQ(e.Get<client::TimerCmd>().time, 2.0f);
    // One member means that the second call overwrote 0.4 with 2.0 in the same component and did
    // not queue another countdown.
    EXPECT_EQ((w.GetFilter<ecs::Inc<client::TimerCmd>>().GetEntitiesCount()), 1);
}

TEST(EcsExtension, Del1DuringAWalkRemovesAtOnceAndStillVisitsEveryMember) {
    ecs::World w;
    std::vector<ecs::Entity> cmds;
    for (int i = 0; i < 4; ++i) {
        cmds.push_back(w.NewEntity());
        // The target numbers the commands, so the order of the visits can be checked afterwards.
        cmds.back().Get<StopCmd>().target = i;
    }
    auto& f = w.GetFilter<ecs::Inc<StopCmd>>();
    std::vector<int> visited;
    for (int i : f) {
        visited.push_back(f.Get1(i).target);
        // The entity is copied out before the deletion, because the index need not lead to it once
        // the member is gone.
        ecs::Entity e = f.GetEntity(i);
        client::EcsExtension::Del1(f, i);
        EXPECT_FALSE(e.Has<StopCmd>());
        EXPECT_FALSE(e.IsAlive());  // the command's own entity goes with it
    }
    // A walk that closed the gap at once would skip members: with 0 removed, 1 would slide into
    // its place and be passed over.
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(f.IsEmpty());
}

TEST(EcsExtension, Del2RemovesTheSecondTypeAndTheCharacterKeepsTheRest) {
    ecs::World w;
    ecs::Entity hero = w.NewEntity();
    hero.Get<Character>().health = 5;
    hero.Get<DestinationCmd>();
    auto& f = w.GetFilter<ecs::Inc<Character, DestinationCmd>>();
    // The number in Del2 is the position in the filter's Inc list, here DestinationCmd. The hero
    // outlives the deletion because Character remains, unlike the command entities above that held
    // a single component.
    for (int i : f) client::EcsExtension::Del2(f, i);
    EXPECT_TRUE(hero.IsAlive());
    EXPECT_FALSE(hero.Has<DestinationCmd>());
    EXPECT_EQ(hero.Get<Character>().health, 5);
    EXPECT_TRUE(f.IsEmpty());
}

TEST(EcsExtension, InitEmptiesAnExistingListInPlaceAndGivesANewOneRoom) {
    std::vector<int> fresh;
    // The addresses are compared to show that Init hands back the caller's own list and not a
    // copy.
    EXPECT_EQ(&client::EcsExtension::Init(fresh, 4), &fresh);
    EXPECT_GE(fresh.capacity(), 4u);

    std::vector<int> used{1, 2, 3, 4, 5, 6};
    const int* storage = used.data();
    std::vector<int>& same = client::EcsExtension::Init(used, 4);
    EXPECT_EQ(&same, &used);
    EXPECT_TRUE(same.empty());
    // Six ints already offer room for four, so there is no cause to allocate again.
    EXPECT_EQ(same.data(), storage);
}

TEST(EcsExtension, TwoTriggerEntriesInOneFrameGiveOneEventHoldingBoth) {
    ecs::World w;
    ecs::Entity eye = w.NewEntity();
    // This second component keeps the entity alive when the event is deleted below.
    eye.Get<Character>();
    eye.Get<FoundEvent>().colliders.push_back(7);
    // Get on a component that is already there returns it without a reset, so the 7 is still in
    // the list when the 9 joins it.
    eye.Get<FoundEvent>().colliders.push_back(9);
    EXPECT_EQ(eye.Get<FoundEvent>().colliders, (std::vector<int>{7, 9}));
    EXPECT_EQ((w.GetFilter<ecs::Inc<FoundEvent>>().GetEntitiesCount()), 1);

    eye.Del<FoundEvent>();  // removed at its point of the schedule
    // The event was deleted, so this Get creates it anew, and AutoReset must have dropped the 7
    // and the 9.
    EXPECT_TRUE(eye.Get<FoundEvent>().colliders.empty());
}

}  // namespace
