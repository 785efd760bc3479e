// Systems and their self-registering world field.
#include "ecs/system.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "ecs/systems.h"

namespace {

struct A {};

class MakesOne : public ecs::System {
  public:
    // Passing this ties the field to its system, which lets the schedule find and fill it.
    ecs::WorldRef _world{this};
    void Init() override { _world->NewEntity().Get<A>(); }
};

TEST(System, WorldFieldReceivesTheScheduleWorld) {
    ecs::World w;
    ecs::Systems systems(w);
    auto owned = std::make_unique<MakesOne>();
    MakesOne* s = owned.get();
    EXPECT_FALSE(s->_world);
    systems.Add(std::move(owned)).Init();
    EXPECT_EQ(s->_world.get(), &w);
    EXPECT_EQ(w.GetEntitiesCount(), 1);
}

TEST(System, WorldFieldUsedBeforeInjectionThrows) {
    MakesOne s;
    // Init is called directly, without a schedule, so the arrow on the empty field throws before
    // an entity is asked for.
    EXPECT_THROW(s.Init(), std::logic_error);
}

}  // namespace
