// Playback rules of one animator: transitions, triggers, events, root motion, blending, layers.
#include "engine/anim/animator_runtime.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/anim_test_util.h"
#include "engine/anim/state_behaviour_registry.h"
#include "engine/core/log.h"

namespace {
using engine::AnimatorRuntime;
using engine::AnimName;

// Keeps the event names in call order; Count tells how often one of them fired.
struct EventLog final : engine::AnimationEventListener {
    std::vector<std::string> calls;
    void OnAnimationEvent(AnimName f) override { calls.push_back(f.text()); }
    int Count(const std::string& name) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), name));
    }
};

// Advances in fixed steps with the root held at the origin, unrotated. The default step of 1/64 is
// exact in binary, so the sum does not drift, and the small slack keeps rounding from adding a
// step. A length between two steps is rounded up: 0.6 s takes 39 steps.
void Play(AnimatorRuntime& a, float seconds, float dt = 1.0f / 64) {
    for (float t = 0; t < seconds - 1e-6f; t += dt) a.Advance(dt, {0, 0, 0}, {1, 0, 0, 0});
}

// Event times are fractions of the clip, not seconds: "Down" at 1.0 belongs to the end of a hop
// that lasts 0.5 s. The state "done" has no way out, so a test can tell when it was reached.
const char* kTwoStates = R"({
  "parameters": [{"name": "jump", "type": "trigger"}, {"name": "run", "type": "bool"},
                 {"name": "go", "type": "bool"}],
  "clips": {
    "idle": {"length": 1, "loop": true, "events": [{"time": 0.5, "function": "Step"}]},
    "hop":  {"length": 0.5, "loop": false, "events": [{"time": 0.0, "function": "Up"}, {"time": 1.0, "function": "Down"}]},
    "run":  {"length": 1, "loop": true, "rootVelocity": [0, 0, 2]}
  },
  "layers": [{"defaultState": "idle", "states": [
      {"name": "idle", "clip": "idle"}, {"name": "hop", "clip": "hop"}, {"name": "run", "clip": "run"},
      {"name": "done", "clip": "hop"}],
    "transitions": [
      {"from": "idle", "to": "hop", "when": [{"param": "jump"}]},
      {"from": "hop", "to": "idle", "exitTime": 1},
      {"from": "idle", "to": "run", "when": [{"param": "run", "is": true}]},
      {"from": "run", "to": "idle", "when": [{"param": "run", "is": false}]},
      {"from": "run", "to": "done", "when": [{"param": "go", "is": true}], "exitTime": 0.75}
    ]}]
})";

TEST(AnimatorRuntime, TriggerIsConsumedByTheTransitionItStarts) {
    AnimatorRuntime a(anim_test::Controller(kTwoStates));
    a.SetTrigger("jump");
    // A single frame, which is enough to take a transition without a duration.
    Play(a, 1.0f / 64);
    EXPECT_TRUE(a.IsInState(0, "hop"));
    EXPECT_FALSE(a.GetBool("jump"));  // no longer set
    Play(a, 0.6f);                    // the hop ends by exit time
    EXPECT_TRUE(a.IsInState(0, "idle"));
    Play(a, 1.0f);
    EXPECT_TRUE(a.IsInState(0, "idle")) << "a consumed trigger must not start the hop again";
}

TEST(AnimatorRuntime, TriggerWaitsUntilAStateCanUseIt) {
    AnimatorRuntime a(anim_test::Controller(kTwoStates));
    a.SetBool("run", true);
    Play(a, 0.1f);
    a.SetTrigger("jump");  // "run" has no transition on it
    Play(a, 0.5f);
    EXPECT_TRUE(a.IsInState(0, "run"));
    a.SetBool("run", false);
    // Two frames: the first leads from run back to idle, the second lets idle use the trigger that
    // has been waiting.
    Play(a, 2.0f / 64);
    EXPECT_TRUE(a.IsInState(0, "hop"));
}

