/*
 * Drives the joystick directly, without a canvas, from its three sources: a pointer, held keys and
 * a scripted hold. A press inside the given area fixes the centre, and later moves of that same
 * pointer are measured from it. The checks pin that the direction is never longer than 1, which
 * source wins, and what each kind of release lets go of.
 */
#include "engine/ui/floating_joystick.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

namespace engine {
namespace {

const UiRect kArea{{0, 400}, {800, 800}};

void ExpectDir(glm::vec2 got, glm::vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
}

TEST(FloatingJoystick, AppearsWherePressedAndDirectionIsOffsetOverRadius) {
    FloatingJoystick j;
    j.radius = 100;
    EXPECT_FALSE(j.Dragged());
    ExpectDir(j.Direction(), {0, 0});

    ASSERT_TRUE(j.PointerDown(3, {300, 600}, kArea, 1.0f));
    EXPECT_TRUE(j.Dragged());  // held even before it moves
    ExpectDir(j.Direction(), {0, 0});
    EXPECT_EQ(j.Center(), glm::vec2(300, 600));

    struct Case {
        glm::vec2 pos, dir;
    };
    // Each offset from (300, 600) is divided by 100. The last one gives (3, 3), which is shortened
    // to length 1 and keeps its angle.
    const Case moves[] = {
        {{350, 600}, {0.5f, 0}},             // right
        {{300, 680}, {0, 0.8f}},             // screen up is +y
        {{300, 300}, {0, -1}},               // beyond the radius: clamped
        {{600, 900}, {0.70711f, 0.70711f}},  // clamped along the diagonal, each axis within -1..1
    };
    for (const Case& m : moves) {
        j.PointerMove(3, m.pos);
        ExpectDir(j.Direction(), m.dir);
        EXPECT_LE(glm::length(j.Direction()), 1.0f + 1e-6f);
    }
    // This position is the centre itself, so obeying the wrong finger would show as a zero
    // direction.
    j.PointerMove(4, {300, 600});  // another finger does not steer it
    ExpectDir(j.Direction(), {0.70711f, 0.70711f});

    j.PointerUp(3);
    EXPECT_FALSE(j.Dragged());
    ExpectDir(j.Direction(), {0, 0});
}

TEST(FloatingJoystick, RadiusFollowsTheCanvasScale) {
    FloatingJoystick j;
    j.radius = 100;
    // The scale of 0.5 shrinks the radius to 50 pixels, so a move of 25 gives 0.5.
    ASSERT_TRUE(j.PointerDown(0, {100, 500}, kArea, 0.5f));
    j.PointerMove(0, {125, 500});
    ExpectDir(j.Direction(), {0.5f, 0});
}

TEST(FloatingJoystick, IgnoresPressesOutsideItsAreaAndSecondFingers) {
    FloatingJoystick j;
    EXPECT_FALSE(j.PointerDown(0, {100, 100}, kArea, 1.0f));
    EXPECT_FALSE(j.Dragged());
    ASSERT_TRUE(j.PointerDown(0, {100, 500}, kArea, 1.0f));
    EXPECT_FALSE(j.PointerDown(1, {200, 500}, kArea, 1.0f));
    // Releasing the refused finger must not end the hold of finger 0.
    j.PointerUp(1);
    EXPECT_TRUE(j.Dragged());
}

TEST(FloatingJoystick, KeysDriveTheSameControlAndAPointerWins) {
    FloatingJoystick j;
    j.SetKeys({0, 1});
    EXPECT_TRUE(j.Dragged());
    ExpectDir(j.Direction(), {0, 1});
    // Two keys give a vector of length 1.414, which is scaled down so that diagonals are no
    // stronger than straight directions.
    j.SetKeys({-1, 1});
    ExpectDir(j.Direction(), {-0.70711f, 0.70711f});

    ASSERT_TRUE(j.PointerDown(0, {100, 500}, kArea, 1.0f));
    j.PointerMove(0, {160, 500});
    ExpectDir(j.Direction(), {0.5f, 0});  // default radius 120
    j.PointerUp(0);
    ExpectDir(j.Direction(), {-0.70711f, 0.70711f});  // keys still held

    j.SetKeys({0, 0});
    EXPECT_FALSE(j.Dragged());
    ExpectDir(j.Direction(), {0, 0});
}

TEST(FloatingJoystick, ScriptedHoldIsClampedAndBadNumbersNeverLeak) {
    FloatingJoystick j;
    j.Hold({3, 4});
    EXPECT_TRUE(j.Dragged());
    // (3, 4) has length 5, so it becomes (0.6, 0.8).
    ExpectDir(j.Direction(), {0.6f, 0.8f});
    j.Hold({std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()});
    // The NaN axis counts as 0 and the infinite one ends at full deflection.
    ExpectDir(j.Direction(), {0, 1});
    j.ReleaseHold();
    EXPECT_FALSE(j.Dragged());

    j.SetKeys({1, 0});
    // Keys and hold are both active, so Reset has to clear the two of them for Dragged to turn
    // false.
    j.Hold({0, 1});
    j.Reset();  // hiding the control lets go of everything
    EXPECT_FALSE(j.Dragged());
    ExpectDir(j.Direction(), {0, 0});
}

}  // namespace
}  // namespace engine
