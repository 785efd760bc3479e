// The small helpers that animator states and scene objects carry: matching the root to a goal once
// per arming, random state variants, the keyboard rig, the self-exploding prop and the self-disabling
// object.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/anim/anim_test_util.h"
#include "engine/anim/animator.h"
#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/fx/mesh_explosion.h"
#include "engine/fx/scheduler.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "game/views/animatot_match_target.h"
#include "game/views/disabler.h"
#include "game/views/match_target.h"
#include "game/views/set_random_parametr.h"
#include "game/views/simple_explode.h"
#include "support/hero_world.h"
#include "support/temp_folder.h"

namespace {

using namespace client;
using engine::AnimatorRuntime;

// The game's state behaviours are known once the game is registered.
const engine::StateBehaviourRegistry& GameStateBehaviours() {
    client::testing::GameRegistry();
    return engine::StateBehaviourRegistry::Global();
}

// Plays the part of the object that owns the animator: it hands in the current root with no
// rotation and adds the movement that comes back. The next call then starts from the moved root,
// which a match needs to close the remaining distance.
void Step(AnimatorRuntime& a, glm::vec3& root, float dt = 0.02f) {
    a.Advance(dt, root, {1, 0, 0, 0});
    root += a.deltaPosition();
}

// The transition lasts 0.1 s, so the three steps of 0.02 s below all fall inside it. The first
// goal is given after one step and replaced after the next. Had the first been used, the root
// would end at x = 1 and z = 0 instead of 4 and 2.
TEST(MatchTargetTest, ArmedTwiceDuringATransitionItMatchesOnceToTheSecondPose) {
    AnimatorRuntime a(anim_test::Controller(R"({
      "parameters": [{"name": "leap", "type": "trigger"}],
      "clips": {"leap": {"length": 1, "loop": false}},
      "layers": [{"states": [{"name": "idle"}, {"name": "leap", "clip": "leap", "behaviours": [{"type": "MatchTarget"}]}],
        "transitions": [{"from": "idle", "to": "leap", "when": [{"param": "leap"}], "duration": 0.1}]}]})",
                                            GameStateBehaviours()),
                      GameStateBehaviours());
    auto* match = a.GetBehaviour<MatchTarget>();
    ASSERT_NE(match, nullptr);
    glm::vec3 root{0};
    a.SetTrigger("leap");
    Step(a, root);
    ASSERT_TRUE(a.IsInTransition(0));
    match->SetGoalPosition({1, 0, 0}, glm::quat(1, 0, 0, 0));
    Step(a, root);
    match->SetGoalPosition({4, 0, 2}, glm::quat(1, 0, 0, 0));
    Step(a, root);
    EXPECT_TRUE(match->isActive) << "waits for the transition to end";
    while (a.IsInTransition(0)) Step(a, root);
    // One more step with the transition over, so that the behaviour gets an update in which it can
    // make its request.
    Step(a, root);
    EXPECT_FALSE(match->isActive) << "disarmed by the request";
    // 60 steps of 0.02 s make 1.2 s, longer than the 1 s clip, so the match has run to its end and
    // the root must also stay there.
    for (int i = 0; i < 60; ++i) Step(a, root);
    EXPECT_NEAR(root.x, 4.0f, 1e-4f);
    EXPECT_NEAR(root.z, 2.0f, 1e-4f);
}

TEST(SetRandomParametrTest, EveryEntryWritesAVariantBelowTheBound) {
    // A fixed seed makes the draws the same on each run, so the check that all variants appear
    // cannot fail now and then.
    engine::Random::Seed(7);
    AnimatorRuntime a(anim_test::Controller(R"({
      "parameters": [{"name": "go", "type": "trigger"}, {"name": "variant", "type": "int"}],
      "clips": {"hit": {"length": 0.1, "loop": false}},
      "layers": [{"states": [{"name": "idle"},
          {"name": "hit", "clip": "hit", "behaviours": [{"type": "SetRandomParametr", "nameParametr": "variant", "max": 3}]}],
        "transitions": [{"from": "idle", "to": "hit", "when": [{"param": "go"}]},
                        {"from": "hit", "to": "idle", "exitTime": 1}]}]})",
                                            GameStateBehaviours()),
                      GameStateBehaviours());
    std::set<int> seen;
    glm::vec3 root{0};
    for (int entry = 0; entry < 30; ++entry) {
        // -1 lies outside the valid range of 0 to 2, so an entry that wrote nothing is caught
        // instead of passing on the value left by the one before.
        a.SetInteger("variant", -1);
        a.SetTrigger("go");
        // 0.2 s leaves time for the 0.1 s clip to end and the state to return to idle, so the next
        // trigger is a new entry.
        for (int i = 0; i < 10; ++i) Step(a, root);
        const int v = a.GetInteger("variant");
        EXPECT_GE(v, 0) << "entry " << entry;
        EXPECT_LT(v, 3) << "entry " << entry;
        seen.insert(v);
    }
    // With even draws, a given variant would be missing from 30 entries with a chance of (2/3)^30,
    // about 5 in a million.
    EXPECT_EQ(seen.size(), 3u);
}

