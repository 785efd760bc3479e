// Facing: SmoothLookAtSystem turns a transform about the vertical axis towards its target, at most
// `speed` degrees per second of smoothed frame time, without overshooting.
#include "game/ai/smooth_look_at_system.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/time.h"
#include "engine/scene/scene.h"

namespace {

using namespace client;

// The heading of a transform's forward in degrees: 0 along +Z, 90 along +X.
float Yaw(const engine::Transform& t) {
    glm::vec3 f = t.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

class SmoothLookAtSystemTest : public testing::Test {
  protected:
    SmoothLookAtSystemTest() : systems(world) {
        engine::Time::Reset();
        engine::Time::SetMaximumDeltaTime(1.0f);
        systems.Add(std::make_unique<SmoothLookAtSystem>());
        systems.Init();
        attacker = scene.CreateObject("attacker")->transform();
        target = scene.CreateObject("target")->transform();
    }
    ~SmoothLookAtSystemTest() override { engine::Time::Reset(); }

    ecs::Entity Face(float speed) {
        ecs::Entity e = world.NewEntity();
        auto& look = e.Get<SmoothLookAt>();
        look.transform = attacker;
        look.target = target;
        look.speed = speed;
        return e;
    }
    void Frame(float dt) {
        engine::Time::BeginFrame(dt);
        systems.Run();
    }

    engine::Scene scene;
    ecs::World world;
    ecs::Systems systems;
    engine::Transform* attacker;
    engine::Transform* target;
};

TEST_F(SmoothLookAtSystemTest, TurnsAtItsSpeedAndStopsOnTheTarget) {
    target->SetPosition({10, 0, 0});
    Face(90);
    const float expected[] = {45, 90, 90};  // 0.5 s per frame: 45 degrees a frame, then no overshoot
    for (float yaw : expected) {
        Frame(0.5f);
        EXPECT_NEAR(Yaw(*attacker), yaw, 0.01f);
    }
}

TEST_F(SmoothLookAtSystemTest, IgnoresTheHeightOfTheTarget) {
    attacker->SetPosition({0, 1, 0});
    target->SetPosition({-3, 8, 0});
    Face(1000);
    Frame(0.5f);
    EXPECT_NEAR(Yaw(*attacker), -90, 0.01f);
    EXPECT_NEAR(attacker->forward().y, 0, 1e-5f);  // turned about the vertical axis only
}

TEST_F(SmoothLookAtSystemTest, KeepsItsFacingWhenTheTargetIsStraightAbove) {
    attacker->SetRotation(engine::LookRotation({1, 0, 1}));
    target->SetPosition({0, 5, 0});
    Face(1000);
    Frame(0.5f);
    EXPECT_NEAR(Yaw(*attacker), 45, 0.01f);
}

TEST_F(SmoothLookAtSystemTest, EndsWithItsEntity) {
    target->SetPosition({10, 0, 0});
    ecs::Entity facing = Face(90);
    Frame(0.5f);
    facing.Destroy();
    Frame(0.5f);
    EXPECT_NEAR(Yaw(*attacker), 45, 0.01f);
}

}  // namespace
