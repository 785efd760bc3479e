// The time scale: TimeSystem moves the engine's scale linearly toward TimeService's goal at
// speedMoveScale per real second, stops at the goal, and every level scene starts with goal and
// speed back at 1, so the slow-down of a failed level eases back in the next.
#include "game/flow/time_system.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/time.h"

namespace {

using namespace client;

// The TimeSystem of one level scene, on the service that outlives the scenes.
struct Scene {
    explicit Scene(TimeService& time) : systems(world) {
        systems.Add(std::make_unique<TimeSystem>());
        systems.Inject(&time);
        systems.Init();
    }
    ~Scene() { systems.Destroy(); }
    ecs::World world;
    ecs::Systems systems;
};

void Frames(Scene& scene, int count) {
    for (int i = 0; i < count; ++i) {
        engine::Time::BeginFrame(0.1f);
        scene.systems.Run();
    }
}

TEST(TimeSystem, EasesToHalfAtOnePerRealSecondAndBackToOneInTheNextScene) {
    engine::Time::Reset();
    TimeService time;
    {
        Scene level(time);
        EXPECT_EQ(time.goalTimeScale, 1.0f);
        EXPECT_EQ(time.speedMoveScale, 1.0f);
        Frames(level, 2);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);  // at the goal already
        time.goalTimeScale = 0.5f;                   // the hero died
        Frames(level, 2);
        EXPECT_NEAR(engine::Time::timeScale(), 0.8f, 1e-6);
        Frames(level, 10);
        EXPECT_EQ(engine::Time::timeScale(), 0.5f);  // stops exactly at the goal
    }
    Scene next(time);
    EXPECT_EQ(time.goalTimeScale, 1.0f);
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);  // the init step leaves the scale itself alone
    Frames(next, 2);
    EXPECT_NEAR(engine::Time::timeScale(), 0.7f, 1e-6);  // real seconds, not the slowed ones
    Frames(next, 3);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    engine::Time::Reset();
}

TEST(TimeSystem, MovesTowardTheGoalWithoutPassingIt) {
    EXPECT_FLOAT_EQ(TimeSystem::MoveTowards(1.0f, 0.5f, 0.2f), 0.8f);
    EXPECT_EQ(TimeSystem::MoveTowards(0.6f, 0.5f, 0.2f), 0.5f);
    EXPECT_FLOAT_EQ(TimeSystem::MoveTowards(0.5f, 1.0f, 0.2f), 0.7f);
    EXPECT_EQ(TimeSystem::MoveTowards(0.5f, 0.5f, 0.0f), 0.5f);
}

}  // namespace