// A scene advanced as the frame loop does: time, input, updates, the scheduler's step.
struct Frames {
    // Declared before the scene and therefore destroyed after it, so physics components in the
    // scene never outlive the module.
    engine::PhysicsModule physics;
    engine::Scene scene;
    // Time, input, the scheduler and the controller library are shared by the whole process, so
    // each test starts by wiping what an earlier one may have left. The destructor does not
    // restore the controller folder; a test that needs another one sets it after constructing
    // Frames.
    Frames() {
        engine::Time::Reset();
        engine::Input::Reset();
        engine::Scheduler::Global().Clear();
        engine::ControllerLibrary::Global().SetFolder(std::filesystem::path(ECHO_SOURCE_DIR) / "content" /
                                                      "animators");
    }
    // The scene goes first, so that calls scheduled during its teardown are cleared as well.
    ~Frames() {
        scene.Teardown();
        engine::Scheduler::Global().Clear();
        engine::Input::Reset();
        engine::Time::Reset();
    }
    // The order matters. Time moves first so that updates see this frame's step, and starts come
    // before updates. Input moves on last, so a key pressed before the call still counts as newly
    // pressed when the updates read it.
    void Frame(float dt) {
        engine::Time::BeginFrame(dt);
        scene.RunStarts();
        scene.RunUpdate();
        engine::Scheduler::Global().Advance();
        engine::Input::BeginFrame();
    }
};

TEST(AnimatotMatchTargetTest, SpaceArmsTheMatchWithTheTargetsPoseAndPPushesTheBodyUpAndBack) {
    Frames f;
    // The behaviour types must be registered before the animator loads rig.json, which names
    // MatchTarget.
    GameStateBehaviours();
    testing_support::TempFolder controllers;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the library reads it.
    std::ofstream(std::filesystem::path(controllers.path()) / "rig.json") << R"({
      "parameters": [{"name": "t", "type": "trigger"}],
      "layers": [{"states": [{"name": "pose", "behaviours": [{"type": "MatchTarget"}]}]}]})";
    engine::ControllerLibrary::Global().SetFolder(controllers.path());
    engine::GameObject* object = f.scene.CreateObject("Rig");
    // Half a turn about the vertical makes the object's forward -Z, so a push backwards along its
    // own axis shows up as +Z. Without the turn it would be -Z.
    object->transform()->SetRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    engine::Animator animator;
    // The controller name is set on a local animator that is then handed to AddComponent, so the
    // component has it from the outset.
    animator.controller = "rig";
    engine::Animator* anim = object->AddComponent<engine::Animator>(animator);
    object->AddComponent<engine::SphereCollider>();
    auto* body = object->AddComponent<engine::Rigidbody>();
    // Without gravity the push is the only thing that changes the velocity.
    body->useGravity = false;
    engine::Transform* target = f.scene.CreateObject("Goal")->transform();
    target->SetPositionAndRotation({2, 0, 3}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    auto* rig = object->AddComponent<AnimatotMatchTarget>();
    rig->animator = anim;
    rig->target = target;
    rig->force = 50;
    // A frame with no key pressed lets the components start before the first input.
    f.Frame(0.02f);

    engine::Input::PressKey(engine::Key::Space);
    f.Frame(0.02f);
    engine::Input::ReleaseKey(engine::Key::Space);
    EXPECT_TRUE(anim->GetBool("t"));
    // No transition in rig.json consumes the trigger, so it stays set until cleared here.
    // Otherwise the check after P would pass on the trigger set by Space.
    anim->ResetTrigger("t");
    auto* match = anim->GetBehaviour<MatchTarget>();
    ASSERT_NE(match, nullptr);
    EXPECT_TRUE(match->isActive);
    EXPECT_EQ(match->goalPosition, target->position());
    EXPECT_EQ(match->_quaternion, target->rotation());

    engine::Input::PressKey(engine::Key::P);
    f.Frame(0.02f);
    EXPECT_TRUE(anim->GetBool("t"));
    // Frame does not step physics, so the force from P shows in the velocity only after this step.
    f.physics.FixedStep(0.02f);
    const glm::vec3 v = body->velocity();
    EXPECT_NEAR(v.x, 0, 1e-4f);
    EXPECT_GT(v.y, 0) << "up";
    EXPECT_GT(v.z, 0) << "back from the object's own forward, which faces -Z";
    // The push has the direction (0, 2, 1) times the force, not normalised. With a mass of 1, a
    // force of 50 over 0.02 s gives z = 1 and y = 2.
    EXPECT_NEAR(v.y, 2 * v.z, 1e-4f);
    EXPECT_NEAR(v.z, 50 * 0.02f / body->mass, 1e-3f) << "a continuous force over one step";
}