TEST(AnimatorRuntime, EventFiresOncePerLoopAlsoAcrossALongFrame) {
    struct Case {
        const char* name;
        std::vector<float> frames;
        int steps;
    };
    // "Step" lies at the middle of a 1 s loop. A frame of 2.6 s passes 0.5, 1.5 and 2.5, so it
    // fires three times. Three frames of 0.5 s end at 0.5, 1.0 and 1.5, which gives two: an event
    // exactly on a frame's end counts once and is not repeated by the next frame.
    const Case cases[] = {
        {"short frames over 3 s", std::vector<float>(192, 1.0f / 64), 3},
        {"one frame over 2.6 loops", {2.6f}, 3},
        {"frame ending exactly on the event", {0.5f, 0.5f, 0.5f}, 2},
        {"frame before the event", {0.49f}, 0},
    };
    for (const Case& c : cases) {
        AnimatorRuntime a(anim_test::Controller(kTwoStates));
        EventLog log;
        a.SetEventListener(&log);
        for (float dt : c.frames) a.Advance(dt, {}, {1, 0, 0, 0});
        EXPECT_EQ(log.Count("Step"), c.steps) << c.name;
    }
}

TEST(AnimatorRuntime, NonLoopingClipFiresItsStartAndEndEventsOnce) {
    AnimatorRuntime a(anim_test::Controller(kTwoStates));
    EventLog log;
    a.SetEventListener(&log);
    a.SetTrigger("jump");
    a.Advance(0.01f, {}, {1, 0, 0, 0});  // enters hop
    a.Advance(0.01f, {}, {1, 0, 0, 0});  // first frame of hop: the event at 0
    // Four times the length of the clip, so an end event that repeated like one in a loop would be
    // counted more than once.
    a.Advance(2.0f, {}, {1, 0, 0, 0});   // far past the end
    EXPECT_EQ(log.Count("Up"), 1);
    EXPECT_EQ(log.Count("Down"), 1);
}

TEST(AnimatorRuntime, RootMotionFollowsTheRootsFacing) {
    AnimatorRuntime a(anim_test::Controller(kTwoStates));
    a.SetBool("run", true);
    a.Advance(0.1f, {}, {1, 0, 0, 0});                                            // enters run
    glm::quat facingX = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));  // +Z turned to +X
    // The clip moves the root by 2 per second along its own +Z. Half a second gives 1, which the
    // facing turns onto the world's X axis.
    a.Advance(0.5f, {}, facingX);
    EXPECT_NEAR(a.deltaPosition().x, 1.0f, 1e-4f);
    EXPECT_NEAR(a.deltaPosition().z, 0.0f, 1e-4f);
    a.SetEnabled(false);
    a.Advance(0.5f, {}, facingX);
    // A disabled animator must report no movement instead of repeating the last delta.
    EXPECT_EQ(a.deltaPosition(), glm::vec3(0));
}

// At 1 per second the first frame moves 0.75. The second has only 0.25 s of clip left and moves
// 0.25, and the third starts past the end and moves nothing.
TEST(AnimatorRuntime, NonLoopingClipStopsMovingTheRootAtItsEnd) {
    AnimatorRuntime a(anim_test::Controller(R"({
      "clips": {"slide": {"length": 1, "loop": false, "rootVelocity": [0, 0, -1]}},
      "layers": [{"states": [{"name": "slide", "clip": "slide"}]}]})"));
    a.Advance(0.75f, {}, {1, 0, 0, 0});
    EXPECT_NEAR(a.deltaPosition().z, -0.75f, 1e-5f);
    a.Advance(0.75f, {}, {1, 0, 0, 0});
    EXPECT_NEAR(a.deltaPosition().z, -0.25f, 1e-5f);
    a.Advance(0.75f, {}, {1, 0, 0, 0});
    EXPECT_EQ(a.deltaPosition(), glm::vec3(0));
}

