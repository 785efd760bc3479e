// Clone removal: every clone alive when the request came is marked dead and ordered hidden once,
// with its spawn effect left playing in the world; clones already dying are left alone.
#include "game/ai/bot_all_remove_system.h"

#include <gtest/gtest.h>

#include "ai_world.h"
#include "engine/fx/particle_system.h"

namespace {

using namespace client;
using client::testing::AiWorld;
using Fighter = AiWorld::Fighter;

// Runs the removal system alone, so the orders it creates stay in the world to be counted instead
// of being carried out.
class RemoveTest : public ::testing::Test {
  protected:
    RemoveTest() {
        w.Add<BotAllRemoveSystem>();
        w.Start();
    }
    Fighter Clone(const std::string& name) {
        Fighter f = w.MakeFighter(name, {0, 0, 0});
        // Get attaches the component when it is absent; this tag is what sets a clone apart from
        // other characters.
        f.entity.Get<Bot_PlayerClone>();
        return f;
    }
    // Each call makes a separate entity, so two calls leave two requests waiting in the same
    // frame.
    void Request() { w.world.NewEntity().Get<BotsCloneRemoveCmd>(); }
    // Destruction orders per character.
    int Orders(ecs::Entity e) {
        int n = 0;
        auto& f = w.world.GetFilter<ecs::Inc<CharacterDestroyCmd>>();
        for (int i : f)
            if (f.Get1(i).characterEntity == e) ++n;
        return n;
    }

    AiWorld w;
};

TEST_F(RemoveTest, TwoRequestsRemoveEveryLivingCloneOnceAndLeaveTheDyingAlone) {
    const Fighter withFx = Clone("WithFx");
    engine::GameObject* fxObject = w.scene.CreateObject("SpawnFx", 0, withFx.object->transform());
    engine::ParticleSystem settings;
    // With automatic play off, the effect can only be playing at the end if the removal started
    // it.
    settings.playOnAwake = false;
    auto* fx = fxObject->AddComponent<engine::ParticleSystem>(settings);
    withFx.view->spawnParticles = fx;
    const Fighter plain = Clone("Plain");
    const Fighter dying = Clone("Dying");
    dying.entity.Get<DieFlag>();
    // Has a Character but no clone tag, so it must come through untouched.
    const Fighter enemy = w.MakeFighter("Enemy", {0, 0, 5});
    Request();
    Request();
    w.Frame(0.02f);

    EXPECT_EQ(w.Count<BotsCloneRemoveCmd>(), 0);
    // Two living clones and two requests: one order for each clone, not one for each pair, which
    // would make four.
    EXPECT_EQ(w.Count<CharacterDestroyCmd>(), 2);
    EXPECT_EQ(Orders(withFx.entity), 1);
    EXPECT_EQ(Orders(plain.entity), 1);
    EXPECT_EQ(Orders(dying.entity), 0);
    EXPECT_TRUE(withFx.entity.Has<DieFlag>());
    EXPECT_TRUE(plain.entity.Has<DieFlag>());
    EXPECT_FALSE(enemy.entity.Has<DieFlag>());
    EXPECT_FALSE(w.world.GetFilter<ecs::Inc<CharacterDestroyCmd>>().GetEntity(0).Has<TimerCmd>())
        << "no delay";
    // Detached from the clone, so hiding the clone's object does not take the effect with it.
    EXPECT_EQ(fx->transform()->parent(), nullptr) << "left in the world";
    EXPECT_TRUE(fx->isPlaying());

    w.Frame(0.02f);
    EXPECT_EQ(w.Count<CharacterDestroyCmd>(), 2) << "nothing more without a request";
}

TEST_F(RemoveTest, ARequestWithNoCloneAliveIsOnlyConsumed) {
    // The clone is already dying, so nothing qualifies, but the request must still go or it would
    // come up again every frame.
    Clone("Dying").entity.Get<DieFlag>();
    Request();
    w.Frame(0.02f);
    EXPECT_EQ(w.Count<BotsCloneRemoveCmd>(), 0);
    EXPECT_EQ(w.Count<CharacterDestroyCmd>(), 0);
}

}  // namespace
