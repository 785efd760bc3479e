#pragma once
// A small fighting ground for the bot AI tests: characters made as their creators make them (an
// object with animator, view, body collider, eye, head and throw points; an entity with Character
// and EyeArea), a schedule holding only the systems under test, and frames with a fixed delta.
// Eyes are told of what they see directly, as the physics would between two passes.
//
//   AiWorld w;
//   w.Add<BotEyeSystem>();
//   w.Start();
//   AiWorld::Fighter a = w.MakeFighter("A", {0, 0, 0}), b = w.MakeFighter("B", {0, 0, 3});
//   w.See(a, b);
//   w.Frame(0.02f);
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "ecs/ecs.h"
#include "engine/anim/animator.h"
#include "engine/anim/controller_library.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "game/data/components.h"
#include "game/data/scene_data.h"
#include "game/views/bot_eye_area_view.h"
#include "game/views/bot_view.h"
#include "game/views/character_view.h"
#include "support/systems_under_test.h"

namespace client::testing {

class AiWorld : public SystemsUnderTest {
  public:
    struct Fighter {
        ecs::Entity entity;
        engine::GameObject* object;
        CharacterView* view;
        engine::Collider* body;
        engine::GameObject* eye;

        Character& character() const { return entity.Get<Character>(); }
        EyeArea& eyeArea() const { return entity.Get<EyeArea>(); }
        bool Bool(const char* name) const { return view->animator->GetBool(name); }
    };

    AiWorld() {
        engine::Time::Reset();
        engine::Time::SetMaximumDeltaTime(1.0f);
        engine::ControllerLibrary::Global().SetFolder(std::filesystem::path(ECHO_SOURCE_DIR) / "content" /
                                                      "animators");
        sceneData = scene.CreateObject("Level")->AddComponent<SceneData>();
    }
    ~AiWorld() {
        systems.Destroy();
        engine::Time::Reset();
    }

    // A character object at `position`, without an entity (as an enemy is before the world starts).
    Fighter MakeObject(const std::string& name, glm::vec3 position, engine::Transform* parent = nullptr) {
        Fighter f{};
        f.object = scene.CreateObject(name, 0, parent);
        f.object->transform()->SetPosition(position);
        engine::Animator animator;
        animator.controller = "melee_enemy";
        auto* anim = f.object->AddComponent<engine::Animator>(animator);
        f.view = f.object->AddComponent<CharacterView>();
        f.view->animator = anim;
        f.body = f.object->AddComponent<engine::SphereCollider>();
        f.eye = scene.CreateObject("Eye", 0, f.object->transform());
        f.view->eyeAreaView = f.eye->AddComponent<BotEyeAreaView>();
        f.view->pointHead = scene.CreateObject("Head", 0, f.object->transform())->transform();
        f.view->pointHead->SetLocalPosition({0, 1.7f, 0});
        f.view->pointThrowItem = scene.CreateObject("Throw", 0, f.object->transform())->transform();
        f.view->pointThrowItem->SetLocalPosition({0.3f, 1.2f, 0.5f});
        return f;
    }
    // A character with its entity, Character and EyeArea, as the creators make them.
    Fighter MakeFighter(const std::string& name, glm::vec3 position) {
        Fighter f = MakeObject(name, position);
        f.entity = world.NewEntity();
        f.view->ecsEntity = f.entity;
        f.view->eyeAreaView->ecsEntity = f.entity;
        auto& ch = f.entity.Get<Character>();
        ch.transform = f.object->transform();
        ch.view = f.view;
        ch.animator = f.view->animator;
        ch.health = ch.maxHealth = f.view->health;
        auto& eye = f.entity.Get<EyeArea>();
        eye.transform = f.object->transform();
        eye.currentTarget.transform = f.object->transform();
        return f;
    }
    // An enemy of the given kind, with its BotView and Enemy record.
    Fighter MakeEnemy(const std::string& name, glm::vec3 position, AttackType type) {
        Fighter f = MakeFighter(name, position);
        auto* bot = f.object->AddComponent<BotView>();
        bot->attackType = type;
        f.entity.Get<Enemy>().view = bot;
        return f;
    }

    // The physics' notifications between two passes: `what` entered or left the eye of `who`.
    static void See(const Fighter& who, const Fighter& what) { who.eye->SendTriggerEnter(*what.body); }
    static void Unsee(const Fighter& who, const Fighter& what) { who.eye->SendTriggerExit(*what.body); }

    template <class T>
    T& Only() {
        auto& f = world.GetFilter<ecs::Inc<T>>();
        EXPECT_EQ(f.GetEntitiesCount(), 1);
        return f.Get1(0);
    }
};

}  // namespace client::testing
