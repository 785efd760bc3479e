/*
 * Checks the camera arithmetic on plain values, without a scene: choosing the live camera,
 * blending from one pose to another, placing a camera at an offset and turning it along a
 * direction. Cameras are told apart by address alone, so local ints stand in for them. The blender
 * carries its pose and blend progress from one Update to the next, so the checks within its tests
 * depend on their order.
 */
#include "engine/camera/internal/camera_blender.h"

#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/camera/transposer.h"

namespace engine {
namespace {

// A candidate is an identity, a priority and a number that is higher for a later contender. The
// result is an index into the list, or -1 when it is empty.
TEST(PickLiveCamera, HighestPriorityThenTheLatestContenderTable) {
    int a = 0, b = 0, c = 0;
    struct Case {
        const char* what;
        std::vector<CameraCandidate> cams;
        int live;
    };
    const Case cases[] = {
        {"none", {}, -1},
        {"higher priority wins", {{&a, 10, 1}, {&b, 11, 0}}, 1},
        {"death camera raised to 11 over a follow camera at 10", {{&a, 10, 5}, {&b, 11, 2}, {&c, 0, 9}}, 1},
        {"a tie goes to the latest", {{&a, 10, 3}, {&b, 10, 4}}, 1},
        {"a tie goes to the latest, either order", {{&a, 10, 4}, {&b, 10, 3}}, 0},
    };
    for (const Case& t : cases) EXPECT_EQ(PickLiveCamera(t.cams), t.live) << t.what;
}

CameraPose At(float x) {
    CameraPose p;
    p.position = {x, 0, 0};
    return p;
}

TEST(CameraBlender, TakesTheFirstCameraAtOnceAndBlendsToANewLiveOne) {
    int follow = 0, death = 0;
    CameraBlender brain;
    brain.blendTime = 1.0f;
    EXPECT_EQ(brain.Update(&follow, At(0), 0.1f).position.x, 0.0f);
    EXPECT_FALSE(brain.Blending());
    EXPECT_EQ(brain.Update(&follow, At(2), 0.1f).position.x, 2.0f);  // follows its camera rigidly

    // The death camera takes over: halfway through the blend the output is halfway (eased).
    CameraPose out = brain.Update(&death, At(12), 0.25f);
    EXPECT_EQ(brain.Live(), &death);
    EXPECT_TRUE(brain.Blending());
    EXPECT_GT(out.position.x, 2.0f);
    // A quarter of the way in time, a linear blend would stand at 4.5; easing keeps it below that.
    EXPECT_LT(out.position.x, 2.0f + 10.0f * 0.25f);  // eased: slower than linear at the start
    out = brain.Update(&death, At(12), 0.25f);
    // Half the time has passed, so the eased curve meets the middle of 2 and 12.
    EXPECT_NEAR(out.position.x, 7.0f, 1e-4f);
    out = brain.Update(&death, At(12), 0.5f);
    EXPECT_FALSE(brain.Blending());
    EXPECT_FLOAT_EQ(out.position.x, 12.0f);
}

TEST(CameraBlender, ZeroBlendTimeCutsAndNoCameraKeepsThePose) {
    int a = 0, b = 0;
    CameraBlender brain;
    brain.blendTime = 0.0f;
    brain.Update(&a, At(1), 0.1f);
    EXPECT_FLOAT_EQ(brain.Update(&b, At(5), 0.1f).position.x, 5.0f);
    // Without a live camera the pose passed in is ignored and the last output stays.
    EXPECT_FLOAT_EQ(brain.Update(nullptr, At(99), 0.1f).position.x, 5.0f);
}

TEST(Transposer, KeepsItsOffsetRigidlyOrTrailsWithDamping) {
    Transposer t;
    t.followOffset = {0, 6, -6};
    EXPECT_EQ(t.Place({1, 0, 2}, {}, 0.016f, false), glm::vec3(1, 6, -4));
    t.followOffset.y = 9;  // the game raises the camera
    EXPECT_EQ(t.Place({1, 0, 2}, {}, 0.016f, false), glm::vec3(1, 9, -4));

    t.damping = 0.5f;
    const glm::vec3 from{1, 9, -14};
    const glm::vec3 step = t.Place({1, 0, 2}, from, 0.5f, false);
    // Damping closes the 10 units from -14 to -4 exponentially: a step as long as the damping time
    // covers 1 - 1/e, or 0.63212 of it.
    EXPECT_NEAR(step.z, -14.0f + 10.0f * 0.63212f, 1e-3f);
    EXPECT_EQ(t.Place({1, 0, 2}, from, 0.5f, true), glm::vec3(1, 9, -4));  // a snap ignores damping
}

TEST(LookRotation, PointsForwardAlongTheDirectionOrKeepsTheFallback) {
    const glm::quat fallback = glm::angleAxis(1.0f, glm::vec3(0, 1, 0));
    const glm::quat r = LookRotation({0, -1, 1}, {0, 1, 0}, fallback);
    const glm::vec3 fwd = r * glm::vec3(0, 0, 1);
    EXPECT_NEAR(fwd.y, -0.70711f, 1e-4f);
    EXPECT_NEAR(fwd.z, 0.70711f, 1e-4f);
    EXPECT_NEAR((r * glm::vec3(1, 0, 0)).x, 1.0f, 1e-4f);  // no roll
    // A zero direction, or one parallel to up as in the next check, defines no orientation, so the
    // fallback comes back unchanged.
    EXPECT_EQ(LookRotation({0, 0, 0}, {0, 1, 0}, fallback), fallback);
    EXPECT_EQ(LookRotation({0, 3, 0}, {0, 1, 0}, fallback), fallback);
}

}  // namespace
}  // namespace engine
