// Tweens: where they end, when, and what stops them.
#include "engine/fx/tweens.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/scene/scene.h"

namespace {
using engine::Ease;
using engine::Tweens;

// The tweens and the clock are global, so each test begins with both reset. Declared before the
// scene, this clears the tweens after the scene has gone.
struct Frames {
    Frames() {
        engine::Time::Reset();
        Tweens::Global().Clear();
    }
    ~Frames() { Tweens::Global().Clear(); }
    void Run(int frames, float dt) {
        for (int i = 0; i < frames; ++i) {
            engine::Time::BeginFrame(dt);
            // The step is read back from Time, so BeginFrame has to come first.
            Tweens::Global().Advance(engine::Time::deltaTime());
        }
    }
};

TEST(Tweens, MoveEndsExactlyOnTheGoalAfterItsTimeWhateverTheEasing) {
    // The easings differ on the way: OutBack passes the goal and returns, OutBounce touches it
    // before the end. Each gets a fresh clock and scene.
    for (Ease ease : {Ease::Linear, Ease::OutQuad, Ease::InOutSine, Ease::OutBack, Ease::OutBounce}) {
        Frames f;
        engine::Scene scene;
        auto* t = scene.CreateObject("body")->transform();
        t->SetPosition({1, 2, 3});
        auto id = Tweens::Global().Move(*t, {1, 0, 3}, 1.0f, ease);
        // 0.9 s of 1: still running and not on the goal. The tenth frame ends it.
        f.Run(9, 0.1f);
        EXPECT_TRUE(Tweens::Global().IsActive(id));
        EXPECT_NE(t->position(), glm::vec3(1, 0, 3));
        f.Run(1, 0.1f);
        EXPECT_FALSE(Tweens::Global().IsActive(id));
        EXPECT_NEAR(t->position().y, 0.0f, 1e-6f) << static_cast<int>(ease);
    }
}

TEST(Tweens, LinearMoveIsHalfWayAtHalfTime) {
    Frames f;
    engine::Scene scene;
    auto* t = scene.CreateObject("bullet")->transform();
    Tweens::Global().Move(*t, {0, 0, 4}, 0.7f, Ease::Linear);
    // 7 steps of 0.05 s make 0.35 s, half of 0.7, so z is half of 4.
    f.Run(7, 0.05f);
    EXPECT_NEAR(t->position().z, 2.0f, 1e-4f);
}

TEST(Tweens, RotateTurnsToTheEulerAnglesTheShortWay) {
    Frames f;
    engine::Scene scene;
    auto* t = scene.CreateObject("hero")->transform();
    t->SetEulerAngles({0, 350, 0});
    // The short way is 30 degrees forward through 0; the long way back would stand at 185 degrees
    // at half time.
    Tweens::Global().Rotate(*t, {0, 20, 0}, 0.5f, Ease::Linear);
    f.Run(5, 0.05f);  // half way: 350 + 15 = 5 degrees
    EXPECT_NEAR(t->eulerAngles().y, 5.0f, 0.01f);
    f.Run(5, 0.05f);
    EXPECT_NEAR(t->eulerAngles().y, 20.0f, 0.01f);
}

TEST(Tweens, NewTweenReplacesTheRunningOneOfItsKindAndCompletionRunsOnce) {
    Frames f;
    engine::Scene scene;
    auto* t = scene.CreateObject("a")->transform();
    int done = 0;
    auto first = Tweens::Global().Move(*t, {10, 0, 0}, 1.0f);
    Tweens::Global().OnComplete(first, [&] { ++done; });
    // A tween of another kind on the same transform, there to outlive the replacement of the move.
    auto turn = Tweens::Global().Rotate(*t, {0, 90, 0}, 1.0f);
    f.Run(2, 0.1f);
    // Takes over 0.2 s into the first move, which ends there without running its completion.
    auto second = Tweens::Global().Move(*t, {0, 0, -5}, 0.5f);
    Tweens::Global().OnComplete(second, [&] { ++done; });
    EXPECT_FALSE(Tweens::Global().IsActive(first));
    EXPECT_TRUE(Tweens::Global().IsActive(turn)) << "a rotation is not replaced by a move";
    // One second covers both the new move's 0.5 s and the 0.8 s the first had left, so a survivor
    // would show in the position or in the count of completions.
    f.Run(10, 0.1f);
    EXPECT_EQ(t->position(), glm::vec3(0, 0, -5));
    EXPECT_EQ(done, 1);
}

TEST(Tweens, DieWithTheirObjectAndZeroTimeJumpsAtOnce) {
    Frames f;
    engine::Scene scene;
    auto* o = scene.CreateObject("corpse");
    Tweens::Global().Move(*o->transform(), {0, -2, 0}, 1.0f);
    EXPECT_EQ(Tweens::Global().count(), 1u);
    scene.Destroy(o);
    // The tween is dropped once the destruction is carried out, without waiting for the next
    // Advance.
    scene.EndOfFrame();
    EXPECT_EQ(Tweens::Global().count(), 0u);
    f.Run(3, 0.1f);  // nothing touches the dead transform

    auto* p = scene.CreateObject("p")->transform();
    Tweens::Global().Move(*p, {3, 0, 0}, 0);
    // No frame has run since Move: with zero time the position is set within the call itself.
    EXPECT_EQ(p->position(), glm::vec3(3, 0, 0));
}

}  // namespace
