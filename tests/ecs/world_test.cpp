// The world: entity lifetime, destroying entities and the world, its limit of component types.
#include "ecs/world.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

struct A {
    int v;
};
struct B {};

TEST(World, DestroyingAnEntityRemovesAllItsComponentsAndMemberships) {
    ecs::World w;
    auto& fa = w.GetFilter<ecs::Inc<A>>();
    auto& fb = w.GetFilter<ecs::Inc<B>>();
    ecs::Entity e = w.NewEntity();
    e.Get<A>();
    e.Get<B>();
    e.Destroy();
    EXPECT_FALSE(e.IsAlive());
    EXPECT_TRUE(fa.IsEmpty());
    EXPECT_TRUE(fb.IsEmpty());
    EXPECT_EQ(w.GetEntitiesCount(), 0);
}

TEST(World, AnEntityWithoutComponentsLivesUntilDestroyed) {
    ecs::World w;
    ecs::Entity e = w.NewEntity();
    EXPECT_EQ(w.GetEntitiesCount(), 1);
    e.Del<A>();
    EXPECT_TRUE(e.IsAlive());
    e.Destroy();
    EXPECT_EQ(w.GetEntitiesCount(), 0);
}

TEST(World, DestroyedWorldDropsEverythingAndRefusesNewWork) {
    ecs::World w;
    ecs::Entity e = w.NewEntity();
    e.Get<A>();
    w.Destroy();
    EXPECT_FALSE(w.IsAlive());
    EXPECT_FALSE(e.IsAlive());
    EXPECT_EQ(w.GetEntitiesCount(), 0);
    EXPECT_THROW(w.NewEntity(), std::logic_error);
    EXPECT_THROW(w.GetFilter<ecs::Inc<A>>(), std::logic_error);
    EXPECT_THROW(e.Get<A>(), std::logic_error);
}

TEST(World, WorldsAreIndependent) {
    ecs::World a, b;
    ecs::Entity ea = a.NewEntity();
    ea.Get<A>().v = 1;
    b.NewEntity().Get<B>();
    EXPECT_EQ(a.GetFilter<ecs::Inc<A>>().GetEntitiesCount(), 1);
    EXPECT_TRUE(b.GetFilter<ecs::Inc<A>>().IsEmpty());
}

TEST(World, ForEachEntityVisitsTheLivingOnesByIdWithTheirHandles) {
    ecs::World w;
    ecs::Entity a = w.NewEntity(), gone = w.NewEntity(), b = w.NewEntity();
    a.Get<A>();
    gone.Destroy();
    ecs::Entity recycled = w.NewEntity();  // takes the freed id with a new generation
    std::vector<ecs::Entity> seen;
    w.ForEachEntity([&](ecs::Entity e) { seen.push_back(e); });
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], a);
    EXPECT_EQ(seen[1], recycled);
    EXPECT_EQ(seen[2], b);
    EXPECT_NE(seen[1], gone);
}

struct C {};

// The limit of a small world stands in for the masks' full width (mask_test.cpp covers its top bits),
// so the test compiles a few component types instead of hundreds.
TEST(World, RefusesMoreComponentTypesThanItsLimitAndKeepsTheEntity) {
    ecs::World w(2);
    ecs::Entity e = w.NewEntity();
    e.Get<A>().v = 7;
    e.Get<B>();
    EXPECT_THROW(e.Get<C>(), std::length_error);
    EXPECT_TRUE(e.IsAlive());
    EXPECT_FALSE(e.Has<C>());
    EXPECT_EQ(e.Get<A>().v, 7);
    e.Del<B>();
    EXPECT_EQ(w.GetFilter<ecs::Inc<A>>().GetEntitiesCount(), 1);
}

TEST(World, ALimitBeyondWhatAMaskHoldsIsRefused) {
    EXPECT_THROW(ecs::World(ecs::kMaxComponentTypes + 1), std::invalid_argument);
    EXPECT_THROW(ecs::World(0), std::invalid_argument);
}

}  // namespace
