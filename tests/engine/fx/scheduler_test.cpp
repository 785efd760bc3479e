// Delayed calls by name and timed routines on game time.
#include "engine/fx/scheduler.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/scene.h"

namespace {
using engine::Scheduler;
using engine::Time;

// Time and the scheduler are global, so each test starts from a reset clock and an empty
// scheduler. Declared first in a test, this is destroyed last, after the scene, and clears
// whatever is still pending.
struct Frames {
    Frames() {
        Time::Reset();
        Scheduler::Global().Clear();
    }
    ~Frames() { Scheduler::Global().Clear(); }
    // One frame: time moves, then the scheduler's step (the Tweens phase).
    void Frame(float dt) {
        // The clock moves first, so Advance judges what is due by the new frame's time.
        Time::BeginFrame(dt);
        Scheduler::Global().Advance();
    }
};

// Switches its object off a fixed time after each activation; Activate restarts the countdown.
class SelfOff : public engine::Behaviour {
  public:
    float lifeTime = 1;
    // On an inactive object, switching it on runs OnEnable, which schedules the call; returning
    // there keeps it from being scheduled twice.
    void Activate() {
        if (!gameObject()->activeSelf()) {
            gameObject()->SetActive(true);
            return;
        }
        // Without this the earlier call would still switch the object off at its old time.
        Scheduler::Global().CancelInvoke(*this, "Disable");
        Schedule();
    }

  protected:
    void OnEnable() override { Schedule(); }

  private:
    void Schedule() {
        // The call captures this and may still be pending while the object is inactive; it goes
        // when the object is destroyed.
        Scheduler::Global().Invoke(*this, "Disable", lifeTime, [this] { gameObject()->SetActive(false); });
    }
};

// Does nothing itself: calls and routines need a behaviour as their owner.
class Owner : public engine::Behaviour {};

TEST(Scheduler, DelayedCallRestartedBeforeItFiresKeepsTheObjectOnAFullPeriodMore) {
    Frames f;
    engine::Scene scene;
    auto* o = scene.CreateObject("flash");
    auto* off = o->AddComponent<SelfOff>();  // activation at time 0
    f.Frame(0);
    double offAt = -1;
    for (int i = 1; i <= 30 && offAt < 0; ++i) {
        f.Frame(0.1f);
        // The restart at 0.8 s with a lifeTime of 1 moves the end to 1.8 s; without it the object
        // would go off at 1.0. If it never went off, offAt would stay at -1 and the check below
        // would fail.
        if (i == 8) off->Activate();  // 0.8 s after activation
        if (!o->activeSelf()) offAt = Time::time();
    }
    EXPECT_NEAR(offAt, 1.8, 1e-4);
    off->Activate();  // inactive: switching it on schedules afresh
    EXPECT_TRUE(o->activeSelf());
    EXPECT_TRUE(Scheduler::Global().IsInvoking(*off, "Disable"));
}

TEST(Scheduler, CallFiresInTheFirstFrameItsDelayHasPassedAndCancelStopsIt) {
    Frames f;
    engine::Scene scene;
    auto* owner = scene.CreateObject("o")->AddComponent<Owner>();
    // Starts the clock away from zero, so the delay has to be counted from the moment of the call.
    f.Frame(0.1f);
    std::vector<double> fired;
    Scheduler::Global().Invoke(*owner, "a", 0.25f, [&] { fired.push_back(Time::time()); });
    Scheduler::Global().Invoke(*owner, "b", 0.25f, [&] { fired.push_back(-1); });
    Scheduler::Global().CancelInvoke(*owner, "b");
    // Runs on to 0.6 s, past the due time, so a call that fired twice would show in the count.
    for (int i = 0; i < 5; ++i) f.Frame(0.1f);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_NEAR(fired[0], 0.4, 1e-6);  // made at 0.1, due 0.35, first frame at or after: 0.4
}

// The log is a reference that the routine uses again after each wait, so it must outlive the
// routine.
engine::Routine BackFall(std::vector<std::string>& log) {
    log.push_back("push");
    co_await engine::NextFrame{};
    log.push_back("next frame");
    co_await engine::WaitSeconds{1.0f};
    log.push_back("a second later");
}

TEST(Scheduler, RoutineRunsToItsFirstWaitAtOnceThenResumesOnFramesAndTime) {
    Frames f;
    engine::Scene scene;
    auto* owner = scene.CreateObject("view")->AddComponent<Owner>();
    f.Frame(0.1f);
    std::vector<std::string> log;
    auto id = Scheduler::Global().StartRoutine(*owner, BackFall(log));
    // The part before the first co_await has run by the time StartRoutine returns.
    EXPECT_EQ(log, std::vector<std::string>{"push"});
    Scheduler::Global().Advance();  // the same frame: no step yet
    EXPECT_EQ(log.size(), 1u);
    f.Frame(0.1f);
    EXPECT_EQ(log.size(), 2u);
    // The routine resumed at 0.2 s and waits until 1.2. Nine frames reach only 1.1; the tenth,
    // below, gets there.
    for (int i = 0; i < 9; ++i) f.Frame(0.1f);
    EXPECT_EQ(log.size(), 2u);
    f.Frame(0.1f);
    EXPECT_EQ(log.back(), "a second later");
    EXPECT_FALSE(Scheduler::Global().IsRunning(id));
}

TEST(Scheduler, RoutineStopsWhenItsObjectIsDeactivatedCallsGoWithItsDestruction) {
    Frames f;
    engine::Scene scene;
    auto* o = scene.CreateObject("view");
    auto* owner = o->AddComponent<SelfOff>();
    owner->lifeTime = 5;
    std::vector<std::string> log;
    auto id = Scheduler::Global().StartRoutine(*owner, BackFall(log));
    // Deactivation treats the two differently: the routine is stopped for good, the delayed call
    // stays pending.
    o->SetActive(false);
    EXPECT_FALSE(Scheduler::Global().IsRunning(id));
    EXPECT_TRUE(Scheduler::Global().IsInvoking(*owner, "Disable")) << "delayed calls outlive deactivation";
    // This frame would have resumed the routine from NextFrame; the log stays at one entry.
    f.Frame(0.1f);
    EXPECT_EQ(log.size(), 1u);
    scene.Destroy(o);
    // The destruction is completed here, and the pending call goes with it.
    scene.EndOfFrame();
    EXPECT_EQ(Scheduler::Global().pendingCount(), 0u);
    // A routine asked of an inactive object never runs.
    auto* idle = scene.CreateObject("idle");
    auto* sleeper = idle->AddComponent<SelfOff>();
    idle->SetActive(false);
    engine::LogCapture capture;
    // An id of 0 means that no routine was started.
    EXPECT_EQ(Scheduler::Global().StartRoutine(*sleeper, BackFall(log)), 0u);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "Routine| not started"));
    // The one entry is from the first routine: calling BackFall only makes the routine, and its
    // body waits for StartRoutine.
    EXPECT_EQ(log.size(), 1u);
}

}  // namespace
