// Watchers: a tool sees every component added or deleted, by type and entity, and which schedule
// entry made the change.
#include "ecs/observer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ecs/ecs.h"

namespace {

struct A {};
struct B {
    int v;
};

// Plays both observer roles, so that the entry index from the schedule can be put in front of each
// change reported by the world. The index stays -1 until a schedule reports an entry.
struct Recorder : ecs::WorldObserver, ecs::ScheduleObserver {
    std::vector<std::string> log;
    int entry = -1;
    void OnComponentAdded(int type, ecs::Entity e) override { Write("+", type, e); }
    void OnComponentDeleted(int type, ecs::Entity e) override { Write("-", type, e); }
    void OnEntryRun(int index) override { entry = index; }
    // Writes entry, sign, type and entity id: "0+A0" is entry 0 adding A to entity 0. A "!"
    // follows if the entity is already dead during the call, so expected strings without it also
    // check that the report comes before the death.
    void Write(const char* what, int type, ecs::Entity e) {
        // Whatever is not A is logged as B, so tests with this recorder should use just these two
        // types.
        const char* name = type == ecs::detail::ComponentTypeId<A>() ? "A" : "B";
        log.push_back(std::to_string(entry) + what + name + std::to_string(e.id) + (e.IsAlive() ? "" : "!"));
    }
};

TEST(Observer, SeesAddsDeletesAndDestroysWhileTheEntityIsStillAlive) {
    ecs::World world;
    Recorder rec;
    world.SetObserver(&rec);
    ecs::Entity e = world.NewEntity();
    e.Get<A>();
    e.Get<A>();  // already there: no second add
    e.Get<B>();
    e.Del<A>();
    e.Destroy();
    // Destroy reports only B, the one component left after A was deleted.
    EXPECT_EQ(rec.log, (std::vector<std::string>{"-1+A0", "-1+B0", "-1-A0", "-1-B0"}));
    world.SetObserver(nullptr);
    world.NewEntity().Get<A>();
    EXPECT_EQ(rec.log.size(), 4u);
}

TEST(Observer, SeesChangesMadeDuringAWalkWhoseFilterStillDefersThem) {
    ecs::World world;
    Recorder rec;
    auto& withA = world.GetFilter<ecs::Inc<A>>();
    ecs::Entity e = world.NewEntity();
    e.Get<A>();
    world.SetObserver(&rec);
    for (int i : withA) {
        // Both changes are reported at once, while the filter still counts its member until the
        // walk ends.
        withA.GetEntity(i).Get<B>();
        withA.GetEntity(i).Del<A>();
        EXPECT_EQ(withA.GetEntitiesCount(), 1);
    }
    EXPECT_TRUE(withA.IsEmpty());
    // The first add of A is missing because the observer was attached after it.
    EXPECT_EQ(rec.log, (std::vector<std::string>{"-1+B0", "-1-A0"}));
    world.SetObserver(nullptr);
}

TEST(Observer, NamesTheScheduleEntryOfEveryChangeIncludingRemovalPoints) {
    struct Maker : ecs::System {
        ecs::WorldRef _world{this};
        void Run() override { _world->NewEntity().Get<A>(); }
    };
    ecs::World world;
    ecs::Systems systems(world);
    // The removal point is an entry of its own: Maker has index 0 and OneFrame index 1, hence
    // "1-A0".
    systems.Add(std::make_unique<Maker>()).OneFrame<A>();
    systems.Init();
    Recorder rec;
    world.SetObserver(&rec);
    systems.SetObserver(&rec);
    systems.Run();
    EXPECT_EQ(rec.log, (std::vector<std::string>{"0+A0", "1-A0"}));
}

}  // namespace
