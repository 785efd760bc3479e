// Input state: keys down this frame, pointers pressed, dragged, clicked and forgotten.
#include <gtest/gtest.h>

#include "engine/core/input.h"

namespace {
using engine::Input;
using engine::Key;

TEST(Input, KeyDownLastsOneFrameWhileHeldLasts) {
    Input::Reset();
    Input::BeginFrame();
    Input::PressKey(Key::O);
    EXPECT_TRUE(Input::GetKeyDown(Key::O));
    EXPECT_TRUE(Input::GetKey(Key::O));
    // A new frame clears the went-down mark but not the held state, which lasts until the release.
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(Key::O));
    EXPECT_TRUE(Input::GetKey(Key::O));
    Input::ReleaseKey(Key::O);
    EXPECT_TRUE(Input::GetKeyUp(Key::O));
    EXPECT_FALSE(Input::GetKey(Key::O));
    // Names match whatever their case, and an unknown name gives None.
    EXPECT_EQ(engine::KeyFromName("o"), Key::O);
    EXPECT_EQ(engine::KeyFromName("space"), Key::Space);
    EXPECT_EQ(engine::KeyFromName("Nope"), Key::None);
}

TEST(Input, PointerPressDragReleaseAndClickInOneFrame) {
    Input::Reset();
    Input::BeginFrame();
    // The 7 is the pointer's id, while pointer(0) below is a position in the list of current
    // pointers.
    Input::PointerDown(7, {10, 20});
    ASSERT_EQ(Input::pointerCount(), 1);
    EXPECT_TRUE(Input::pointer(0).pressedThisFrame);
    Input::BeginFrame();
    Input::PointerMove(7, {15, 20});
    const engine::Pointer* p = Input::FindPointer(7);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->pressedThisFrame);
    // Delta is the movement, 15 - 10; the press position stays where the pointer first went down.
    EXPECT_EQ(p->delta, glm::vec2(5, 0));
    EXPECT_EQ(p->pressPosition, glm::vec2(10, 20));
    Input::PointerUp(7, {15, 20});
    // A released pointer stays listed until the next BeginFrame, so the frame's code can still see
    // the release, and p is still good to read here.
    EXPECT_TRUE(p->releasedThisFrame);
    Input::BeginFrame();
    EXPECT_EQ(Input::FindPointer(7), nullptr);
    Input::PointerDown(1, {1, 1});
    Input::PointerUp(1, {1, 1});
    p = Input::FindPointer(1);
    ASSERT_NE(p, nullptr);
    // A tap shorter than a frame keeps both marks, so the click is not lost.
    EXPECT_TRUE(p->pressedThisFrame && p->releasedThisFrame && !p->down);
    Input::Reset();
}

}  // namespace
