// Re-aiming: a new target chosen by the hero's eye restarts his ranged attack at it, but only while
// he is attacking.
#include "game/player/player_update_target_system.h"

#include <gtest/gtest.h>

#include "game/player/player_init_system.h"
#include "support/hero_world.h"

namespace {

using namespace client;
using client::testing::HeroWorld;

TEST(PlayerUpdateTargetSystemTest, ANewTargetRestartsTheAttackOnlyInAttack) {
    for (Player::State state : {Player::State::Attack, Player::State::Idle, Player::State::Move}) {
        // Each state gets a fresh world, so a start command made in the Attack turn cannot be
        // counted in the Idle or Move turn.
        HeroWorld w;
        w.Add<PlayerInitSystem>();
        w.Add<PlayerUpdateTargetSystem>();
        w.Start();
        ecs::Entity hero = w.HeroEntity();
        hero.Get<Player>().state = state;
        ecs::Entity enemy = w.world.NewEntity();
        enemy.Get<Enemy>();
        engine::Transform* head = w.scene.CreateObject("Head")->transform();
        // The first member stays null; the expectations below need just the head transform and the
        // enemy entity to come through into the command.
        hero.Get<EyeAreaUpdateTargetEvent>().currentTarget = {nullptr, head, enemy};
        w.Frame(0.1f);
        auto& starts = w.world.GetFilter<ecs::Inc<BotRemoteAttackStartCmd>>();
        if (state != Player::State::Attack) {
            EXPECT_TRUE(starts.IsEmpty()) << static_cast<int>(state);
            continue;
        }
        // This is an ASSERT because Get1(0) below reads the first entry and must not run on an
        // empty filter.
        ASSERT_EQ(starts.GetEntitiesCount(), 1);
        EXPECT_EQ(starts.Get1(0).characterEntity, hero);
        EXPECT_EQ(starts.Get1(0).targetEntity, enemy);
        EXPECT_EQ(starts.Get1(0).targetTranform, head);
    }
}

}  // namespace