TEST(SimpleExplodeTest, ThePropBurstsOneSecondAfterTheSceneStarts) {
    Frames f;
    // The pieces are counted through MeshExplosion::Instance(), so the scene needs an explosion
    // object besides the prop.
    f.scene.CreateObject("Explosion")->AddComponent<engine::MeshExplosion>();
    engine::GameObject* prop = f.scene.CreateObject("Barrel");
    prop->AddComponent<engine::MeshRenderer>();
    prop->AddComponent<SimpleExplode>();
    for (int i = 0; i < 9; ++i) f.Frame(0.1f);  // 0.9 s
    EXPECT_TRUE(prop->activeSelf());
    // Two frames instead of one leave room for a countdown that begins inside the first frame, at
    // 0.1 s, and for rounding in the sum of 0.1f steps.
    f.Frame(0.1f);
    f.Frame(0.1f);
    EXPECT_FALSE(prop->activeSelf()) << "burst into pieces";
    EXPECT_GT(engine::MeshExplosion::Instance()->fragmentCount(), 0u);
}

TEST(DisablerTest, ActivateWhileOnRestartsTheFullTimeAndWhileOffSwitchesOn) {
    Frames f;
    engine::GameObject* flash = f.scene.CreateObject("Flash");
    auto* disabler = flash->AddComponent<Tandrel::Disabler>();  // on: its countdown of 1 s starts
    for (int i = 0; i < 8; ++i) f.Frame(0.1f);                  // 0.8 s
    // Called at 0.8 s, this moves the switch-off from 1.0 s to about 1.8 s. The check at 1.7 s
    // would fail if the first countdown still counted.
    disabler->Activate();
    for (int i = 0; i < 9; ++i) f.Frame(0.1f);  // 1.7 s
    EXPECT_TRUE(flash->activeSelf()) << "kept on past the first second";
    f.Frame(0.1f);
    f.Frame(0.1f);  // 1.9 s
    EXPECT_FALSE(flash->activeSelf());

    // The object is off now, so this both switches it on and starts a new full second: still on
    // after 0.9 s, off by 1.1 s.
    disabler->Activate();
    EXPECT_TRUE(flash->activeSelf());
    for (int i = 0; i < 9; ++i) f.Frame(0.1f);
    EXPECT_TRUE(flash->activeSelf());
    f.Frame(0.1f);
    f.Frame(0.1f);
    EXPECT_FALSE(flash->activeSelf());
}

TEST(DisablerTest, SwitchedOffByOtherMeansAndBackOnItStaysForAFullLifeTime) {
    Frames f;
    engine::GameObject* flash = f.scene.CreateObject("Flash");
    flash->AddComponent<Tandrel::Disabler>();
    for (int i = 0; i < 5; ++i) f.Frame(0.1f);
    flash->SetActive(false);  // 0.5 s: a popup closed by its own button, say
    f.Frame(0.1f);
    f.Frame(0.1f);
    flash->SetActive(true);                     // 0.7 s
    for (int i = 0; i < 9; ++i) f.Frame(0.1f);  // 1.6 s
    EXPECT_TRUE(flash->activeSelf()) << "the first activation's call does not cut this one short";
    f.Frame(0.1f);
    f.Frame(0.1f);  // 1.8 s
    EXPECT_FALSE(flash->activeSelf());
}

}  // namespace
