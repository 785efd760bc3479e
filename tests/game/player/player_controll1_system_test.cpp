// The hero's state machine: PlayerInitSystem makes his entity, PlayerControll1System drives him from
// the joystick, his eye, the super blow button and the attack-fly command.
#include "game/player/player_controll1_system.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "game/player/player_init_system.h"
#include "game/player/steering.h"
#include "support/hero_world.h"

namespace {

using namespace client;
using State = Player::State;
using client::testing::HeroWorld;

// A power of two, so summed state times such as 3.0 are exact and the tests at a threshold don't
// depend on rounding.
constexpr float kDt = 0.25f;

// PlayerInitSystem comes first because the control system needs the hero's entity, and the fly
// command is removed after both have run. Start is already done here, so a test begins in
// State::None, and the bare Frame() that opens most tests only brings the hero to Idle.
class PlayerControlTest : public ::testing::Test {
  protected:
    PlayerControlTest() {
        w.Add<PlayerInitSystem>();
        w.Add<PlayerControll1System>();
        w.OneFrame<PlayerNeedAttackFlyCmd>();
        w.Start();
    }

    // Gives the state after the pass, so a transition made in this frame is already visible.
    State Frame(float dt = kDt) {
        w.Frame(dt);
        return w.HeroPlayer().state;
    }
    // A living target in the hero's eye, as the vision system leaves it after choosing.
    void SeeTarget() {
        // Both flags are needed to make the hero shoot: hasTargets alone only makes him ask for a
        // choice. No vision system runs in this fixture, so the values stay as a test sets them.
        target = w.world.NewEntity();
        target.Get<Character>();
        EyeArea& eye = w.HeroEntity().Get<EyeArea>();
        eye.hasTargets = true;
        eye.isAliveCurrentTarget = true;
        eye.currentTarget.entity = target;
        eye.currentTarget.transform = w.scene.CreateObject("Enemy")->transform();
    }
    // currentTarget keeps its old entity and transform; the flags alone tell the hero that nothing
    // is left to shoot at.
    void LoseTarget() {
        EyeArea& eye = w.HeroEntity().Get<EyeArea>();
        eye.hasTargets = false;
        eye.isAliveCurrentTarget = false;
    }
    // Steers with a joystick direction of the given length, straight up the screen.
    void Steer(float length) { w.joystick->Hold({0, length}); }

