// Pointers from components into scene objects: the check finds one in a field, a list or a nested
// record; an object destroyed while one is kept stops the program naming both; and a character
// whose entity goes first can be destroyed in the middle of its animation events, trigger leaves,
// tweens and routines without anything touching it afterwards (run under the sanitizers).
#include "game/startup/world_pointer_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/controller_library.h"
#include "engine/core/debug_check.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/fx/tweens.h"
#include "engine/host/engine_host.h"
#include "engine/physics/collider.h"
#include "engine/render/render_assets.h"
#include "engine/scene/content.h"
#include "engine/scene/scene.h"
#include "game/data/components.h"
#include "game/views/bot_eye_area_view.h"
#include "game/views/character_view.h"
#include "support/game_registry.h"

namespace {

using namespace client;

using client::testing::GameRegistry;

TEST(WorldPointerCheck, FindsAPointerInAFieldAListOrANestedRecord) {
    engine::Scene scene("check", &GameRegistry());
    engine::GameObject* hero = scene.CreateObject("Hero");
    engine::GameObject* eye = scene.CreateObject("Eye", 0, hero->transform());
    auto* collider = eye->AddComponent<engine::SphereCollider>();
    engine::GameObject* other = scene.CreateObject("Other");
    ecs::World world;
    const WorldPointerCheck check(world);
    const std::vector<engine::GameObject*> doomed{hero, eye};
    const engine::DyingObjects dying(doomed, GameRegistry());

    ecs::Entity e = world.NewEntity();
    e.Get<Character>().transform = other->transform();
    EXPECT_EQ(check.FindPointerInto(dying), "") << "nothing points into the dying objects";

    struct Case {
        const char* kind;
        void (*keep)(ecs::Entity, engine::GameObject* hero, engine::Collider* eye);
        const char* found;
    };
    const Case cases[] = {
        {"a field",
         [](ecs::Entity k, engine::GameObject* h, engine::Collider*) {
             k.Get<Bullet>().view = h->transform();
         },
         "the Bullet of entity 1 points at the Transform of \"Hero\""},
        {"a list",
         [](ecs::Entity k, engine::GameObject*, engine::Collider* c) {
             k.Get<BotEyeLostTargetEvent>().colliders.push_back(c);
         },
         "the BotEyeLostTargetEvent of entity 1 points at the SphereCollider of \"Hero/Eye\""},
        {"a nested record",
         [](ecs::Entity k, engine::GameObject*, engine::Collider* c) {
             k.Get<EyeArea>().currentTarget.collider = c;
         },
         "the EyeArea of entity 1 points at the SphereCollider of \"Hero/Eye\""},
    };
    for (const Case& c : cases) {
        ecs::Entity keeper = world.NewEntity();
        c.keep(keeper, hero, collider);
        EXPECT_EQ(check.FindPointerInto(dying), c.found) << c.kind;
        keeper.Destroy();
        EXPECT_EQ(check.FindPointerInto(dying), "") << c.kind << ": gone with its entity";
    }
}

// The game's content in a host of its own: the engine's whole frame, no level logic.
class LifetimeLevel {
  public:
    LifetimeLevel()
        : content_(std::filesystem::path(ECHO_SOURCE_DIR) / "content", &GameRegistry()), check_(world_) {
        engine::Time::Reset();
        engine::LoadErrors errors;
        EXPECT_TRUE(content_.LoadProject(errors));
        std::string error;
        EXPECT_TRUE(engine::LoadRenderAssets(content_.root(), &error)) << error;
        engine::ControllerLibrary::Global().SetFolder(content_.root() / "animators");
        engine::EngineSettings settings;
        EXPECT_FALSE(engine::EngineHost::ReadSettings(content_.project(), settings));
        host_ = std::make_unique<engine::EngineHost>(
            [](const std::string&, engine::Scene&, engine::LoadErrors&) { return true; }, &GameRegistry(),
            settings);
        EXPECT_TRUE(host_->scenes().LoadNow("lifetime"));
    }
    ~LifetimeLevel() { engine::Time::Reset(); }

    engine::Scene& scene() { return *host_->scenes().scene(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) host_->RunFrame(0.02f);
    }