TEST(AnimatorRuntime, ExitTimeBelowOneLeavesALoopAtThatPointOfACycle) {
    struct Case {
        float setGoAt;
        float expectedLeaveAt;
    };
    // The exit time is 0.75 of a 1 s loop. With "go" set at 0.3 the state is left in the first
    // cycle, at 0.75. Set at 0.8, that point has already passed, so the exit waits for the next
    // cycle, at 1.75.
    for (Case c : {Case{0.3f, 0.75f}, Case{0.8f, 1.75f}}) {
        AnimatorRuntime a(anim_test::Controller(kTwoStates));
        a.SetBool("run", true);
        a.Advance(0.01f, {}, {1, 0, 0, 0});  // in run from here, its clock at 0
        float t = 0, left = -1;
        const float dt = 1.0f / 100;
        while (t < 3 && left < 0) {
            // The slack absorbs the rounding error of adding 0.01 over and over, which could
            // otherwise set "go" a frame late.
            if (t + 1e-4f >= c.setGoAt) a.SetBool("go", true);
            a.Advance(dt, {}, {1, 0, 0, 0});
            t += dt;
            // Time is counted after the step, so left is the end of the frame that made the
            // change. The tolerance below allows for one such frame.
            if (a.IsInState(0, "done")) left = t;
        }
        EXPECT_NEAR(left, c.expectedLeaveAt, 0.011f) << "go set at " << c.setGoAt;
    }
}

TEST(AnimatorRuntime, BlendLastsTheTransitionDurationAndMixesThePose) {
    AnimatorRuntime a(anim_test::Controller(R"({
      "parameters": [{"name": "up", "type": "bool"}],
      "clips": {"down": {"tracks": {"arm": {"rotation": [[0, 0, 0, 0]]}}},
                "up":   {"tracks": {"arm": {"rotation": [[0, 90, 0, 0]], "position": [[0, 0, 1, 0]]}}}},
      "layers": [{"states": [{"name": "down", "clip": "down"}, {"name": "up", "clip": "up"}],
        "transitions": [{"from": "down", "to": "up", "when": [{"param": "up", "is": true}], "duration": 0.2}]}]})"));
    a.SetBool("up", true);
    // Only starts the blend. Its 0.2 s are counted from the next frame, which is why 0.1 s more is
    // exactly the middle.
    a.Advance(0.01f, {}, {1, 0, 0, 0});
    EXPECT_TRUE(a.IsInTransition(0));
    a.Advance(0.1f, {}, {1, 0, 0, 0});  // half way
    EXPECT_TRUE(a.IsInTransition(0));
    // "down" has no position track, so the offset is mixed from zero: half of 1 is 0.5, and half
    // of the 90 degree turn is 45.
    EXPECT_NEAR(a.partPose(0).offset.y, 0.5f, 1e-4f);
    EXPECT_NEAR(glm::degrees(glm::angle(a.partPose(0).rotation)), 45.0f, 0.1f);
    a.Advance(0.1f, {}, {1, 0, 0, 0});
    EXPECT_FALSE(a.IsInTransition(0));
    EXPECT_TRUE(a.IsInState(0, "up"));
    EXPECT_NEAR(a.partPose(0).offset.y, 1.0f, 1e-4f);
}

TEST(AnimatorRuntime, AnyStateTransitionInterruptsButNotItsOwnTarget) {
    AnimatorRuntime a(anim_test::Controller(R"({
      "parameters": [{"name": "die", "type": "trigger"}, {"name": "run", "type": "bool"}],
      "layers": [{"states": [{"name": "idle"}, {"name": "run"}, {"name": "dead"}],
        "transitions": [{"from": "idle", "to": "run", "when": [{"param": "run", "is": true}], "duration": 1},
                        {"from": "any", "to": "dead", "when": [{"param": "die"}], "duration": 0.1}]}]})"));
    a.SetBool("run", true);
    a.Advance(0.1f, {}, {1, 0, 0, 0});
    // States are numbered in the order of the JSON: idle 0, run 1, dead 2. The blend to run lasts
    // 1 s and is still going on when "die" is set.
    ASSERT_EQ(a.nextState(0), 1);
    a.SetTrigger("die");
    a.Advance(0.1f, {}, {1, 0, 0, 0});
    EXPECT_EQ(a.nextState(0), 2);
    a.SetTrigger("die");  // already heading there: the trigger waits
    // Longer than the 0.1 s blend. Had the second trigger restarted the transition to its own
    // target, the animator could still be blending here.
    a.Advance(0.2f, {}, {1, 0, 0, 0});
    EXPECT_TRUE(a.IsInState(0, "dead"));
    EXPECT_FALSE(a.IsInTransition(0));
    // Still set, because no transition has used it up.
    EXPECT_TRUE(a.GetBool("die"));
}

