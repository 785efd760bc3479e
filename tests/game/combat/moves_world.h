#pragma once
// A small fight for the tests of the combat moves: a scene with physics, a world and a schedule holding only
// the systems under test, characters made on the spot (object, collider on a layer, CharacterView, animator,
// entity with Character), and effect templates from a content folder written for the test. Frames run the way
// the engine runs them: physics steps, the pass, tweens, end-of-frame destroys.
//
//   MovesWorld w;
//   w.Add<CharacterSuperBlowSystem>();
//   w.Start();
//   ecs::Entity orc = w.MakeCharacter("orc", {1, 0, 0});
//   w.Frame(0.02f);
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ecs/ecs.h"
#include "engine/anim/animator.h"
#include "engine/anim/controller_library.h"
#include "engine/core/time.h"
#include "engine/fx/fx_module.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/tweens.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_module.h"
#include "engine/scene/behaviour_registry.h"
#include "engine/scene/content.h"
#include "engine/scene/scene.h"
#include "game/data/components.h"
#include "game/data/scene_data.h"
#include "game/data/services.h"
#include "game/startup/game_registration.h"
#include "game/views/character_view.h"
#include "support/temp_folder.h"

namespace client::moves_testing {

inline constexpr int kEnemyLayer = 9;

// A projectile, and an impact effect that removes itself when its particles are gone.
inline constexpr const char* kFlyBulletTemplate = R"({"name": "fly_bullet"})";
inline constexpr const char* kImpactTemplate = R"({
  "name": "impact",
  "behaviours": [{"type": "ParticleSystem", "burst": 4, "lifetime": 0.2, "duration": 0.1,
                  "stopAction": "Destroy"}]
})";
// A splash that would play for ever: only the game's own bound removes it.
inline constexpr const char* kSplashTemplate = R"({
  "name": "splash", "rotation": [0, 0.7071068, 0, 0.7071068],
  "behaviours": [{"type": "ParticleSystem", "looping": true, "rate": 10}]
})";

inline engine::BehaviourRegistry& MovesRegistry() {
    static engine::BehaviourRegistry* registry = [] {
        auto* r = new engine::BehaviourRegistry();
        engine::FxModule::Register(*r);
        RegisterGame(*r);
        return r;
    }();
    return *registry;
}

class MovesWorld {
  public:
    MovesWorld() : systems(world) {
        engine::Time::Reset();
        engine::Time::SetMaximumDeltaTime(1.0f);
        engine::Tweens::Global().Clear();
        engine::ControllerLibrary::Global().SetFolder(std::filesystem::path(ECHO_SOURCE_DIR) / "content" /
                                                      "animators");
        const std::filesystem::path root = contentDir_.path();
        std::filesystem::create_directories(root / "templates");
        std::ofstream(root / "templates" / "fly_bullet.json") << kFlyBulletTemplate;
        std::ofstream(root / "templates" / "impact.json") << kImpactTemplate;
        std::ofstream(root / "templates" / "splash.json") << kSplashTemplate;
        content = std::make_unique<engine::Content>(root, &MovesRegistry());

        engine::GameObject* level = scene.CreateObject("Level");
        sceneData = level->AddComponent<SceneData>();
        sceneData->characterForceBackFall = kForceBackFall;  // as a level scene sets it
        canvas = level->AddComponent<CanvasView>();
    }
    ~MovesWorld() {
        systems.Destroy();
        engine::Tweens::Global().Clear();
        engine::Time::Reset();
    }

    const engine::Template* GetTemplate(const char* name) {
        engine::LoadErrors errors;
        const engine::Template* t = content->GetTemplate(name, errors);
        EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front().ToString());
        return t;
    }

    template <class S>
    S& Add() {
        auto owned = std::make_unique<S>();
        S& system = *owned;
        systems.Add(std::move(owned));
        return system;
    }
    template <class T>
    void OneFrame() {
        systems.OneFrame<T>();
    }
    void Start() {
        systems.Inject(&stats).Inject(sceneData).Inject(canvas);
        systems.Init();
    }

    // A character standing at `at` with an upright capsule on `layer`, the hero's animator controller
    // (it has every trigger the combat systems fire) and 5 health.
    ecs::Entity MakeCharacter(const std::string& name, glm::vec3 at, int layer = kEnemyLayer) {
        engine::GameObject* object = scene.CreateObject(name, layer);
        object->transform()->SetPosition(at);
        engine::CapsuleCollider capsule;
        capsule.radius = 0.4f;
        capsule.height = 1.8f;
        capsule.center = {0, 0.9f, 0};
        object->AddComponent<engine::CapsuleCollider>(capsule);
        engine::Animator animator;
        animator.controller = "hero";
        auto* view = object->AddComponent<CharacterView>();
        view->animator = object->AddComponent<engine::Animator>(animator);

        ecs::Entity e = world.NewEntity();
        view->ecsEntity = e;
        auto& ch = e.Get<Character>();
        ch.transform = object->transform();
        ch.view = view;
        ch.animator = view->animator;
        ch.health = ch.maxHealth = 5;
        return e;
    }
    static CharacterView& View(ecs::Entity e) { return *e.Get<Character>().view; }
    // A trigger stays set until an animator plays; read it and clear it.
    static bool TakeTrigger(ecs::Entity e, const char* name) {
        engine::Animator* a = View(e).animator;
        const bool set = a->GetBool(name);
        a->ResetTrigger(name);
        return set;
    }

    void Frame(float dt) {
        engine::Time::BeginFrame(dt);
        for (physicsOwed_ += engine::Time::deltaTime(); physicsOwed_ >= kFixedStep - 1e-6f;
             physicsOwed_ -= kFixedStep)
            physics.FixedStep(kFixedStep);
        systems.Run();
        engine::Tweens::Global().Advance(engine::Time::deltaTime());
        engine::ParticleSystem::SimulateAll(engine::Time::deltaTime());
        scene.EndOfFrame();
    }

    // Objects at the scene root with that name (instances of a template carry its name).
    int Objects(const std::string& name) const {
        int n = 0;
        for (const engine::GameObject* o : scene.roots()) n += o->name() == name && !o->destroyRequested();
        return n;
    }
    template <class T>
    int Count() {
        return world.GetFilter<ecs::Inc<T>>().GetEntitiesCount();
    }

    static constexpr float kFixedStep = 0.02f;

    // First, so that the templates outlive the scene made from them; physics before the scene.
    testing_support::TempFolder contentDir_;
    std::unique_ptr<engine::Content> content;
    engine::PhysicsModule physics;
    engine::Scene scene;
    ecs::World world;
    ecs::Systems systems;
    WorldStats stats;
    static constexpr float kForceBackFall = 8;
    SceneData* sceneData = nullptr;
    CanvasView* canvas = nullptr;

  private:
    float physicsOwed_ = 0;
};

}  // namespace client::moves_testing