    HeroWorld w;
    ecs::Entity target;
};

// The link runs both ways: the views carry the entity and the components carry the views. The
// eye's target starts as the hero's own transform, so it is set before an enemy has been chosen.
TEST_F(PlayerControlTest, InitMakesTheHeroEntityAndLinksHisViews) {
    ecs::Entity hero = w.HeroEntity();
    ASSERT_TRUE(hero.IsAlive());
    EXPECT_EQ(w.heroCharacter->ecsEntity, hero);
    EXPECT_EQ(w.hero->eyeArea->ecsEntity, hero);
    EXPECT_TRUE(hero.Has<PlayerControllB>());
    EXPECT_TRUE(hero.Has<PlayerSpawnBot2>());
    EXPECT_EQ(hero.Get<Player>().view, w.hero);
    EXPECT_EQ(hero.Get<Player>().state, State::None);
    const Character& ch = hero.Get<Character>();
    EXPECT_EQ(ch.view, w.heroCharacter);
    EXPECT_EQ(ch.animator, w.heroAnimator);
    EXPECT_EQ(ch.transform, w.hero->transform());
    EXPECT_EQ(ch.pointThrowItem, w.hero->placeThrowItem);
    EXPECT_EQ(ch.health, 9);
    EXPECT_EQ(ch.maxHealth, 9);
    const EyeArea& eye = hero.Get<EyeArea>();
    EXPECT_EQ(eye.transform, w.hero->transform());
    EXPECT_EQ(eye.currentTarget.transform, w.hero->transform());
}

// Both flags are raised first, so the test shows that entering Idle clears them and not merely
// that they start out false. The state time restarts on a transition and then takes that frame's
// delta: 0.25, then 0.5.
TEST_F(PlayerControlTest, FirstFrameGoesToIdleWithRunAndAttackOff) {
    w.heroAnimator->SetBool("run", true);
    w.heroAnimator->SetBool("attack", true);
    EXPECT_EQ(Frame(), State::Idle);
    EXPECT_FALSE(w.heroAnimator->GetBool("run"));
    EXPECT_FALSE(w.heroAnimator->GetBool("attack"));
    EXPECT_FLOAT_EQ(w.HeroPlayer().stateTime, kDt)
        << "the state time after a transition is that frame's delta";
    Frame();
    EXPECT_FLOAT_EQ(w.HeroPlayer().stateTime, 2 * kDt);
}

// The threshold applies to the squared length and lies between 0.04 and 0.09. The frame that
// enters Move only starts the run, since turning belongs to the frames spent in that state.
TEST_F(PlayerControlTest, RunsOnlyBeyondTheThresholdAndTurnsFromTheNextFrame) {
    Frame();
    const glm::quat facing = w.hero->transform()->rotation();
    w.joystick->Hold({0.2f, 0});  // squared length 0.04
    EXPECT_EQ(Frame(), State::Idle);
    EXPECT_EQ(w.hero->transform()->rotation(), facing);

    w.joystick->Hold({0.3f, 0});  // squared length 0.09
    EXPECT_EQ(Frame(), State::Move);
    EXPECT_TRUE(w.heroAnimator->GetBool("run"));
    EXPECT_EQ(w.hero->transform()->rotation(), facing) << "the turn comes with the next frame";
    Frame();
    // Normalized because the steering direction keeps the joystick's length of 0.3, while
    // forward() has length 1.
    const glm::vec3 expected = glm::normalize(SteeringDirection({0.3f, 0}, nullptr));
    EXPECT_NEAR(glm::distance(w.hero->transform()->forward(), expected), 0, 1e-4f);

    w.joystick->Hold({0.2f, 0});
    EXPECT_EQ(Frame(), State::Idle);
    EXPECT_FALSE(w.heroAnimator->GetBool("run"));
    EXPECT_TRUE(w.stats.stopFillBotCounter) << "the clone counter is told the run stopped";
}

// Being held and pointing somewhere are separate facts: a touch at the centre already locks the
// team's attack, although it is too short to make the hero run.
TEST_F(PlayerControlTest, CopiesTheJoystickHoldIntoTheTeamLock) {
    Frame();
    w.joystick->Hold({0, 0});
    Frame();
    EXPECT_TRUE(w.gameService.isLockAttackForPlayerTeam) << "held, even without a direction";
    w.joystick->ReleaseHold();
    Frame();
    EXPECT_FALSE(w.gameService.isLockAttackForPlayerTeam);
}

// A push of 0.1 has a squared length of 0.01, too little for Move, yet the hold alone keeps the
// hero from shooting. Once it is released, entering Attack sends one start command with the
// shooter, the target and the transform taken from his eye.
TEST_F(PlayerControlTest, ShootsAtALivingTargetOnlyWhileTheJoystickIsFree) {
    Frame();
    SeeTarget();
    Steer(0.1f);  // held, but below the threshold
    EXPECT_EQ(Frame(), State::Idle);
    w.joystick->ReleaseHold();
    EXPECT_EQ(Frame(), State::Attack);
    ASSERT_EQ(w.Count<BotRemoteAttackStartCmd>(), 1);
    const auto& start = w.world.GetFilter<ecs::Inc<BotRemoteAttackStartCmd>>().Get1(0);
    EXPECT_EQ(start.characterEntity, w.HeroEntity());
    EXPECT_EQ(start.targetEntity, target);
    EXPECT_EQ(start.targetTranform, w.HeroEntity().Get<EyeArea>().currentTarget.transform);
}

// One transition is made per frame, so even a full push passes through Idle. Leaving Attack is
// what sends the stop command, which must name the hero so that his own shooting is ended.
TEST_F(PlayerControlTest, AHeldJoystickLeavesAttackForIdleFirstThenMove) {
    Frame();
    SeeTarget();
    ASSERT_EQ(Frame(), State::Attack);
    Steer(1.0f);
    EXPECT_EQ(Frame(), State::Idle);
    EXPECT_EQ(w.Count<BotRemoteAttackStopCmd>(), 1);
    EXPECT_EQ(w.world.GetFilter<ecs::Inc<BotRemoteAttackStopCmd>>().Get1(0).characterEntity, w.HeroEntity());
    EXPECT_EQ(Frame(), State::Move);
}

// With hasTargets still set, a dead target is no reason to leave Attack: the hero raises
// needUpdateTarget and waits there for a new choice. He goes to Idle only when nothing is in
// sight.
TEST_F(PlayerControlTest, AttackAsksForANewTargetWhileOthersAreSeenAndStopsWhenNoneIs) {
    Frame();
    SeeTarget();
    ASSERT_EQ(Frame(), State::Attack);
    EyeArea& eye = w.HeroEntity().Get<EyeArea>();
    eye.isAliveCurrentTarget = false;  // killed, others still in sight
    EXPECT_EQ(Frame(), State::Attack);
    EXPECT_TRUE(eye.needUpdateTarget);
    LoseTarget();
    EXPECT_EQ(Frame(), State::Idle);
}

// Seeing targets is not enough to shoot. Without a living current target the hero stays in Idle
// and leaves the choice to the eye through this flag.
TEST_F(PlayerControlTest, IdleAsksTheEyeToChooseWhenItSeesTargetsButHasNone) {
    Frame();
    EyeArea& eye = w.HeroEntity().Get<EyeArea>();
    eye.hasTargets = true;
    EXPECT_EQ(Frame(), State::Idle);
    EXPECT_TRUE(eye.needUpdateTarget);
}

// A press is used up whether or not it leads to a blow, so an early one can't go off later when
// the charge arrives. Entering the state spends the charge, orders the points cleared and the
// clones removed, and starts the time without damage.
TEST_F(PlayerControlTest, SuperBlowOnlyWhenChargedAndForAlittleOverThreeSeconds) {
    Frame();
    w.stats.superBlowCmd = true;  // not charged: dropped
    EXPECT_EQ(Frame(), State::Idle);
    EXPECT_FALSE(w.stats.superBlowCmd);
    EXPECT_EQ(w.Count<PlayerSuperBlowClearPointsCmd>(), 0);

    w.stats.superBlowCmd = true;
    w.stats.existsSuperBlow = true;
    EXPECT_EQ(Frame(), State::SuperBlow);
    EXPECT_FALSE(w.stats.superBlowCmd);
    EXPECT_FALSE(w.stats.existsSuperBlow);
    EXPECT_EQ(w.Count<PlayerSuperBlowClearPointsCmd>(), 1);
    EXPECT_EQ(w.Count<BotsCloneRemoveCmd>(), 1);
    EXPECT_TRUE(w.TakeTrigger("superBlow"));
    const Character& ch = w.HeroEntity().Get<Character>();
    EXPECT_TRUE(ch.ignoreDamage);
    EXPECT_FLOAT_EQ(ch.ignoreDamageTime, w.hero->superBlowDurationIgnoreDamage);

    // Decided on the time before the frame: 3.0 in frame 13 is not above 3, 3.25 in frame 14 is.
    for (int frame = 2; frame <= 13; ++frame) ASSERT_EQ(Frame(), State::SuperBlow) << frame;
    // Frame 1 ends with a state time of 0.25 and frame n with n * 0.25. The limit is therefore
    // first passed at the end of frame 13 and acted on in frame 14.
    EXPECT_EQ(Frame(), State::Idle);
}

// The charge is spent on entering SuperBlow, not when the press is read. In Idle the shooting rule
// comes after the blow's rule and replaces its choice, so nothing may be paid for yet. From Attack
// the same press does start the blow.
TEST_F(PlayerControlTest, AChargedPressThatALaterRuleOverridesKeepsTheCharge) {
    Frame();
    SeeTarget();  // standing with a living target: the shooting rule wins this frame
    w.stats.superBlowCmd = true;
    w.stats.existsSuperBlow = true;
    EXPECT_EQ(Frame(), State::Attack);
    EXPECT_FALSE(w.stats.superBlowCmd);
    EXPECT_TRUE(w.stats.existsSuperBlow) << "no blow, so the charge stays";
    EXPECT_EQ(w.Count<PlayerSuperBlowClearPointsCmd>(), 0);
    EXPECT_EQ(w.Count<BotsCloneRemoveCmd>(), 0);

    w.stats.superBlowCmd = true;  // pressed again while shooting: the blow starts
    EXPECT_EQ(Frame(), State::SuperBlow);
    EXPECT_FALSE(w.stats.existsSuperBlow);
    EXPECT_EQ(w.Count<PlayerSuperBlowClearPointsCmd>(), 1);
}

// A command made after the control system has run must last until the next pass, where the hero
// reads it before its removal point. CharacterAttackFly then holds him in the state. No system in
// this fixture takes it away, so the test deletes it to end the fly.
TEST_F(PlayerControlTest, AttackFlyCommandTakesTheHeroToItsTargetAndRemovesTheClones) {
    Frame();
    ecs::Entity enemy = w.world.NewEntity();
    enemy.Get<Enemy>();
    w.world.NewEntity().Get<PlayerNeedAttackFlyCmd>().target = enemy;  // made late in the previous pass
    EXPECT_EQ(Frame(), State::AttackFly);
    ASSERT_TRUE(w.HeroEntity().Has<CharacterAttackFly>());
    EXPECT_EQ(w.HeroEntity().Get<CharacterAttackFly>().targetEntity, enemy);
    EXPECT_EQ(w.Count<BotsCloneRemoveCmd>(), 1);
    EXPECT_EQ(w.Count<PlayerNeedAttackFlyCmd>(), 0) << "removed at its one-frame point";

    EXPECT_EQ(Frame(), State::AttackFly) << "while the fly lasts";
    w.HeroEntity().Del<CharacterAttackFly>();  // the fly ended
    EXPECT_EQ(Frame(), State::Idle);
}

// The fixture's scene removes clones by default, as the test before this one shows, so the flag is
// switched off here. The target is an entity without components, which is enough to start a fly.
TEST_F(PlayerControlTest, AttackFlyKeepsTheClonesWhenTheSceneSaysSo) {
    w.sceneData->isPlayerAttackFlyRemoveClones = false;
    Frame();
    w.world.NewEntity().Get<PlayerNeedAttackFlyCmd>().target = w.world.NewEntity();
    EXPECT_EQ(Frame(), State::AttackFly);
    EXPECT_EQ(w.Count<BotsCloneRemoveCmd>(), 0);
}

// The key forces the state without naming a target, so an error is logged and no
// CharacterAttackFly is added. The missing component then reads as a finished fly, which brings
// the hero back to Idle in the next frame instead of leaving him stuck.
TEST_F(PlayerControlTest, KeyOWithoutACommandIsAnInvalidTransitionThatRecovers) {
    Frame();
    engine::LogCapture log;
    engine::Input::PressKey(engine::Key::O);
    EXPECT_EQ(Frame(), State::AttackFly);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Player| invalid transition"));
    EXPECT_FALSE(w.HeroEntity().Has<CharacterAttackFly>());
    EXPECT_EQ(Frame(), State::Idle);
}

// Dying while running still goes through the exit of Move, which turns the run animation off and
// stops the filling of the clone counter. Die has no way out: releasing, steering and a living
// target are each ignored.
TEST_F(PlayerControlTest, DeathLeavesMoveAndIgnoresTheJoystickAfterwards) {
    Frame();
    Steer(1.0f);
    ASSERT_EQ(Frame(), State::Move);
    w.HeroEntity().Get<DieFlag>();
    EXPECT_EQ(Frame(), State::Die);
    EXPECT_FALSE(w.heroAnimator->GetBool("run"));
    EXPECT_TRUE(w.stats.stopFillBotCounter);
    w.joystick->ReleaseHold();
    EXPECT_EQ(Frame(), State::Die);
    Steer(1.0f);
    SeeTarget();
    EXPECT_EQ(Frame(), State::Die);
}

// Once the hero is in Die, a charged press must not reach the blow's entry step; otherwise a dead
// hero would lose his clones, ignore damage and play the strike.
TEST_F(PlayerControlTest, ADeadHeroDoesNotStrikeWithACharge) {
    Frame();
    w.HeroEntity().Get<DieFlag>();
    ASSERT_EQ(Frame(), State::Die);
    w.stats.superBlowCmd = true;
    w.stats.existsSuperBlow = true;
    EXPECT_EQ(Frame(), State::Die);
    EXPECT_FALSE(w.stats.superBlowCmd) << "the press is dropped";
    EXPECT_EQ(w.Count<BotsCloneRemoveCmd>(), 0);
    EXPECT_FALSE(w.HeroEntity().Get<Character>().ignoreDamage);
    EXPECT_FALSE(w.TakeTrigger("superBlow"));
}

// The camera's look is flattened onto the ground to give "up", and "right" is that direction
// crossed with +Y: looking along +Z gives -X, looking along -X gives -Z. Straight down nothing is
// left after flattening, so the camera's own up is used. The joystick's length is kept, 0.5 in and
// 0.5 out.
TEST(SteeringDirectionTest, RightAndUpOnTheScreenAreRightAndAwayForTheCamera) {
    engine::Scene scene;
    engine::Transform* camera = scene.CreateObject("Camera")->transform();
    struct Case {
        glm::vec3 cameraLooks;
        glm::vec2 joystick;
        glm::vec3 ground;
    };
    const Case cases[] = {
        {{0, -1, 1}, {0, 1}, {0, 0, 1}},        // behind the hero, looking down along +Z
        {{0, -1, 1}, {1, 0}, {-1, 0, 0}},       // right on the screen is -X in a right-handed world
        {{-1, -1, 0}, {1, 0}, {0, 0, -1}},      // a camera looking along -X
        {{0, -1, 0}, {0, 0.5f}, {0, 0, 0.5f}},  // straight down, its up (+Z) pointing away
    };
    for (const Case& c : cases) {
        camera->SetRotation(engine::LookRotation(
            c.cameraLooks, c.cameraLooks.y == -1 ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0)));
        const glm::vec3 got = SteeringDirection(c.joystick, camera);
        EXPECT_NEAR(glm::distance(got, c.ground), 0, 1e-4f) << c.cameraLooks.x << " " << c.cameraLooks.z;
    }
    // Without a camera the result is the same as for one looking along +Z, so steering also works
    // in a scene that has none.
    EXPECT_NEAR(glm::distance(SteeringDirection({1, 0}, nullptr), glm::vec3(-1, 0, 0)), 0, 1e-6f);
}

}  // namespace
