// The character views: ordering walks and stops, facing, the spawn ring, root motion of the hero,
// and animation events reaching the world.
#include "game/data/scene_data.h"
#include "game/views/bot_eye_area_view.h"
#include "game/views/bot_view.h"
#include "game/views/character_animator_events.h"
#include "game/views/character_root_motion.h"
#include "game/views/character_view.h"
#include "game/views/health_bar_view.h"
#include "game/views/hud_views.h"
#include "game/views/player_clone_view.h"
#include "game/views/player_view.h"

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/controller_library.h"
#include "engine/anim/named_operations.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/scene/behaviour_registry.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "game/data/components.h"
#include "game/startup/game_registration.h"

namespace {

using namespace client;

// A hero with its animator, agent and view wired by hand. The pointers lead to objects of the
// scene, so they are valid only as long as this struct is.
struct Hero {
    engine::Scene scene{"test"};
    engine::GameObject* object;
    CharacterView* view;
    engine::Animator* animator;
    engine::NavMeshAgent* agent;

    Hero() {
        engine::ControllerLibrary::Global().SetFolder(std::string(ECHO_SOURCE_DIR) + "/content/animators");
        scene.BeginBatch();  // the animator binds its controller when it wakes
        object = scene.CreateObject("hero");
        animator = object->AddComponent<engine::Animator>();
        animator->controller = "hero";
        agent = object->AddComponent<engine::NavMeshAgent>();
        view = object->AddComponent<CharacterView>();
        // The references are filled before EndBatch, so they are in place when the components
        // wake.
        view->animator = animator;
        view->navAgent = agent;
        scene.EndBatch();
    }
};

// A false result does not mean that nothing happened: isMove and the run flag are already set. A
// caller that gives up after a failed order must still call MoveStop to clear them, and MoveStop
// must work on a disabled agent.
TEST(CharacterView, MoveToWithADisabledAgentFailsButLeavesTheRunStarted) {
    Hero c;
    c.agent->SetEnabled(false);
    EXPECT_FALSE(c.view->MoveTo({3, 0, 0}));
    EXPECT_TRUE(c.view->isMove);
    EXPECT_TRUE(c.animator->GetBool("run"));
    c.view->MoveStop();
    EXPECT_FALSE(c.view->isMove);
    EXPECT_FALSE(c.animator->GetBool("run"));
    EXPECT_TRUE(c.agent->isStopped());
}

TEST(CharacterView, RepeatedOrdersTouchTheAnimatorAndAgentOnce) {
    Hero c;
    c.view->MoveTo({1, 0, 0});
    // Clearing the flag behind the view's back leaves isMove true, so a repeated order that
    // touched the animator would be seen turning it on again.
    c.animator->SetBool("run", false);  // a second MoveTo does not set it again
    c.view->MoveTo({2, 0, 0});
    EXPECT_FALSE(c.animator->GetBool("run"));
    EXPECT_FALSE(c.agent->isStopped());  // MoveTo clears the stopped flag

    // The first stop ends the walk and sets the agent's stopped flag. Clearing that flag by hand
    // then shows whether the second stop writes it again.
    c.view->MoveStop();
    c.agent->SetStopped(false);  // a second MoveStop leaves the agent alone
    c.view->MoveStop();
    EXPECT_FALSE(c.agent->isStopped());
}

TEST(CharacterView, LookRotationTurnsAboutTheVerticalOnly) {
    // The height difference of 5 is dropped, which leaves the direction (3, 0, 3). At length 1
    // that is sqrt(0.5), about 0.707, in both x and z.
    const glm::quat r = CharacterView::LookRotation({0, 0, 0}, {3, 5, 3});
    const glm::vec3 forward = r * glm::vec3(0, 0, 1);
    EXPECT_NEAR(forward.y, 0, 1e-6);
    EXPECT_NEAR(forward.x, std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR(forward.z, std::sqrt(0.5f), 1e-5);
    // Forward alone would not reveal a roll about the view direction, so the up vector is checked
    // too.
    const glm::vec3 up = r * glm::vec3(0, 1, 0);
    EXPECT_NEAR(up.y, 1, 1e-6);
}

TEST(CharacterView, AnimationEventsLeaveOneComponentOnTheEntity) {
    Hero c;
    // Registering the game comes before the calls by name below, which find their handlers through
    // NamedOperations.
    RegisterGame(engine::BehaviourRegistry::Global());
    ecs::World world;
    c.view->ecsEntity = world.NewEntity();
    c.view->ecsEntity.Get<client::Character>();  // keeps the entity alive between events
    const auto melee = engine::AnimName::Intern("OnAnimatorMeleeAttack");
    EXPECT_EQ(engine::NamedOperations::Global().Call(*c.object, melee), 1);
    // The second event arrives while the first component is still on the entity, as when two land
    // before a system has consumed them. It must neither fail nor add another.
    engine::NamedOperations::Global().Call(*c.object, melee);
    EXPECT_TRUE(c.view->ecsEntity.Has<AnimatorMeleeAttackEvent>());
    EXPECT_EQ(world.GetFilter<ecs::Inc<AnimatorMeleeAttackEvent>>().GetEntitiesCount(), 1);

    // Through CharacterAnimatorEvents on a child holding the animator.
    engine::GameObject* model = c.scene.CreateObject("model", 0, c.object->transform());
    // This reference carries the event from the child to the hero's view, and so to the hero's
    // entity.
    model->AddComponent<CharacterAnimatorEvents>()->characterView = c.view;
    engine::NamedOperations::Global().Call(*model, engine::AnimName::Intern("OnAnimSuperBlow"));
    EXPECT_TRUE(c.view->ecsEntity.Has<CharacerAnimSuperBlowEvent>());

    // A character whose entity is gone gets nothing and does not fail.
    c.view->ecsEntity.Destroy();
    // The view still holds its handle to the destroyed entity, so the handler has to notice that
    // itself before adding a component.
    EXPECT_NO_THROW(c.view->OnAnimatorRemoteAttack());
}

TEST(PlayerView, SpawnPositionsWalkAroundTheRing) {
    engine::Scene scene("test");
    engine::GameObject* hero = scene.CreateObject("hero");
    engine::GameObject* ring = scene.CreateObject("ring", 0, hero->transform());
    // Each point's x is its index, so the returned position tells which child was chosen.
    for (int i = 0; i < 4; ++i)
        scene.CreateObject("p", 0, ring->transform())->transform()->SetPosition({float(i), 0, 0});
    auto* view = hero->AddComponent<PlayerView>();
    view->cloneSpawnPoints = ring->transform();
    // Ids beyond the last point wrap around: with four points, id 4 gives point 0 and id 5 gives
    // point 1.
    const float expected[] = {0, 1, 2, 3, 0, 1};
    for (int id = 0; id < 6; ++id) EXPECT_EQ(view->GetBotCloneSpawnPosition(id).x, expected[id]) << id;

    // A ring without children has no point to return, and wrapping by a count of zero has no
    // meaning, so the view throws instead of inventing a position.
    view->cloneSpawnPoints = scene.CreateObject("empty")->transform();
    EXPECT_THROW(view->GetBotCloneSpawnPosition(0), std::logic_error);
}

TEST(PlayerView, RootMotionMovesTheHeroThroughHisTransformWhenTheAgentIsDisabled) {
    Hero c;
    // The view is added after the batch has ended, so its references are set only after it is
    // already on the object.
    auto* hero = c.object->AddComponent<PlayerView>();
    hero->animator = c.animator;
    hero->navAhent = c.agent;
    c.agent->SetEnabled(false);
    c.animator->SetBool("run", true);
    // 30 steps of 1/30 s make one second of running. No scene update is run and the agent is off,
    // so the distance can come only from the animator's root motion.
    for (int i = 0; i < 30; ++i) c.animator->Advance(1 / 30.0f);
    EXPECT_GT(glm::length(c.object->transform()->position()), 0.5f);
}

TEST(HudViews, TheCloneCounterBarsAlwaysAddUpToOne) {
    engine::Scene scene("test");
    engine::GameObject* o = scene.CreateObject("counter");
    auto* back = scene.CreateObject("back", 0, o->transform())->AddComponent<engine::Image>();
    auto* bar = scene.CreateObject("bar", 0, o->transform())->AddComponent<engine::Image>();
    auto* view = o->AddComponent<UI_BotCouterView>();
    view->backImage = back;
    view->barImage = bar;
    // The bar takes the value and the back takes the rest, 1 - 0.25 = 0.75, so the two images
    // together fill the whole ring.
    view->SetFilled(0.25f);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.25f);
    EXPECT_FLOAT_EQ(back->fillAmount, 0.75f);
}

}  // namespace
