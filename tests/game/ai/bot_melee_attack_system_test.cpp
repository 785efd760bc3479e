// Melee: chase the eye's target, swing within reach and face it, chase again past the hysteresis; a
// decision carried out one 0.2 s evaluation later; stops every frame; hits summed per target.
#include "game/ai/bot_melee_attack_system.h"

#include <gtest/gtest.h>

#include "ai_world.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "game/ai/animator_melee_atack_system.h"
#include "game/data/sounds.h"

namespace {

using namespace client;
using client::testing::AiWorld;
using Fighter = AiWorld::Fighter;
using State = BotMeleeAttack::State;

// A frame of exactly one period makes one Frame call stand for one evaluation, so the tests can
// count decisions and their execution by calls.
constexpr float kEvaluation = BotMeleeAttackSystem::kPeriod;

// The eye is filled in by hand, so a test that loses its target clears the eye's flag itself.
class MeleeTest : public ::testing::Test {
  protected:
    // The reach is 1 and the target stands 3 away, so without a TargetAt call the first decision
    // is Move. Getting BotMeleeAttack adds it when absent, and that is what starts the attack.
    MeleeTest() {
        w.AddFromLevel({"BotMeleeAttackSystem", "AnimatorMeleeAtackSystem"});
        w.Start();
        attacker = w.MakeFighter("Attacker", {0, 0, 0});
        attacker.view->attackDistance = 1;
        target = w.MakeFighter("Target", {0, 0, 3});
        EyeArea& eye = attacker.eyeArea();
        eye.currentTarget = {target.body, target.object->transform(), target.entity};
        eye.isAliveCurrentTarget = true;
        eye.hasTargets = true;
        attacker.entity.Get<BotMeleeAttack>().damage = 2;
    }
    BotMeleeAttack& attack() { return attacker.entity.Get<BotMeleeAttack>(); }
    // The attacker is placed at the origin, so z is also the distance that is compared with the
    // reach of 1.
    void TargetAt(float z) { target.object->transform()->SetPosition({0, 0, z}); }
    void Evaluate() { w.Frame(kEvaluation); }

