// Ranged attacks: starts before stops, a re-aim keeps the one facing entity, and every shot moment of
// the animation becomes a bullet order aimed at the target's head.
#include "game/ai/bot_remote_attack_system.h"

#include <gtest/gtest.h>

#include <ostream>

#include "ai_world.h"
#include "game/ai/bot_animator_remote_attack.h"

namespace {

using namespace client;
using client::testing::AiWorld;
using Fighter = AiWorld::Fighter;

// Two targets at different places make a re-aim visible, both in the facing entity and in the
// bullet orders.
class RemoteTest : public ::testing::Test {
  protected:
    RemoteTest() {
        w.AddFromLevel({"BotAnimatorRemoteAttack", "BotRemoteAttackSystem"});
        w.Start();
        shooter = w.MakeEnemy("Shooter", {0, 0, 0}, AttackType::Remote);
        shooter.view->defaultDamage = 3;
        a = w.MakeFighter("A", {0, 0, 4});
        b = w.MakeFighter("B", {3, 0, 4});
    }
    // Only queues an order on an entity of its own; nothing happens until Frame, and several
    // orders queued before it are handled together.
    void Start(const Fighter& target) {
        auto& cmd = w.world.NewEntity().Get<BotRemoteAttackStartCmd>();
        cmd.characterEntity = shooter.entity;
        cmd.targetEntity = target.entity;
        cmd.targetTranform = target.object->transform();
    }
    void Stop() { w.world.NewEntity().Get<BotRemoteAttackStopCmd>().characterEntity = shooter.entity; }
    void Frame() { w.Frame(0.02f); }