TEST(AnimatorRuntime, UpperLayerOverridesOnlyThePartsItsClipMoves) {
    AnimatorRuntime a(anim_test::Controller(R"({
      "parameters": [{"name": "clap", "type": "trigger"}],
      "clips": {"run":  {"tracks": {"leg": {"rotation": [[0, 30, 0, 0]]}, "arm": {"rotation": [[0, -30, 0, 0]]}}},
                "clap": {"loop": false, "length": 0.5, "tracks": {"arm": {"rotation": [[0, 0, 0, 80]]}}}},
      "layers": [{"states": [{"name": "run", "clip": "run"}]},
                 {"name": "upper", "states": [{"name": "empty"}, {"name": "clap", "clip": "clap"}],
                  "transitions": [{"from": "empty", "to": "clap", "when": [{"param": "clap"}]},
                                  {"from": "clap", "to": "empty", "exitTime": 1}]}]})"));
    // Parts are looked up by name, so the checks do not rely on the order in which the loader
    // numbers them.
    int leg = a.controller().FindPart("leg"), arm = a.controller().FindPart("arm");
    a.SetTrigger("clap");
    a.Advance(0.1f, {}, {1, 0, 0, 0});
    // The frame before it took the transition; this one plays the clap, whose clip turns the arm
    // only.
    a.Advance(0.1f, {}, {1, 0, 0, 0});
    EXPECT_NEAR(glm::degrees(glm::angle(a.partPose(leg).rotation)), 30.0f, 0.1f);
    EXPECT_NEAR(glm::degrees(glm::roll(a.partPose(arm).rotation)), 80.0f, 0.1f);
    // The clap has played 0.1 s of its 0.5 s, so this frame runs past its end and the exit time
    // leads back to "empty". That state has no clip, so the arm shows the lower layer's -30
    // degrees again.
    a.Advance(0.5f, {}, {1, 0, 0, 0});  // clap over
    EXPECT_TRUE(a.IsInState(1, "empty"));
    EXPECT_NEAR(glm::degrees(glm::pitch(a.partPose(arm).rotation)), -30.0f, 0.1f);
}

TEST(AnimatorRuntime, MissingOrMistypedParameterDoesNothingAndIsLoggedOncePerName) {
    engine::LogCapture log;
    AnimatorRuntime a(anim_test::Controller(kTwoStates));
    // Each wrong call is made three times, while the log may hold only one warning per name.
    for (int i = 0; i < 3; ++i) {
        a.SetBool("clap_missing", true);
        a.SetTrigger("run");  // a bool, not a trigger
        a.SetInteger(AnimName::Intern("never_declared"), 4);
    }
    Play(a, 0.1f);
    EXPECT_TRUE(a.IsInState(0, "idle"));
    // "run" was addressed as a trigger, so its value must be untouched; a true here would also
    // have led the animator out of idle.
    EXPECT_FALSE(a.GetBool("run"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "\"clap_missing\" is missing in controller \"test\""), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "\"run\" is a bool"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "\"never_declared\" is missing"), 1);
}

// Arms like a match-target state behaviour: issues one request once the layer stops blending.
struct Matcher : engine::StateBehaviour {
    bool armed = false;
    glm::vec3 goal{0};
    int requests = 0;
    void OnStateUpdate(AnimatorRuntime& a, const engine::AnimStateInfo&) override {
        // While the layer blends the request stays armed, so it is put off and not lost.
        if (!armed || a.IsInTransition(0)) return;
        // Cleared before the request is made, so each arming leads to one attempt, whether or not
        // it is accepted.
        armed = false;
        engine::MatchTargetRequest r;
        r.position = goal;
        // The window is given in fractions of the clip. For the 1 s leap below, the root is to be
        // moved from 0.2 s on and to be at the goal by 0.6 s.
        r.startNormalizedTime = 0.2f;
        r.targetNormalizedTime = 0.6f;
        // Counts only the requests that the animator accepts.
        requests += a.MatchTarget(r) ? 1 : 0;
    }
};