    AiWorld w;
    Fighter attacker, target;
};

// The first evaluation compares distance 1 with reach 1 and only writes newState; the second makes
// it the state, sets the animator flag and creates the facing entity. From Wait the comparison
// includes equality.
TEST_F(MeleeTest, FromWaitATargetAtExactlyTheReachIsAttackedOneEvaluationLater) {
    TargetAt(1);
    Evaluate();
    EXPECT_EQ(attack().state, State::Wait);
    EXPECT_EQ(attack().newState, State::Attack);
    EXPECT_FALSE(attacker.Bool("attack"));
    Evaluate();
    EXPECT_EQ(attack().state, State::Attack);
    EXPECT_TRUE(attacker.Bool("attack"));
    // The facing lives on an entity of its own, so its liveness is asserted before its component
    // is read.
    ASSERT_TRUE(attack().lookAtEntity.IsAlive());
    const SmoothLookAt& look = attack().lookAtEntity.Get<SmoothLookAt>();
    EXPECT_EQ(look.transform, attacker.object->transform());
    EXPECT_EQ(look.target, target.object->transform());
    EXPECT_FLOAT_EQ(look.speed, 360);
}

// Leaving Move needs a distance strictly below the reach: at 1 the decision stays Move, at 0.9 it
// becomes Attack. The walk goes on until the evaluation that carries the decision out.
TEST_F(MeleeTest, FromMoveOnlyATargetInsideTheReachStopsTheChase) {
    Evaluate();  // Move decided
    Evaluate();
    EXPECT_EQ(attack().state, State::Move);
    EXPECT_TRUE(attacker.view->isMove) << "walking to the target";
    TargetAt(1);
    Evaluate();
    EXPECT_EQ(attack().newState, State::Move) << "exactly the reach is not enough from Move";
    TargetAt(0.9f);
    Evaluate();
    EXPECT_EQ(attack().newState, State::Attack);
    Evaluate();
    EXPECT_EQ(attack().state, State::Attack);
    EXPECT_FALSE(attacker.view->isMove) << "the walk stopped";
    EXPECT_TRUE(attacker.Bool("attack"));
}

// The limit is 1 + 0.3 = 1.3: at 1.25 the attacker keeps swinging, at 1.35 it decides to chase.
// Without the margin a target hovering at the reach would flip the state back and forth.
TEST_F(MeleeTest, ATargetBackingOffIsFollowedOnlyPastTheHysteresis) {
    TargetAt(0.5f);
    Evaluate();
    Evaluate();
    ASSERT_EQ(attack().state, State::Attack);
    // The handle is copied because the facing has to be checked after the attacker has left
    // Attack.
    const ecs::Entity look = attack().lookAtEntity;
    TargetAt(1.25f);
    Evaluate();
    EXPECT_EQ(attack().newState, State::Attack) << "within reach + 0.3";
    TargetAt(1.35f);
    Evaluate();
    EXPECT_EQ(attack().newState, State::Move);
    EXPECT_TRUE(attacker.Bool("attack")) << "carried out at the next evaluation";
    Evaluate();
    EXPECT_EQ(attack().state, State::Move);
    EXPECT_FALSE(attacker.Bool("attack"));
    EXPECT_FALSE(look.IsAlive()) << "the facing ended";
    EXPECT_TRUE(attacker.view->isMove);
}

// Here state itself changes within one evaluation, whereas a change of distance goes through
// newState first. Only the alive flag is cleared; hasTargets and the target handle stay as they
// were.
TEST_F(MeleeTest, ALostTargetSendsTheAttackerToWaitInTheSameEvaluation) {
    Evaluate();
    Evaluate();
    ASSERT_EQ(attack().state, State::Move);
    attacker.eyeArea().isAliveCurrentTarget = false;
    Evaluate();
    EXPECT_EQ(attack().state, State::Wait);
    EXPECT_FALSE(attacker.view->isMove) << "the chase stopped";
    // One more evaluation shows that the old Move decision does not come back, although the target
    // still stands out of reach at 3.
    Evaluate();
    EXPECT_EQ(attack().newState, State::Wait) << "waits for the eye";
}

TEST_F(MeleeTest, AfterALongFrameEvaluatesOnEveryFrameUntilTheDeficitIsMadeUp) {
    TargetAt(0.5f);
    // An evaluation in Wait with a target in reach decides Attack; putting Wait back keeps it there.
    auto evaluated = [&](float dt) {
        attack().newState = State::Wait;
        w.Frame(dt);
        return attack().newState == State::Attack;
    };
    EXPECT_TRUE(evaluated(0.06f)) << "the first frame evaluates";
    EXPECT_FALSE(evaluated(0.06f));
    EXPECT_FALSE(evaluated(0.06f));
    EXPECT_TRUE(evaluated(0.06f));
    // Counting on, 0.16 - 1.0 = -0.84 evaluates and leaves -0.64. Frames of 1/64 s take off
    // little, so four more evaluate, leaving about -0.46, -0.27, -0.09 and 0.10, and the next one,
    // at 0.08, does not. The bound of 20 ends the loop if the deficit were never made up.
    int inARow = evaluated(1.0f) ? 1 : 0;
    while (inARow > 0 && inARow < 20 && evaluated(1.0f / 64)) ++inARow;
    EXPECT_EQ(inARow, 5) << "about 1 s owed at 0.2 s an evaluation, one a frame";
}

// Half a period a frame puts the clock exactly on zero every second frame: zero is due, not owed.
TEST_F(MeleeTest, AClockThatReachesZeroExactlyEvaluates) {
    TargetAt(0.5f);
    auto evaluated = [&] {
        attack().newState = State::Wait;
        w.Frame(BotMeleeAttackSystem::kPeriod / 2);
        return attack().newState == State::Attack;
    };
    // From 0 in steps of 0.1: -0.1 evaluates and leaves 0.1, then 0 evaluates and leaves 0.2, 0.1
    // does not, 0 does, and so on in turn. A check for below zero only would miss frame 2.
    const bool expected[] = {true, true, false, true, false, true};
    for (std::size_t f = 0; f < std::size(expected); ++f) EXPECT_EQ(evaluated(), expected[f]) << "frame " << f + 1;
}

TEST_F(MeleeTest, AStopAndANewStartInOneFrameLeaveNoAttack) {
    TargetAt(0.5f);
    Evaluate();
    Evaluate();
    ASSERT_EQ(attack().state, State::Attack);
    w.world.NewEntity().Get<BotMeleeAttackStopCmd>().characterEntity = attacker.entity;
    // The component is still there, so Get returns the existing one and this only overwrites its
    // damage. The stop then removes that same component, which is why the new start leaves nothing
    // behind.
    attacker.entity.Get<BotMeleeAttack>().damage = 4;  // started again by the AI
    w.Frame(0.02f);
    EXPECT_FALSE(attacker.entity.Has<BotMeleeAttack>());
    EXPECT_EQ(w.Count<SmoothLookAt>(), 0);
    EXPECT_FALSE(attacker.Bool("attack"));
    EXPECT_EQ(w.Count<BotMeleeAttackStopCmd>(), 0);
}

// Without a BotMeleeAttack there is no facing to end, and handling the stop must not add the
// component. The walk is started by hand to show that it is left running.
TEST_F(MeleeTest, AStopForAnIdleCharacterOnlySwitchesTheSwingOff) {
    attacker.entity.Del<BotMeleeAttack>();
    attacker.view->animator->SetBool("attack", true);
    attacker.view->MoveTo({0, 0, 5});
    w.world.NewEntity().Get<BotMeleeAttackStopCmd>().characterEntity = attacker.entity;
    w.Frame(0.02f);
    EXPECT_FALSE(attacker.Bool("attack"));
    EXPECT_FALSE(attacker.entity.Has<BotMeleeAttack>());
    EXPECT_TRUE(attacker.view->isMove) << "the walk is the next order's business";
    EXPECT_EQ(w.Count<BotMeleeAttackStopCmd>(), 0);
}

// Both blows land on the same entity, so the second adds to the DamageCmd already there: 2 + 3 =
// 5. Overwriting it would lose a blow.
TEST_F(MeleeTest, HitsOfOneFrameOnOneTargetAddUpInOneCommand) {
    Fighter second = w.MakeFighter("Second", {1, 0, 0});
    second.eyeArea().currentTarget = attacker.eyeArea().currentTarget;
    second.eyeArea().isAliveCurrentTarget = true;
    second.entity.Get<BotMeleeAttack>().damage = 3;
    attacker.view->OnAnimatorMeleeAttack();
    second.view->OnAnimatorMeleeAttack();
    engine::AudioCapture sounds;
    w.Frame(0.02f);
    EXPECT_EQ(sounds.Count(static_cast<engine::SoundId>(Sound::MeleeHit)), 2) << "each blow is heard";
    // Has is asserted first because Get would add a missing DamageCmd.
    ASSERT_TRUE(target.entity.Has<DamageCmd>());
    EXPECT_EQ(target.entity.Get<DamageCmd>().amount, 5);
    EXPECT_FALSE(target.entity.Get<DamageCmd>().ignoreEventForPlayerSuperBlow);
    EXPECT_EQ(w.Count<AnimatorMeleeAttackEvent>(), 0);
}

// The second attacker's flag says that its target is not alive, so its hit ends quietly. The first
// one's flag is still true while the entity behind it is destroyed, and that gives the single
// error.
TEST_F(MeleeTest, AHitWithoutALivingTargetIsConsumedAndOneOnAGoneEntityIsLogged) {
    Fighter second = w.MakeFighter("Second", {1, 0, 0});
    second.entity.Get<BotMeleeAttack>().damage = 3;
    second.eyeArea().isAliveCurrentTarget = false;
    second.view->OnAnimatorMeleeAttack();
    target.entity.Destroy();
    attacker.view->OnAnimatorMeleeAttack();
    engine::LogCapture log;
    w.Frame(0.02f);
    EXPECT_EQ(w.Count<DamageCmd>(), 0);
    EXPECT_EQ(w.Count<AnimatorMeleeAttackEvent>(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "AnimatorMeleeAtack| destroyed entity"), 1);
}

// The event sits on the character as a component and is taken only together with a BotMeleeAttack.
// It outlives the first frame and then deals the damage of the attack added later.
TEST_F(MeleeTest, AHitMomentOfACharacterNotAttackingWaitsForItsNextAttack) {
    attacker.entity.Del<BotMeleeAttack>();
    attacker.view->OnAnimatorMeleeAttack();
    w.Frame(0.02f);
    EXPECT_TRUE(attacker.entity.Has<AnimatorMeleeAttackEvent>());
    attacker.entity.Get<BotMeleeAttack>().damage = 2;
    w.Frame(0.02f);
    EXPECT_FALSE(attacker.entity.Has<AnimatorMeleeAttackEvent>());
    EXPECT_EQ(target.entity.Get<DamageCmd>().amount, 2);
}

}  // namespace
