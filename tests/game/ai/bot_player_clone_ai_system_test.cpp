// The clones' brain: follow the hero, fight while targets are seen and the joystick is free, back
// to following when the player steers or nothing is left, and never out of Die.
#include "game/ai/bot_player_clone_ai_system.h"

#include <gtest/gtest.h>

#include "game/ai/bot_destination_system.h"
#include "game/army/bot_clone_spawn_system.h"
#include "game/army/player_clone_spawn.h"
#include "game/player/player_init_system.h"
#include "support/hero_world.h"

namespace {

using namespace client;
using AiState = Bot_PlayerClone::AiState;
using client::testing::HeroWorld;

// The fields up to dead set the clone up, those from to onwards are the expected results. The rows
// also fix the order of the checks: a follower with targets attacks even when dead, and a held
// joystick sends even a dead attacker back to following.
struct Row {
    const char* name;
    AiState from;
    // Kept apart from aliveTarget, since an attacker that sees targets but has no living current
    // one asks for another instead of leaving the fight.
    bool hasTargets;
    bool aliveTarget;
    // Goes into isLockAttackForPlayerTeam. It keeps a follower from attacking and ends a running
    // attack, but does not bring a clone out of Die.
    bool lock;
    // Adds DieFlag, which leads to Die only when no earlier check changes the state: a clone still
    // in None follows first.
    bool dead;
    AiState to;
    // Expected on entering FollowPlayer only; a clone that already follows gets no second order.
    bool followOrder;         // a BotDestinationCmd to the hero
    // Expected on leaving FollowPlayer, whether to Attack or to Die.
    bool destinationDropped;  // its BotDestinationState deleted
    // Expected on entering Attack; false means no check, since an attacker is set up with the
    // component already.
    bool meleeStarted;
    // Expected on leaving Attack, whether to FollowPlayer or to Die.
    bool meleeStopped;
    // Expected when an unlocked attacker sees targets but its current one is not alive. A dying
    // attacker still asks in the frame in which it goes to Die.
    bool targetRequested;
};
// googletest prints a parameter through this overload; without it a failure would show the raw
// bytes of the row.
void PrintTo(const Row& r, std::ostream* out) {
    *out << r.name;
}

class CloneAiTableTest : public ::testing::TestWithParam<Row> {};

// Neither the destination system nor the melee system is named here, so the orders that the brain
// gives are still there to be read after the frame.
TEST_P(CloneAiTableTest, OneFrame) {
    const Row& r = GetParam();
    HeroWorld w;
    w.AddFromLevel({"PlayerInitSystem", "BotPlayerCloneAiSystem"});
    w.Start();
    ecs::Entity clone = SpawnPlayerClone(w.world, *w.sceneData, {2, 0, 2});
    clone.Get<Bot_PlayerClone>().aiState = r.from;
    // Get adds the component, so that a state dropped by the brain can be told from one that was
    // never there.
    clone.Get<BotDestinationState>();
    // A clone put straight into Attack has not gone through the step that starts the melee, so the
    // component is added by hand.
    if (r.from == AiState::Attack) clone.Get<BotMeleeAttack>();
    EyeArea& eye = clone.Get<EyeArea>();
    eye.hasTargets = r.hasTargets;
    eye.isAliveCurrentTarget = r.aliveTarget;
    if (r.dead) clone.Get<DieFlag>();
    w.gameService.isLockAttackForPlayerTeam = r.lock;

    w.Frame(0.1f);

    EXPECT_EQ(clone.Get<Bot_PlayerClone>().aiState, r.to);
    EXPECT_EQ(clone.Has<BotDestinationCmd>(), r.followOrder);
    if (r.followOrder) {
        const BotDestinationCmd& cmd = clone.Get<BotDestinationCmd>();
        EXPECT_EQ(cmd.target, w.hero->transform());
        EXPECT_FLOAT_EQ(cmd.stopDisance, 1.5f);
        EXPECT_FLOAT_EQ(cmd.stopDistanceIfNoWay, 5.5f);
    }
    EXPECT_EQ(!clone.Has<BotDestinationState>(), r.destinationDropped);
    if (r.meleeStarted) {
        ASSERT_TRUE(clone.Has<BotMeleeAttack>());
        EXPECT_EQ(clone.Get<BotMeleeAttack>().damage, 3) << "the clone's defaultDamage";
    }
    // The stop names its clone in a field instead of sitting on it, hence the filter over the
    // whole world and the check of characterEntity.
    auto& stops = w.world.GetFilter<ecs::Inc<BotMeleeAttackStopCmd>>();
    ASSERT_EQ(stops.GetEntitiesCount(), r.meleeStopped ? 1 : 0);
    if (r.meleeStopped) {
        EXPECT_EQ(stops.Get1(0).characterEntity, clone);
    }
    EXPECT_EQ(eye.needUpdateTarget, r.targetRequested);
}

// from, sees targets, current target alive, joystick held, dead -> to, follow, drop, melee, stop, request
INSTANTIATE_TEST_SUITE_P(
    Rows, CloneAiTableTest,
    ::testing::Values(Row{"NewCloneFollows", AiState::None, true, true, false, true, AiState::FollowPlayer,
                          true, false, false, false, false},
                      Row{"FollowerSeesTargetsAndAttacks", AiState::FollowPlayer, true, false, false, false,
                          AiState::Attack, false, true, true, false, false},
                      Row{"FollowerWithTargetsAttacksEvenWhenDead", AiState::FollowPlayer, true, false, false,
                          true, AiState::Attack, false, true, true, false, false},
                      Row{"FollowerKeepsFollowingWhileSteered", AiState::FollowPlayer, true, false, true,
                          false, AiState::FollowPlayer, false, false, false, false, false},
                      Row{"FollowerDies", AiState::FollowPlayer, false, false, false, true, AiState::Die,
                          false, true, false, false, false},
                      Row{"FollowerWithoutTargetsFollows", AiState::FollowPlayer, false, false, false, false,
                          AiState::FollowPlayer, false, false, false, false, false},
                      Row{"AttackerSteeredFollows", AiState::Attack, true, true, true, false,
                          AiState::FollowPlayer, true, false, false, true, false},
                      Row{"AttackerSteeredWhileDyingFollowsFirst", AiState::Attack, true, true, true, true,
                          AiState::FollowPlayer, true, false, false, true, false},
                      Row{"AttackerWithNothingLeftFollows", AiState::Attack, false, false, false, false,
                          AiState::FollowPlayer, true, false, false, true, false},
                      Row{"AttackerAsksForANewTarget", AiState::Attack, true, false, false, false,
                          AiState::Attack, false, false, false, false, true},
                      Row{"AttackerAsksAndDies", AiState::Attack, true, false, false, true, AiState::Die,
                          false, false, false, true, true},
                      Row{"AttackerWithALivingTargetDies", AiState::Attack, true, true, false, true,
                          AiState::Die, false, false, false, true, false},
                      Row{"AttackerKeepsAttacking", AiState::Attack, true, true, false, false,
                          AiState::Attack, false, false, false, false, false},
                      Row{"DeadStaysDead", AiState::Die, true, true, true, false, AiState::Die, false, false,
                          false, false, false}),
    [](const ::testing::TestParamInfo<Row>& c) { return std::string(c.param.name); });

// In the first frame the brain gives its order after the destination system has run, so the order
// is taken in the second frame and the walk begins in the third: 3 x 0.1 = 0.3 s. With the
// opposite system order the first check would find the command already gone.
TEST(CloneAiTest, ANewCloneStartsWalkingWithinOneEvaluationOfItsSpawn) {
    HeroWorld w;
    w.AddFromLevel({"PlayerInitSystem", "BotClone_Spawn_System", "BotDestinationSystem", "BotPlayerCloneAiSystem"});
    w.Start();
    w.world.NewEntity().Get<BotClone_Spawn_Cmd>().position = {0, 0, 10};
    w.Frame(0.1f);
    auto& clones = w.world.GetFilter<ecs::Inc<Bot_PlayerClone, Character>>();
    ASSERT_EQ(clones.GetEntitiesCount(), 1);
    // The handle is kept so that the later frames ask about the same clone.
    const ecs::Entity clone = clones.GetEntity(0);
    EXPECT_TRUE(clone.Has<BotDestinationCmd>()) << "the follow order comes in the frame of the spawn";
    w.Frame(0.1f);
    EXPECT_FALSE(clone.Has<BotDestinationCmd>());
    EXPECT_TRUE(clone.Has<BotDestinationState>()) << "taken by the destination system in the next frame";
    EXPECT_FALSE(clones.Get2(0).view->isMove);
    w.Frame(0.1f);
    EXPECT_TRUE(clones.Get2(0).view->isMove) << "walking at its first evaluation, 0.3 s after the spawn";
}

}  // namespace
