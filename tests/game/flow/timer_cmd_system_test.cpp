// Countdowns: TimerCmdSystem lowers every TimerCmd by the scaled delta and removes it once it is
// not above zero, leaving the entity's other components.
#include "game/flow/timer_cmd_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/time.h"
#include "game/data/ecs_extension.h"

namespace {

using namespace client;

// The engine's time is shared by the whole process, so it is reset before and after each test. The
// maximum delta of 1 second lies above the 0.25 second frames used here, so they count in full.
class TimerCmdSystemTest : public testing::Test {
  protected:
    TimerCmdSystemTest() : systems(world) {
        engine::Time::Reset();
        engine::Time::SetMaximumDeltaTime(1.0f);
        systems.Add(std::make_unique<TimerCmdSystem>());
        systems.Init();
    }
    ~TimerCmdSystemTest() override { engine::Time::Reset(); }

    // BeginFrame comes first because it sets the delta that the system subtracts in Run.
    void Frame(float dt) {
        engine::Time::BeginFrame(dt);
        systems.Run();
    }

    ecs::World world;
    ecs::Systems systems;
};

// 0.25 is exact in binary, so three frames leave 0.25 and the fourth leaves exactly 0, which is no
// longer above zero.
TEST_F(TimerCmdSystemTest, RunsOutAfterItsTimeAndLeavesTheOtherComponents) {
    ecs::Entity e = world.NewEntity();
    e.Get<CharacterDestroyCmd>();
    EcsEntityExtension::AddTimerCmd(e, 1.0f);
    for (int frame = 1; frame <= 3; ++frame) {
        Frame(0.25f);
        EXPECT_TRUE(e.Has<TimerCmd>()) << "frame " << frame;
    }
    Frame(0.25f);
    EXPECT_FALSE(e.Has<TimerCmd>());
    EXPECT_TRUE(e.Has<CharacterDestroyCmd>());
}

// Every comparison with NaN is false, so a test for "at or below zero" would keep such a countdown
// forever; "not above zero" ends it.
TEST_F(TimerCmdSystemTest, ZeroNegativeAndNotANumberEndAtTheFirstCount) {
    for (float time : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        ecs::Entity e = world.NewEntity();
        e.Get<GameFailTimerFlag>();
        EcsEntityExtension::AddTimerCmd(e, time);
        Frame(0.0f);  // even a frame without time passing ends them
        EXPECT_FALSE(e.Has<TimerCmd>()) << time;
        EXPECT_TRUE(e.Has<GameFailTimerFlag>()) << time;
    }
}

// Each frame counts 0.25 * 0.5 = 0.125, so four frames leave 0.5 and the eighth reaches 0.
TEST_F(TimerCmdSystemTest, CountsScaledTime) {
    ecs::Entity e = world.NewEntity();
    EcsEntityExtension::AddTimerCmd(e, 1.0f);
    e.Get<WinScreenShowCmd>();
    engine::Time::SetTimeScale(0.5f);
    Frame(0.25f);
    Frame(0.25f);
    Frame(0.25f);
    Frame(0.25f);  // 0.5 s of game time
    EXPECT_TRUE(e.Has<TimerCmd>());
    for (int i = 0; i < 4; ++i) Frame(0.25f);
    EXPECT_FALSE(e.Has<TimerCmd>());
}

}  // namespace
