#pragma once
// A small fight for the combat tests: a scene with physics (an engine host's), a world and a
// schedule holding only the systems under test, driven frame by frame with a fixed delta, and
// fighters made by hand (the hero, clones and enemies as their creators would make them: a scene
// object with a CharacterView, an animator, a capsule collider and a health bar, and an entity with
// Character and its kind).
//
//   CombatWorld w;
//   w.Add<CharacterDamageSystem>();
//   w.Start();
//   Fighter orc = w.Spawn(Kind::Enemy, 3);
//   orc.entity.Get<DamageCmd>().amount += 5;
//   w.Frame(0.02f);
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ecs/ecs.h"
#include "engine/anim/animator.h"
#include "engine/anim/controller_library.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/host/process_state.h"
#include "engine/physics/collider.h"
#include "engine/scene/content.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "game/data/components.h"
#include "game/data/scene_data.h"
#include "game/views/character_view.h"
#include "game/views/health_bar_view.h"
#include "support/hero_world.h"
#include "support/systems_under_test.h"

namespace client::testing {

enum class Kind { Hero, Clone, Enemy };

// Layers of the fighters' colliders, as the project names them.
inline constexpr int kHeroLayer = 8;
inline constexpr int kEnemyLayer = 9;

struct Fighter {
    ecs::Entity entity;
    engine::GameObject* object = nullptr;
    CharacterView* view = nullptr;
    engine::Animator* animator = nullptr;
    HealthBarView* bar = nullptr;

    Character& character() const { return entity.Get<Character>(); }
};

class CombatWorld : public SystemsUnderTest {
  public:
    CombatWorld() {
        engine::ResetProcessState();
        engine::Time::SetMaximumDeltaTime(1.0f);
        engine::Random::Seed(1);
        engine::ControllerLibrary::Global().SetFolder(std::filesystem::path(ECHO_SOURCE_DIR) / "content" /
                                                      "animators");
        const std::filesystem::path root = contentDir_.path();
        std::filesystem::create_directories(root / "templates");
        std::ofstream(root / "templates" / "test_bullet.json") << R"({"name": "test_bullet"})";
        std::ofstream(root / "templates" / "test_bolt.json") << R"({"name": "test_bolt"})";
        content = std::make_unique<engine::Content>(root, &GameRegistry());
        sceneData = scene.CreateObject("Level")->AddComponent<SceneData>();
        sceneData->bulletPrefab = Template("test_bullet");
    }
    ~CombatWorld() {
        systems.Destroy();
        engine::ResetProcessState();
    }

    const engine::Template* Template(const char* name) {
        engine::LoadErrors errors;
        const engine::Template* t = content->GetTemplate(name, errors);
        EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front().ToString());
        return t;
    }

    // A fighter standing at `at`, with `health` and the given death presentation.
    Fighter Spawn(Kind kind, int health, CharacterView::DieType dieType = CharacterView::DieType::None,
                  glm::vec3 at = {0, 0, 0}) {
        Fighter f;
        f.object = scene.CreateObject("Fighter" + std::to_string(++spawned_),
                                      kind == Kind::Enemy ? kEnemyLayer : kHeroLayer);
        f.object->transform()->SetPosition(at);
        engine::Animator animator;  // its controller is read when it wakes
        animator.controller = "clone";
        f.animator = f.object->AddComponent<engine::Animator>(animator);
        auto* capsule = f.object->AddComponent<engine::CapsuleCollider>();
        capsule->center = {0, 0.9f, 0};
        capsule->radius = 0.35f;
        capsule->height = 1.8f;
        f.view = f.object->AddComponent<CharacterView>();
        f.view->animator = f.animator;
        f.view->health = health;
        f.view->dieType = dieType;
        engine::GameObject* barObject = scene.CreateObject("HealthBar", 0, f.object->transform());
        auto* image = barObject->AddComponent<engine::Image>();
        image->fillAmount = 1;
        f.bar = barObject->AddComponent<HealthBarView>();
        f.bar->barImage = image;
        f.view->healthBarView = f.bar;

        f.entity = world.NewEntity();
        f.view->ecsEntity = f.entity;
        auto& ch = f.entity.Get<Character>();
        ch.animator = f.animator;
        ch.transform = f.object->transform();
        ch.view = f.view;
        ch.health = health;
        ch.maxHealth = health;
        if (kind == Kind::Hero) f.entity.Get<Player>();
        if (kind == Kind::Clone) f.entity.Get<Bot_PlayerClone>();
        if (kind == Kind::Enemy) f.entity.Get<Enemy>();
        return f;
    }

  private:
    int spawned_ = 0;
};

}  // namespace client::testing