    AiWorld w;
    Fighter shooter, a, b;
};

// The second start finds the attack made by the first and re-aims it. A facing entity made per
// start would leave two of them turning the same transform to different targets.
TEST_F(RemoteTest, OfTwoStartsInOneFrameTheLaterWinsWithOneFacingEntity) {
    Start(a);
    Start(b);
    Frame();
    ASSERT_TRUE(shooter.entity.Has<BotRemoteAttack>());
    const BotRemoteAttack& attack = shooter.entity.Get<BotRemoteAttack>();
    EXPECT_EQ(attack.entity, b.entity);
    EXPECT_TRUE(attack.isAttack);
    EXPECT_TRUE(shooter.Bool("remoteAttack"));
    ASSERT_EQ(w.Count<SmoothLookAt>(), 1);
    const SmoothLookAt& look = w.Only<SmoothLookAt>();
    EXPECT_EQ(look.target, b.object->transform());
    EXPECT_EQ(look.transform, shooter.object->transform());
    EXPECT_FLOAT_EQ(look.speed, 360);
    EXPECT_EQ(w.Count<BotRemoteAttackStartCmd>(), 0);
}

TEST_F(RemoteTest, AReAimKeepsTheFacingEntityAndAStopEndsIt) {
    Start(a);
    Frame();
    // The handle is copied since the stop removes the component that holds it, and the facing
    // still has to be checked after that.
    const ecs::Entity look = shooter.entity.Get<BotRemoteAttack>().lookAtEntity;
    Start(b);
    Frame();
    EXPECT_EQ(shooter.entity.Get<BotRemoteAttack>().lookAtEntity, look);
    EXPECT_EQ(look.Get<SmoothLookAt>().target, b.object->transform());
    Stop();
    Frame();
    EXPECT_FALSE(shooter.Bool("remoteAttack"));
    EXPECT_FALSE(look.IsAlive());
    EXPECT_FALSE(shooter.entity.Has<BotRemoteAttack>());
    EXPECT_EQ(w.Count<BotRemoteAttackStopCmd>(), 0);
}

// Handled the other way round, the stop would find no attack and the start would then leave the
// shooter shooting.
TEST_F(RemoteTest, AStartAndAStopInOneFrameLeaveTheShooterStopped) {
    Start(a);
    Stop();
    Frame();
    EXPECT_FALSE(shooter.Bool("remoteAttack"));
    EXPECT_FALSE(shooter.entity.Has<BotRemoteAttack>());
    EXPECT_EQ(w.Count<SmoothLookAt>(), 0);
}

TEST_F(RemoteTest, AStopWithoutAnAttackOnlySwitchesTheLoopOff) {
    shooter.view->animator->SetBool("remoteAttack", true);
    Stop();
    Frame();
    EXPECT_FALSE(shooter.Bool("remoteAttack"));
    EXPECT_EQ(w.Count<BotRemoteAttackStopCmd>(), 0);
    // The entity of the stop order is gone too, so what remains is the shooter, a and b.
    EXPECT_EQ(w.world.GetEntitiesCount(), 3) << "the three characters, nothing made";
}

struct ShotRow {
    const char* name;
    bool autoNavigate;
};
void PrintTo(const ShotRow& r, std::ostream* out) {
    *out << r.name;
}

// RemoteTest already derives from Test, so only the parameter interface is mixed in; TestWithParam
// would bring a second Test base.
class ShotTest : public RemoteTest, public ::testing::WithParamInterface<ShotRow> {};

TEST_P(ShotTest, EveryShotMomentOrdersABulletAtTheTargetsHead) {
    shooter.view->isBulletAutoNavigate = GetParam().autoNavigate;
    shooter.view->bulletLayeMask = engine::LayerMask{1u << 8};
    Start(a);
    // The attack has to exist before the shot moment: a frame handles shots before starts, so with
    // both in one frame the shot would have to wait for the next.
    Frame();
    shooter.view->OnAnimatorRemoteAttack();
    Frame();
    EXPECT_FALSE(shooter.entity.Has<BotAnimatorRemoteAttackEvent>());
    const BulletNewCmd& cmd = w.Only<BulletNewCmd>();
    EXPECT_EQ(cmd.damage, 3);
    EXPECT_EQ(cmd.viewPrefab, nullptr) << "the scene's default bullet";
    EXPECT_EQ(cmd.layerMask.value, 1u << 8);
    const glm::vec3 start = shooter.view->pointThrowItem->position();
    EXPECT_EQ(cmd.startPosition, start);
    // Rotating +Z gives the direction of flight. Both vectors have length 1, so a dot product near
    // 1 means that they point the same way, whatever the roll about that axis.
    const glm::vec3 along = cmd.rotation * glm::vec3(0, 0, 1);
    const glm::vec3 toHead = glm::normalize(a.view->pointHead->position() - start);
    EXPECT_NEAR(glm::dot(along, toHead), 1.0f, 1e-5f);
    // Only the homing row hands over the head's transform; a straight shot leaves it null and has
    // just its rotation to aim with. The target entity is set in both rows.
    EXPECT_EQ(cmd.destinationPoint, GetParam().autoNavigate ? a.view->pointHead : nullptr);
    EXPECT_EQ(cmd.destinationEntity, a.entity);
}

// The generator makes the row's name part of the test name, so names must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Rows, ShotTest,
                         ::testing::Values(ShotRow{"Straight", false}, ShotRow{"Homing", true}),
                         [](const ::testing::TestParamInfo<ShotRow>& c) {
                             return std::string(c.param.name);
                         });

// DieFlag alone does not prevent a shot; a missing Character does, since the head to aim at is
// reached through it.
TEST_F(RemoteTest, ADeadTargetIsStillShotAtButOneWithoutACharacterIsNot) {
    Start(a);
    Frame();
    a.entity.Get<DieFlag>();
    shooter.view->OnAnimatorRemoteAttack();
    Frame();
    EXPECT_EQ(w.Count<BulletNewCmd>(), 1);
    a.entity.Del<Character>();
    shooter.view->OnAnimatorRemoteAttack();
    Frame();
    // The count is still 1 because the first order was not taken by anything here and the second
    // shot added none.
    EXPECT_EQ(w.Count<BulletNewCmd>(), 1);
    EXPECT_FALSE(shooter.entity.Has<BotAnimatorRemoteAttackEvent>()) << "consumed all the same";
}

// The event stays on the shooter until an attack exists. Frame one finds none, frame two looks for
// shots before it handles the start, and frame three fires at b, the target of that later start.
TEST_F(RemoteTest, AShotMomentWhileNotShootingWaitsForTheNextStart) {
    shooter.view->OnAnimatorRemoteAttack();
    Frame();
    EXPECT_TRUE(shooter.entity.Has<BotAnimatorRemoteAttackEvent>());
    EXPECT_EQ(w.Count<BulletNewCmd>(), 0);
    Start(b);
    Frame();  // the start is handled after the shots of this frame
    Frame();
    EXPECT_EQ(w.Only<BulletNewCmd>().destinationEntity, b.entity);
}

}  // namespace
