// Time advancing (cap, scale, smoothing) and the frame loop's phase order and fixed steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace {
using engine::Phase;
using engine::Time;

TEST(Time, ScaledDeltaIsCappedRealTimesScale) {
    Time::Reset();
    Time::SetTimeScale(0.5f);
    Time::BeginFrame(0.1f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    Time::BeginFrame(5.0f);  // a hitch counts as the cap
    // The cap is applied before the scale, while the unscaled delta keeps the full 5 seconds.
    EXPECT_FLOAT_EQ(Time::deltaTime(), Time::maximumDeltaTime() * 0.5f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 5.0f);
    // Two frames have begun, and the first was number 0.
    EXPECT_EQ(Time::frameCount(), 1);
    // The capture has to exist before the call whose message it looks for. The negative scale is
    // refused and the old 0.5 stays.
    engine::LogCapture log;
    Time::SetTimeScale(-1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "time scale"));
    Time::Reset();
}

TEST(Time, SmoothedDeltaMovesTowardsTheDelta) {
    Time::Reset();
    // The first frame has no history, so its delta is taken as it is; later ones pull the average
    // only part of the way.
    Time::BeginFrame(0.02f);
    EXPECT_FLOAT_EQ(Time::smoothDeltaTime(), 0.02f);
    Time::BeginFrame(0.1f);
    EXPECT_GT(Time::smoothDeltaTime(), 0.02f);
    EXPECT_LT(Time::smoothDeltaTime(), 0.1f);
    Time::Reset();
}

TEST(FrameLoop, PhasesRunInOrderWithFixedStepsFromScaledTime) {
    Time::Reset();
    Time::SetFixedDeltaTime(0.02f);
    engine::FrameLoop loop;
    std::vector<std::string> calls;
    // Hooks are added from the last phase to the first, so the expected order can only come from
    // the phases and not from the order of adding.
    for (int p = static_cast<int>(Phase::Count) - 1; p >= 0; --p)
        loop.Add(static_cast<Phase>(p), "",
                 [&calls, p] { calls.push_back(engine::PhaseName(static_cast<Phase>(p))); });
    // Added last, but its order of -1 puts it ahead of the phase's other hook.
    loop.Add(
        Phase::Update, "", [&calls] { calls.push_back("Update-early"); }, -1);
    loop.RunFrame(0.05f);  // two steps, 0.01 carried over
    EXPECT_EQ(calls,
              (std::vector<std::string>{"Input", "FixedStep", "FixedStep", "Update-early", "Update", "Tweens",
                                        "Animators", "Navigation", "LateUpdate", "Render", "EndOfFrame"}));
    // The 0.01 carried over and this 0.01 make one full step of 0.02.
    loop.RunFrame(0.01f);
    EXPECT_EQ(loop.fixedStepsLastFrame(), 1);
    // At scale 0 no scaled time passes, so no steps run, though the other phases still do.
    Time::SetTimeScale(0);
    loop.RunFrame(0.05f);
    EXPECT_EQ(loop.fixedStepsLastFrame(), 0);
    Time::Reset();
}

TEST(FrameLoop, HooksAddedOrRemovedDuringAFrameChangeTheNextFrame) {
    Time::Reset();
    engine::FrameLoop loop;
    int a = 0, b = 0;
    // Declared before Add and captured by reference, because the hook needs its own id and that is
    // known only once Add has returned.
    engine::FrameLoop::HookId idA = 0;
    idA = loop.Add(Phase::Update, "a", [&] {
        ++a;
        // The hook removes itself while it runs and adds another to the phase in progress. That
        // one waits for the next frame, so b is still 0 after the first.
        loop.Remove(idA);
        loop.Add(Phase::Update, "b", [&] { ++b; });
    });
    loop.RunFrame(0.02f);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    loop.RunFrame(0.02f);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(loop.HookNames(Phase::Update), std::vector<std::string>{"b"});
    Time::Reset();
}

}  // namespace

// A pause asked for in a frame's input holds from the next frame: that frame keeps the screen and its
// widgets (input, drawing, the end of the frame) and passes no time, scaled or not; the time scale
// the game set is left alone, and a resume plays again from the frame after it.
TEST(FrameLoop, APausedFrameRunsOnlyInputRenderAndEndOfFrameAndPassesNoTime) {
    Time::Reset();
    Time::SetFixedDeltaTime(0.02f);
    Time::SetTimeScale(0.5f);
    engine::FrameLoop loop;
    std::vector<std::string> calls;
    for (int p = 0; p < static_cast<int>(Phase::Count); ++p)
        loop.Add(static_cast<Phase>(p), "",
                 [&calls, p] { calls.push_back(engine::PhaseName(static_cast<Phase>(p))); });
    loop.Add(Phase::Input, "pause", [] { Time::SetPaused(true); });
    loop.RunFrame(0.04f);  // asked in this frame's input: the frame still plays
    EXPECT_FALSE(Time::paused());
    EXPECT_EQ(calls.size(), static_cast<std::size_t>(Phase::Count));
    const double played = Time::time(), playedUnscaled = Time::unscaledTime();

    calls.clear();
    loop.RunFrame(0.04f);
    EXPECT_TRUE(Time::paused());
    EXPECT_EQ(calls, (std::vector<std::string>{"Input", "Render", "EndOfFrame"}));
    EXPECT_EQ(loop.fixedStepsLastFrame(), 0);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.0f);
    EXPECT_DOUBLE_EQ(Time::time(), played);
    EXPECT_DOUBLE_EQ(Time::unscaledTime(), playedUnscaled);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    EXPECT_EQ(Time::frameCount(), 1);  // paused frames are still frames (input scripts count them)

    Time::SetPaused(false);
    calls.clear();
    loop.RunFrame(0.04f);
    EXPECT_FALSE(Time::paused());
    EXPECT_EQ(calls.front(), "Input");
    EXPECT_GT(Time::time(), played);
    Time::Reset();
    EXPECT_FALSE(Time::paused());
}
