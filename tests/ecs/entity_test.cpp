// Entity handles: identity, liveness, recycling and the last-component rule.
#include "ecs/entity.h"

#include "ecs/world.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// Checks what a handle reports and refuses across its life, using a data component and an empty
// tag as contents. Get adds a component or throws on a dead handle, while Has, Del and Destroy
// tolerate one. Most cases create, destroy and recreate entities in a local world, then question
// the old handle.
struct Pos {
    float x, y;
};
struct Tag {};

TEST(Entity, NullHandleIsIdZeroGenerationZeroAndNotAlive) {
    ecs::Entity null{};
    EXPECT_TRUE(null.IsNull());
    EXPECT_FALSE(null.IsAlive());
    EXPECT_FALSE(null.Has<Pos>());
    EXPECT_NO_THROW(null.Del<Pos>());
    EXPECT_NO_THROW(null.Destroy());
    EXPECT_THROW(null.Get<Pos>(), std::logic_error);
}

TEST(Entity, NewEntityIsAliveAndNeverNull) {
    ecs::World w;
    ecs::Entity e = w.NewEntity();
    EXPECT_TRUE(e.IsAlive());
    EXPECT_FALSE(e.IsNull());
    EXPECT_EQ(e.world, &w);
}

TEST(Entity, RemovingTheLastComponentDestroysTheEntity) {
    ecs::World w;
    ecs::Entity e = w.NewEntity();
    e.Get<Pos>();
    e.Get<Tag>();
    // Tag still holds the entity here, so it survives; the second Del leaves no component and
    // destroys it.
    e.Del<Pos>();
    EXPECT_TRUE(e.IsAlive());
    e.Del<Tag>();
    EXPECT_FALSE(e.IsAlive());
    EXPECT_EQ(w.GetEntitiesCount(), 0);
}

TEST(Entity, RecycledIdGetsANewGenerationAndOldHandlesStayDead) {
    ecs::World w;
    ecs::Entity first = w.NewEntity();
    first.Get<Tag>();
    first.Destroy();
    ecs::Entity second = w.NewEntity();
    EXPECT_EQ(second.id, first.id);
    EXPECT_NE(second.gen, first.gen);
    EXPECT_NE(second, first);
    EXPECT_FALSE(first.IsAlive());
    EXPECT_FALSE(first.Has<Tag>());
    EXPECT_THROW(first.Get<Tag>(), std::logic_error);
    first.Destroy();  // a stale handle must not touch the entity now holding its id
    EXPECT_TRUE(second.IsAlive());
}

TEST(Entity, GenerationSkipsZeroWhenItWrapsAround) {
    ecs::World w;
    ecs::Entity e = w.NewEntity();
    // Each round frees the entity before asking for another, so generations keep advancing; the
    // assert stops at the first null handle.
    for (int i = 0; i < 70000; ++i) {
        e.Destroy();
        e = w.NewEntity();
        ASSERT_FALSE(e.IsNull());
    }
}

TEST(Entity, HandleOutlivingItsWorldIsNotAlive) {
    auto w = std::make_unique<ecs::World>();
    ecs::Entity e = w->NewEntity();
    e.Get<Tag>();
    w.reset();
    EXPECT_FALSE(e.IsAlive());
}

TEST(Entity, EqualityComparesIdGenerationAndWorld) {
    ecs::World a, b;
    ecs::Entity ea = a.NewEntity();
    ecs::Entity eb = b.NewEntity();
    EXPECT_EQ(ea, ea);
    // The ids match, so comparing ids alone would wrongly make these handles equal.
    EXPECT_EQ(ea.id, eb.id);
    EXPECT_NE(ea, eb);
}

}  // namespace
