// The engine host: one frame in the documented order, behaviours that find the host's modules, a
// scene torn down while the modules still exist, and modules that must go in reverse order.
#include "engine/host/engine_host.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/debug_check.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/behaviour_registry.h"
#include "engine/scene/scene.h"

namespace {
using engine::EngineHost;
using engine::Phase;

// Builds nothing and reports success, for tests that need a scene manager but no scene.
engine::SceneManager::Builder EmptyScenes() {
    return [](const std::string&, engine::Scene&, engine::LoadErrors&) { return true; };
}

TEST(EngineHost, HooksEveryModuleIntoTheFrameInItsOrder) {
    engine::BehaviourRegistry registry;
    EngineHost host(EmptyScenes(), &registry);
    using Names = std::vector<std::string>;
    const std::pair<Phase, Names> frame[] = {
        {Phase::Input, {"ui", "scene.first_starts"}},
        {Phase::FixedStep, {"physics"}},
        {Phase::Update, {"scene.update"}},
        {Phase::Tweens, {"tweens and routines"}},
        {Phase::Animators, {"animators"}},
        {Phase::Navigation, {"navigation"}},
        {Phase::LateUpdate, {"scene.late_update", "camera brain", "health bars"}},
        {Phase::Render, {"particles"}},  // and the renderer's draw, once graphics are started
        {Phase::EndOfFrame, {"physics.leaves", "scene.end_of_frame"}},
    };
    for (const auto& [phase, names] : frame)
        EXPECT_EQ(host.loop().HookNames(phase), names) << PhaseName(phase);
}

// The pointers start as null, so a probe whose callback never ran fails the checks for non-null.
// They are only compared, never followed, as the host may be gone by then.
struct Seen {
    engine::SceneManager* scenes = nullptr;
    engine::PhysicsModule* physics = nullptr;
    engine::NavModule* navigation = nullptr;
};

// Notes which modules it finds when it wakes and when its scene is torn down.
class ModuleProbe : public engine::Behaviour {
  public:
    // Static, because the probe dies with its scene and the test reads the results afterwards.
    static inline Seen awake, destroyed;

  protected:
    // Asks through the same static lookups a behaviour would use, so it records what can be found
    // at that very moment.
    static Seen Look() {
        return {engine::SceneManager::Current(), engine::PhysicsModule::Current(),
                engine::NavModule::Current()};
    }
    void Awake() override { awake = Look(); }
    void OnDestroy() override { destroyed = Look(); }
};

TEST(EngineHost, BehavioursFindItsModulesUntilItsSceneIsTornDown) {
    engine::BehaviourRegistry registry;
    EngineHost::Register(registry);
    // Kept outside the block to compare with after the host, and its scenes() with it, has gone.
    engine::SceneManager* scenes = nullptr;
    {
        // The inner block ends the host's life before the last checks, so the teardown can be
        // looked at from outside.
        EngineHost host(
            [](const std::string&, engine::Scene& scene, engine::LoadErrors&) {
                engine::GameObject* o = scene.CreateObject("probe");
                o->AddComponent<ModuleProbe>();
                o->AddComponent<engine::SphereCollider>()->radius = 1;
                return true;
            },
            &registry);
        scenes = &host.scenes();
        // Runs the builder above, which makes the probe and a sphere of radius 1 at the origin.
        ASSERT_TRUE(host.scenes().LoadNow("probe"));
        host.RunFrame(0.02f);
        EXPECT_EQ(ModuleProbe::awake.scenes, &host.scenes());
        EXPECT_EQ(ModuleProbe::awake.physics, &host.physics());
        EXPECT_EQ(ModuleProbe::awake.navigation, &host.navigation());
        // Room for two, though one is expected, so that a second hit would show in the returned
        // count.
        engine::Collider* found[2] = {};
        EXPECT_EQ(engine::Physics::OverlapSphere({0, 0, 0}, 0.5f, found), 1) << "the host's physics has it";
    }
    // Set by OnDestroy while the host was going down.
    EXPECT_EQ(ModuleProbe::destroyed.scenes, scenes);
    // Had the modules gone first, Current would have returned null here, as it does two checks
    // further on.
    EXPECT_NE(ModuleProbe::destroyed.physics, nullptr) << "the scene goes while the modules exist";
    EXPECT_NE(ModuleProbe::destroyed.navigation, nullptr);
    EXPECT_EQ(engine::PhysicsModule::Current(), nullptr);
    EXPECT_EQ(engine::SceneManager::Current(), nullptr);
}

// An eye in miniature: what it sees goes to whoever its Start set up.
class StartedVolume : public engine::Behaviour {
  public:
    bool started = false;
    std::vector<bool> entersAfterStart;  // one per enter: had Start run by then

  protected:
    void Start() override { started = true; }
    void OnTriggerEnter(engine::Collider&) override { entersAfterStart.push_back(started); }
};

// A scene's own Start callbacks come before the first physics step, so a trigger volume that holds
// a collider when the scene loads tells a behaviour that is set up, in the first frame.
TEST(EngineHost, AFreshSceneStartsBeforeItsFirstPhysicsStep) {
    engine::BehaviourRegistry registry;
    EngineHost::Register(registry);
    StartedVolume* volume = nullptr;
    EngineHost host(
        [&](const std::string&, engine::Scene& scene, engine::LoadErrors&) {
            engine::GameObject* eye = scene.CreateObject("eye");
            auto* sphere = eye->AddComponent<engine::SphereCollider>();
            sphere->radius = 3;
            sphere->isTrigger = true;
            volume = eye->AddComponent<StartedVolume>();
            scene.CreateObject("inside")->AddComponent<engine::SphereCollider>()->radius = 0.5f;
            return true;
        },
        &registry);
    ASSERT_TRUE(host.scenes().LoadNow("s"));
    host.RunFrame(engine::Time::fixedDeltaTime());
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->entersAfterStart, std::vector<bool>{true});
}

TEST(EngineHostDeathTest, ModulesThatGoBeforeALaterOneStopTheProgram) {
    if (!engine::kDebugChecks) GTEST_SKIP() << "the debug checks are off in Release builds";
#if GTEST_HAS_DEATH_TEST  // a WebAssembly build has no child process to die in
    EXPECT_DEATH(
        {
            auto older = std::make_unique<engine::PhysicsModule>();
            auto newer = std::make_unique<engine::PhysicsModule>();
            older.reset();
        },
        "PhysicsModule\\| destroyed while a later one is alive");
    EXPECT_DEATH(
        {
            auto older = std::make_unique<engine::NavModule>();
            auto newer = std::make_unique<engine::NavModule>();
            older.reset();
        },
        "NavModule\\| destroyed while a later one is alive");
    EXPECT_DEATH(
        {
            auto older = std::make_unique<engine::SceneManager>(EmptyScenes());
            auto newer = std::make_unique<engine::SceneManager>(EmptyScenes());
            older.reset();
        },
        "SceneManager\\| destroyed while a later one is alive");
#endif
}

}  // namespace