TEST(AnimatorRuntime, MatchTargetArmedDuringATransitionIssuesOneRequestAfterIt) {
    engine::StateBehaviourRegistry registry;
    registry.Register<Matcher>("Matcher");
    // The same local registry goes to the loader and to the runtime, because "Matcher" is
    // registered there and not in the global one.
    AnimatorRuntime a(anim_test::Controller(R"({
      "parameters": [{"name": "leap", "type": "trigger"}],
      "clips": {"leap": {"length": 1, "loop": false}},
      "layers": [{"states": [{"name": "idle"}, {"name": "leap", "clip": "leap", "behaviours": [{"type": "Matcher"}]}],
        "transitions": [{"from": "idle", "to": "leap", "when": [{"param": "leap"}], "duration": 0.1}]}]})",
                                            registry),
                      registry);
    auto* m = a.GetBehaviour<Matcher>();
    ASSERT_NE(m, nullptr);
    a.SetTrigger("leap");
    glm::vec3 root{0};
    // Adds each delta to the root and passes the new position to the next frame. Matching a target
    // needs this loop to be closed: with a root fixed at the origin the animator would not see its
    // own progress.
    auto step = [&](float dt) {
        a.Advance(dt, root, {1, 0, 0, 0});
        root += a.deltaPosition();
    };
    step(0.02f);
    ASSERT_TRUE(a.IsInTransition(0));
    m->armed = true, m->goal = {1, 0, 0};  // armed twice during the blend: the second pose counts
    step(0.02f);
    m->armed = true, m->goal = {4, 0, 2};
    step(0.02f);
    // Armed twice, but still blending, so no request has gone out. The second goal has simply
    // overwritten the first.
    EXPECT_EQ(m->requests, 0);
    while (a.IsInTransition(0)) step(0.02f);
    EXPECT_EQ(m->requests, 1);
    // 60 steps of 0.02 s make 1.2 s, more than the whole clip, so the matching window is over and
    // a repeated request would have been counted.
    for (int i = 0; i < 60; ++i) step(0.02f);
    EXPECT_EQ(m->requests, 1);
    // The root ends at the second goal, {4, 0, 2}, and not at {1, 0, 0}.
    EXPECT_NEAR(root.x, 4.0f, 1e-4f);
    EXPECT_NEAR(root.z, 2.0f, 1e-4f);
    EXPECT_FALSE(a.isMatchingTarget());
}

TEST(AnimatorRuntime, StateBehavioursSeeEnterUpdatesAndExitInOrder) {
    // Writes the callbacks through out, which has to be set before the first of them arrives.
    struct Recorder : engine::StateBehaviour {
        std::vector<std::string>* out = nullptr;
        void OnStateEnter(AnimatorRuntime&, const engine::AnimStateInfo&) override {
            out->push_back("enter");
        }
        void OnStateUpdate(AnimatorRuntime&, const engine::AnimStateInfo&) override {
            // Folds a run of updates into one word, so the expected list does not depend on the
            // number of frames.
            if (out->empty() || out->back() != "update") out->push_back("update");
        }
        void OnStateExit(AnimatorRuntime&, const engine::AnimStateInfo&) override { out->push_back("exit"); }
    };
    engine::StateBehaviourRegistry registry;
    registry.Register<Recorder>("Recorder");
    AnimatorRuntime a(anim_test::Controller(R"({
      "parameters": [{"name": "go", "type": "trigger"}],
      "layers": [{"states": [{"name": "a", "behaviours": [{"type": "Recorder"}]}, {"name": "b"}],
        "transitions": [{"from": "a", "to": "b", "when": [{"param": "go"}], "duration": 0.1}]}]})",
                                            registry),
                      registry);
    std::vector<std::string> calls;
    // Set ahead of the first Advance. "enter" is part of the expected list, so it must not be
    // reported any earlier than this.
    a.GetBehaviour<Recorder>()->out = &calls;
    Play(a, 0.1f);
    a.SetTrigger("go");
    // Longer than the 0.1 s blend, so state "a" has been left for good; an update arriving after
    // the exit would add a fourth word.
    Play(a, 0.3f);
    EXPECT_EQ(calls, (std::vector<std::string>{"enter", "update", "exit"}));
}

}  // namespace
