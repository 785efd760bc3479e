#pragma once
// The combat fixture with what the tests of the combat moves add: effect templates, the canvas and
// the level's stats, characters with the hero's animator controller (it has every trigger the moves
// fire), and frames run the way the engine runs them: physics steps, the pass, tweens and routines,
// particles and fragments, end-of-frame destroys.
//
//   MovesWorld w;
//   w.Add<CharacterSuperBlowSystem>();
//   w.Start();
//   ecs::Entity orc = w.MakeCharacter("orc", {1, 0, 0});
//   w.Frame(0.02f);
#include <filesystem>
#include <fstream>
#include <string>

#include "ecs/ecs.h"
#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/fx/fx_module.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_module.h"
#include "engine/scene/scene.h"
#include "game/data/components.h"
#include "game/data/scene_data.h"
#include "game/data/services.h"
#include "game/views/character_view.h"
#include "support/combat_world.h"

namespace client::moves_testing {

using testing::kEnemyLayer;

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

class MovesWorld : public testing::CombatWorld {
  public:
    MovesWorld() {
        // Templates are read when first asked for, so they may follow the content.
        const std::filesystem::path templates = std::filesystem::path(contentDir_.path()) / "templates";
        std::ofstream(templates / "fly_bullet.json") << kFlyBulletTemplate;
        std::ofstream(templates / "impact.json") << kImpactTemplate;
        std::ofstream(templates / "splash.json") << kSplashTemplate;
        sceneData->characterForceBackFall = kForceBackFall;  // as a level scene sets it
        canvas = sceneData->gameObject()->AddComponent<CanvasView>();
    }
    // The schedule goes while the stats and the canvas it was given still exist.
    ~MovesWorld() { systems.Destroy(); }
    MovesWorld(const MovesWorld&) = delete;
    MovesWorld& operator=(const MovesWorld&) = delete;

    void Start() {
        systems.Inject(&stats).Inject(sceneData).Inject(canvas);
        systems.Init();
    }

    // A character standing at `at` with an upright capsule on `layer`, the hero's animator controller
    // and 5 health; no kind and no health bar.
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
        engine::FxModule::AdvanceTimers(engine::Time::deltaTime());
        engine::FxModule::Simulate(engine::Time::deltaTime());
        scene.EndOfFrame();
    }

    // Objects at the scene root with that name (instances of a template carry its name).
    int Objects(const std::string& name) const {
        int n = 0;
        // In play: pooled instances that were given back wait inactive for the next spawn.
        for (const engine::GameObject* o : scene.roots())
            n += o->name() == name && o->activeSelf() && !o->destroyRequested();
        return n;
    }

    static constexpr float kFixedStep = 0.02f;
    static constexpr float kForceBackFall = 8;

    engine::PhysicsModule& physics = host.physics();
    WorldStats stats;
    CanvasView* canvas = nullptr;

  private:
    float physicsOwed_ = 0;
};

}  // namespace client::moves_testing
