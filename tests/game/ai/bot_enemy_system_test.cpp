// The enemies: made from the children of the enemy parent with the level's GameState; their brain
// evaluated every 0.3 s with the remainder carried over, a decision carried out one evaluation later;
// the kind of attack chosen when the eye announces a target, and shooters re-aimed.
#include "game/ai/bot_enemy_system.h"

#include <gtest/gtest.h>

#include <ostream>

#include "ai_world.h"
#include "game/ai/bot_enemy_init_system.h"
#include "game/ai/bot_enemy_new_target_system.h"
#include "game/ai/bot_eye_system.h"

namespace {

using namespace client;
using client::testing::AiWorld;
using Fighter = AiWorld::Fighter;
using State = Enemy::State;

// ---------------------------------------------------------------------------------------------
// Set-up

struct InitRow {
    const char* name;
    bool parentActive;
    int children;
    int inactiveChild;  // -1: none
    int enemies;
    // Every child of an active parent counts, even an inactive one that gets no entity: five
    // children with one switched off give 4 enemies and a start count of 5.
    int startCount;
};
void PrintTo(const InitRow& r, std::ostream* out) {
    *out << r.name;
}

class EnemyInitTest : public ::testing::TestWithParam<InitRow> {};

// The whole level is built before Start and no frame is run, so everything checked here must have
// been made while the systems started.
TEST_P(EnemyInitTest, MakesTheActiveChildrenAndCountsThemAll) {
    const InitRow& r = GetParam();
    AiWorld w;
    w.Add<BotEnemyInitSystem>();
    engine::GameObject* parent = w.scene.CreateObject("Enemies");
    for (int i = 0; i < r.children; ++i) {
        // MakeObject creates no entity, so each Enemy counted later comes from the system under
        // test.
        Fighter f = w.MakeObject("E" + std::to_string(i), {0, 0, static_cast<float>(i)}, parent->transform());
        f.object->AddComponent<BotView>()->attackType = AttackType::Melee;
        f.view->health = 4;
        if (i == r.inactiveChild) f.object->SetActive(false);
    }
    // Only the parent is switched off here. The children keep their own active flags, so a row
    // with an inactive parent tests that flag alone.
    parent->SetActive(r.parentActive);
    w.sceneData->botsParent = parent->transform();
    w.Start();

    EXPECT_EQ(w.Count<Enemy>(), r.enemies);
    // Only also expects that exactly one GameState exists, even in the rows that have no enemies.
    EXPECT_EQ(w.Only<GameState>().startCountEnemies, r.startCount);
    // This filter wants all three components, so matching the count again shows that no enemy
    // lacks its Character or EyeArea.
    auto& enemies = w.world.GetFilter<ecs::Inc<Enemy, Character, EyeArea>>();
    ASSERT_EQ(enemies.GetEntitiesCount(), r.enemies);
    for (int i : enemies) {
        const ecs::Entity e = enemies.GetEntity(i);
        const Character& ch = enemies.Get2(i);
        const EyeArea& eye = enemies.Get3(i);
        // The view and the eye must both lead back to the entity, because a collider or a trigger
        // gives access only to the scene objects.
        EXPECT_EQ(ch.view->ecsEntity, e);
        EXPECT_EQ(ch.view->eyeAreaView->ecsEntity, e);
        EXPECT_EQ(ch.transform, ch.view->transform());
        EXPECT_EQ(ch.animator, ch.view->animator);
        EXPECT_EQ(ch.health, 4);
        EXPECT_EQ(ch.maxHealth, 4);
        EXPECT_EQ(eye.transform, ch.transform);
        // A new eye points at its own character, so the transform is set even before a first
        // target is picked.
        EXPECT_EQ(eye.currentTarget.transform, ch.transform);
        EXPECT_EQ(enemies.Get1(i).state, State::None);
        EXPECT_EQ(enemies.Get1(i).view, ch.view->GetComponent<BotView>());
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, EnemyInitTest,
                         ::testing::Values(InitRow{"AllActive", true, 3, -1, 3, 3},
                                           InitRow{"AnInactiveChildCountsButIsNotMade", true, 5, 2, 4, 5},
                                           InitRow{"AnInactiveParentHasNoEnemies", false, 3, -1, 0, 0},
                                           InitRow{"NoChildren", true, 0, -1, 0, 0}),
                         [](const ::testing::TestParamInfo<InitRow>& c) {
                             return std::string(c.param.name);
                         });

// ---------------------------------------------------------------------------------------------
// One evaluation

struct Row {
    const char* name;
    State state;
    // The decision waiting to be carried out. An evaluation first brings state in line with it and
    // may then decide anew, so the two differ between a decision and the following evaluation.
    State newState;
    AttackType type;
    bool dead;
    bool hasTargets;
    // Separate from hasTargets: an eye can see something without having picked a living target
    // yet, and then an idle enemy asks for one.
    bool aliveTarget;
    State toState;
    State toNewState;
    // Whether the enemy asked its eye to pick a target. No eye system runs in this test, so the
    // request is still set after the frame.
    bool requested;
    bool meleeStarted;
    bool meleeStopped;
    bool remoteStarted;
    bool remoteStopped;
};
void PrintTo(const Row& r, std::ostream* out) {
    *out << r.name;
}

class EnemyEvaluationTest : public ::testing::TestWithParam<Row> {};

// Puts an enemy into the row's state by hand, runs one evaluation and compares. In
// MeleeStartsAndAsksAgain state is Idle and newState is Attack: afterwards both are Attack, a
// target is requested and BotMeleeAttack carries damage 4. A killed idle enemy only gets Die as
// its newState, and a further evaluation makes it the state.
TEST_P(EnemyEvaluationTest, OneEvaluation) {
    const Row& r = GetParam();
    AiWorld w;
    w.Add<BotEnemySystem>();
    w.Start();
    Fighter enemy = w.MakeEnemy("Enemy", {0, 0, 0}, r.type);
    enemy.view->defaultDamage = 4;
    // The target is made before the references to the enemy's components are taken, so adding its
    // components cannot disturb them.
    const Fighter target = w.MakeFighter("Target", {0, 0, 3});
    Enemy& e = enemy.entity.Get<Enemy>();
    e.state = r.state;
    e.newState = r.newState;
    EyeArea& eye = enemy.eyeArea();
    eye.hasTargets = r.hasTargets;
    eye.isAliveCurrentTarget = r.aliveTarget;
    // The target is filled in for every row, even where the flags say there is none, so a row's
    // outcome depends on the flags and not on an empty entry.
    eye.currentTarget = {target.body, target.object->transform(), target.entity};
    if (r.dead) enemy.entity.Get<DieFlag>();

    // A frame as long as the period gives exactly one evaluation.
    w.Frame(BotEnemySystem::kPeriod);

    EXPECT_EQ(e.state, r.toState);
    EXPECT_EQ(e.newState, r.toNewState);
    EXPECT_EQ(eye.needUpdateTarget, r.requested);
    EXPECT_EQ(enemy.entity.Has<BotMeleeAttack>(), r.meleeStarted);
    // Get would add a missing component, so the damage is read only in rows where the attack is
    // expected.
    if (r.meleeStarted) {
        EXPECT_EQ(enemy.entity.Get<BotMeleeAttack>().damage, 4);
    }
    EXPECT_EQ(w.Count<BotMeleeAttackStopCmd>(), r.meleeStopped ? 1 : 0);
    EXPECT_EQ(w.Count<BotRemoteAttackStopCmd>(), r.remoteStopped ? 1 : 0);
    // An assertion that ends the test, because Only below reads the first entry of the filter and
    // needs one to be there.
    ASSERT_EQ(w.Count<BotRemoteAttackStartCmd>(), r.remoteStarted ? 1 : 0);
    if (r.remoteStarted) {
        const auto& cmd = w.Only<BotRemoteAttackStartCmd>();
        EXPECT_EQ(cmd.characterEntity, enemy.entity);
        EXPECT_EQ(cmd.targetEntity, target.entity);
        EXPECT_EQ(cmd.targetTranform, target.object->transform());
    }
}

// Short names keep each table row readable. The remote attack type is Rt because R already names
// the state.
constexpr State N = State::None, I = State::Idle, A = State::Attack, D = State::Die, R = State::RemoteAttack;
constexpr AttackType M = AttackType::Melee, Rt = AttackType::Remote;

// state, newState, type, dead, sees, alive target -> state, newState, request, melee start/stop, remote
// start/stop
INSTANTIATE_TEST_SUITE_P(
    Rows, EnemyEvaluationTest,
    ::testing::Values(
        Row{"NewEnemyGoesIdle", N, N, M, false, true, true, N, I, false, false, false, false, false},
        Row{"IdleSeeingAsksForATarget", I, I, M, false, true, false, I, I, true, false, false, false, false},
        Row{"IdleSeeingNothingWaits", I, I, M, false, false, false, I, I, false, false, false, false, false},
        Row{"MeleeStartsAndAsksAgain", I, A, M, false, true, true, A, A, true, true, false, false, false},
        Row{"ShooterStartsAtTheEyesTarget", I, R, Rt, false, true, true, R, R, true, false, false, true,
            false},
        Row{"AttackWithNothingLeftGoesIdle", A, A, M, false, false, false, A, I, false, false, false, false,
            false},
        Row{"LeavingAttackStopsMelee", A, I, M, false, false, false, I, I, false, false, true, false, false},
        Row{"LeavingRemoteAttackStopsShooting", R, I, Rt, false, false, false, I, I, false, false, false,
            false, true},
        Row{"KilledWhileIdleDiesWithoutStops", I, I, M, true, false, false, I, D, false, false, false, false,
            false},
        Row{"KilledIdleSeeingStillAsks", I, I, M, true, true, false, I, D, true, false, false, false, false},
        Row{"DeadInAttackWithNothingLeftGoesIdleFirst", A, A, M, true, false, false, A, I, false, false,
            false, false, false},
        Row{"DeadIdleBecomesDie", I, D, M, true, false, false, D, D, false, false, false, false, false},
        Row{"DieIsNeverLeft", D, D, M, true, true, true, D, D, false, false, false, false, false}),
    [](const ::testing::TestParamInfo<Row>& c) { return std::string(c.param.name); });

// The enemy has a pending attack, something in sight and a DieFlag, each of which would cause a
// change by itself. The lock must hold back all three, even over a frame longer than three
// periods.
TEST(EnemyTest, AFrozenEnemyIsLeftAsItIs) {
    AiWorld w;
    w.Add<BotEnemySystem>();
    w.Start();
    const Fighter enemy = w.MakeEnemy("Enemy", {0, 0, 0}, AttackType::Melee);
    enemy.character().lockControll = true;
    enemy.entity.Get<DieFlag>();
    enemy.eyeArea().hasTargets = true;
    Enemy& e = enemy.entity.Get<Enemy>();
    e.state = State::Idle;
    e.newState = State::Attack;
    w.Frame(1.0f);
    EXPECT_EQ(e.state, State::Idle);
    EXPECT_EQ(e.newState, State::Attack);
    EXPECT_FALSE(enemy.eyeArea().needUpdateTarget);
    EXPECT_FALSE(enemy.entity.Has<BotMeleeAttack>());
}

// An idle enemy asks on every evaluation while it sees something, so the requests count them.
class EnemyClockTest : public ::testing::Test {
  protected:
    EnemyClockTest() {
        w.Add<BotEnemySystem>();
        w.Start();
        const Fighter enemy = w.MakeEnemy("Enemy", {0, 0, 0}, AttackType::None);
        // Both states start as Idle, which skips the evaluation a new enemy spends on leaving
        // None, so the very first evaluation already asks.
        enemy.entity.Get<Enemy>().state = enemy.entity.Get<Enemy>().newState = State::Idle;
        eye = &enemy.eyeArea();
        eye->hasTargets = true;
    }
    // The request is cleared first because nothing else here clears it. If it is set after the
    // frame, that frame evaluated.
    bool evaluated(float dt) {
        eye->needUpdateTarget = false;
        w.Frame(dt);
        return eye->needUpdateTarget;
    }

    AiWorld w;
    EyeArea* eye = nullptr;
};

// The time owed runs 0.125, 0.25, 0.375, where an evaluation leaves 0.075, then 0.2 and 0.325,
// where the next leaves 0.025.
TEST_F(EnemyClockTest, EvaluatesEveryPointThreeSecondsAndCatchesUpAfterALongFrame) {
    EXPECT_FALSE(evaluated(0.125f));
    EXPECT_FALSE(evaluated(0.125f));
    EXPECT_TRUE(evaluated(0.125f)) << "0.375 s";
    EXPECT_FALSE(evaluated(0.125f));
    EXPECT_TRUE(evaluated(0.125f)) << "0.625 s: the 0.075 s left over counted";

    // Each evaluation takes 0.3 off what is owed: 1.025 leaves 0.725, the next frame makes 0.735
    // and leaves 0.435, then 0.445 leaves 0.145. The last frame reaches only 0.155 and does not
    // evaluate.
    EXPECT_TRUE(evaluated(1.0f));  // 1.025 s owed
    EXPECT_TRUE(evaluated(0.01f));
    EXPECT_TRUE(evaluated(0.01f));
    EXPECT_FALSE(evaluated(0.01f)) << "at most one evaluation a frame, until less than a period is owed";
}

// Two halves add up to the period without rounding, so this pins the comparison: reaching the
// period is enough, and nothing is left over for the next one.
TEST_F(EnemyClockTest, AFrameThatCompletesThePeriodExactlyEvaluates) {
    for (const bool expected : {false, true, false, true})
        EXPECT_EQ(evaluated(BotEnemySystem::kPeriod / 2), expected);
}

// ---------------------------------------------------------------------------------------------
// With the eye: sight, choice of attack, re-aim

class EngagementTest : public ::testing::Test {
  protected:
    EngagementTest() {
        // The removals belong to the set because sight and target events would otherwise last
        // beyond their frame and be handled again.
        w.AddFromLevel({"removal of EyeAreaUpdateTargetEvent", "BotEyeSystem", "BotEnemySystem",
                        "BotEnemyNewTargetSystem", "removal of BotEyeLostTargetEvent",
                        "removal of BotEyeFoundTargetEvent"});
        w.Start();
    }
    // Runs frames of 0.1 s until `done` or the limit; returns the frames run.
    template <class F>
    int RunUntil(F done, int limit = 30) {
        // The condition is called once after every frame, so it may have side effects, as the
        // shooter test's has. The default limit of 30 frames is 3 s, or about ten evaluations, and
        // -1 reports that it ran out.
        for (int frame = 1; frame <= limit; ++frame) {
            w.Frame(0.1f);
            if (done()) return frame;
        }
        return -1;
    }
    AiWorld w;
};

// Once the clone is seen, one evaluation asks for a target, the eye picks it, the announcement
// sets the kind of attack, and the following evaluation starts it. That needs at least the 3
// frames to the next evaluation and at most 6.
TEST_F(EngagementTest, AMeleeEnemyAttacksWithinTwoEvaluationsOfSeeingSomeone) {
    const Fighter enemy = w.MakeEnemy("Enemy", {0, 0, 0}, AttackType::Melee);
    const Fighter clone = w.MakeFighter("Clone", {0, 0, 3});
    w.Frame(0.3f);  // None -> Idle decided
    w.Frame(0.3f);  // Idle
    AiWorld::See(enemy, clone);
    const int frames = RunUntil([&] { return enemy.entity.Has<BotMeleeAttack>(); });
    EXPECT_GE(frames, 3);
    EXPECT_LE(frames, 6) << "0.3 to 0.6 s";
    EXPECT_EQ(enemy.entity.Get<Enemy>().state, State::Attack);
    EXPECT_EQ(enemy.eyeArea().currentTarget.entity, clone.entity);
}

TEST_F(EngagementTest, AShooterAimsAtTheNearerCloneAndIsReAimedWhenItDies) {
    const Fighter enemy = w.MakeEnemy("Shooter", {0, 0, 0}, AttackType::Remote);
    const Fighter nearer = w.MakeFighter("Near", {0, 0, 2});
    const Fighter farther = w.MakeFighter("Far", {0, 0, 5});
    // The farther clone enters first, so picking the nearer one cannot come from the order of the
    // list.
    AiWorld::See(enemy, farther);
    AiWorld::See(enemy, nearer);
    ecs::Entity aimedAt;
    auto aimed = [&] {
        auto& starts = w.world.GetFilter<ecs::Inc<BotRemoteAttackStartCmd>>();
        if (starts.IsEmpty()) return false;
        // The target is copied out before the command's entity is destroyed, since the command
        // goes with it.
        aimedAt = starts.Get1(0).targetEntity;
        // Nothing in this set of systems consumes start commands. Left in place, the first one
        // would be found again every frame and hide a later re-aim.
        starts.GetEntity(0).Destroy();  // taken, as the remote attack system would
        return true;
    };
    ASSERT_GT(RunUntil(aimed), 0);
    EXPECT_EQ(aimedAt, nearer.entity);
    EXPECT_EQ(enemy.entity.Get<Enemy>().state, State::RemoteAttack);

    // From here commands may still name the dead clone for a while. The condition below calls
    // aimed() first, so those are taken away too, and it waits for one that names the farther
    // clone.
    nearer.entity.Get<DieFlag>();
    // Requests every evaluation re-aim it at the nearer one until the eye notices the death.
    ASSERT_GT(RunUntil([&] { return aimed() && aimedAt == farther.entity; }, 10), 0);
}

}  // namespace