    // A clone of the hero from the game's template, with an entity whose Character points at it.
    CharacterView* Clone(const char* name, glm::vec3 at) {
        engine::LoadErrors errors;
        const engine::Template* tmpl = content_.GetTemplate("player_clone", errors);
        EXPECT_TRUE(tmpl) << (errors.empty() ? "" : errors.front().ToString());
        engine::GameObject* o = scene().Instantiate(*tmpl, at, glm::quat(1, 0, 0, 0));
        o->SetName(name);
        auto* view = o->GetComponent<CharacterView>();
        ecs::Entity e = world_.NewEntity();
        view->ecsEntity = e;
        Character& c = e.Get<Character>();
        c.transform = o->transform();
        c.animator = view->animator;
        c.navAgent = view->navAgent;
        c.view = view;
        return view;
    }

    ecs::World& world() { return world_; }

  private:
    engine::LogCapture quiet_;  // agents without a navigation mesh say so
    engine::Content content_;
    std::unique_ptr<engine::EngineHost> host_;
    ecs::World world_;  // after the host: it goes before the scene's objects
    WorldPointerCheck check_;
};

// A trigger volume of another character that reads the collider that leaves it.
class LeaveReader : public engine::Behaviour {
  public:
    std::vector<std::string> left;

  protected:
    void OnTriggerExit(engine::Collider& other) override { left.push_back(other.gameObject()->path()); }
};

TEST(ObjectLifetime, ACharacterDestroyedAfterItsEntityLeavesNothingPendingThatReachesIt) {
    LifetimeLevel level;
    engine::GameObject* eye = level.scene().CreateObject("EnemyEye", 11);  // sees the hero's side
    auto* volume = eye->AddComponent<engine::SphereCollider>();
    volume->isTrigger = true;
    volume->radius = 6;
    auto* reader = eye->AddComponent<LeaveReader>();
    CharacterView* doomed = level.Clone("Doomed", {1, 0, 0});
    CharacterView* witness = level.Clone("Witness", {-1, 0, 0});  // shows what was pending
    level.Frames(2);

    for (CharacterView* v : {doomed, witness}) {
        v->animator->SetBool("attack", true);  // its swing's hit event lies ahead
        engine::Tweens::Global().Move(*v->transform(), {v->transform()->position().x, 0, 3}, 0.6f);
        v->StartRoutine([v] { return v->isActiveAndEnabled(); });
        level.scene().Destroy(v->gameObject()->transform()->Find("Eye")->gameObject(), 0.3f);
    }
    level.Frames(5);
    ASSERT_FALSE(witness->ecsEntity.Has<AnimatorMeleeAttackEvent>()) << "the hit is still to come";

    doomed->ecsEntity.Destroy();  // the rule: the entity goes first
    level.scene().Destroy(doomed->gameObject());
    level.Frames(1);
    EXPECT_EQ(reader->left, std::vector<std::string>{"Doomed"}) << "its leave came while it still existed";
    EXPECT_EQ(level.scene().Find("Doomed"), nullptr);

    level.Frames(40);
    EXPECT_TRUE(witness->ecsEntity.Has<AnimatorMeleeAttackEvent>()) << "the witness's hit came";
    EXPECT_NEAR(witness->transform()->position().z, 3, 1e-4) << "and its tween ended";
    EXPECT_EQ(engine::Tweens::Global().count(), 0u);
    EXPECT_EQ(level.world().GetEntitiesCount(), 1);
}

TEST(ObjectLifetimeDeathTest, AnObjectDestroyedWhileAComponentPointsAtItStopsTheProgramNamingBoth) {
    if (!engine::kDebugChecks) GTEST_SKIP() << "the debug checks are off in Release builds";
#if GTEST_HAS_DEATH_TEST  // a WebAssembly build has no child process to die in
    LifetimeLevel level;
    CharacterView* clone = level.Clone("Clone", {0, 0, 0});
    level.Frames(1);
    EXPECT_DEATH(
        {
            level.scene().Destroy(clone->gameObject());
            level.Frames(1);
        },
        "the Character of entity [0-9]+ points at the [A-Za-z]+ of \"Clone\"");
#endif
}

}  // namespace
