// The autoplay pilot's decisions on small situations: what the hands do in one frame.
#include "game/tools/pilot.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include <glm/geometric.hpp>

namespace {

using client::Pilot;
using client::PilotEnemy;
using client::PilotInput;
using client::PilotSituation;
using State = client::Player::State;

// Both hand checks compare strictly with this value, so a push of exactly 0.265 counts neither as
// a touch nor as a run.
constexpr float kRunThreshold = 0.265f;  // the length of joystick push that makes the hero run

// The neutral base of most situations: an idle hero at the origin with full health and no enemies,
// so each test sets just what it is about. The second coordinate of a position is the world's z.
PilotSituation Level(int clones = 0) {
    PilotSituation s;
    s.levelInPlay = true;
    s.heroState = State::Idle;
    s.hero = {0.0f, 0.0f};
    s.heroHealth = s.heroMaxHealth = 5;
    s.heroSight = 7.0f;
    s.superBlowRadius = 4.0f;
    s.cloneCap = 50;
    s.levelScenes = 2;
    // The clones share one spot 1.5 behind the hero; the cases vary their number, not their
    // places.
    for (int i = 0; i < clones; ++i) s.clones.push_back({0.0f, -1.5f});
    return s;
}

// Its sight of 6 is shorter than the hero's 7 set in Level, so a grunt at distance 8 is out of
// sight for both sides, and one at 4 is in sight for both.
PilotEnemy Grunt(float x, float z) {
    PilotEnemy e;
    e.position = {x, z};
    e.sight = 6.0f;
    return e;
}

// Sees 9 far, beyond the hero's 7, so it can notice him before he sees it.
PilotEnemy Shooter(float x, float z) {
    PilotEnemy e = Grunt(x, z);
    e.sight = 9.0f;
    e.ranged = true;
    return e;
}

PilotEnemy WaitingBrute(float x, float z) {
    PilotEnemy e = Grunt(x, z);
    e.needsFinish = e.waitsForFinish = true;
    return e;
}

// LetGo is a joystick without a value, which differs from a zero push: Touch demands a length
// above 0 and below kRunThreshold, Run a length above it.
enum class Hands { LetGo, Touch, Run };

struct DecisionCase {
    const char* name;
    // A function rather than a finished value, so the situation is built inside the running test
    // and not while the table is initialised.
    std::function<PilotSituation()> situation;
    Hands hands;
    std::optional<glm::vec2> towards;  // the held direction, when it matters
    // Set it just for rows that expect Touch or Run: the check needs a held joystick and fails
    // without one.
    std::string click;
    // Rows that leave this out still assert something: that the key is not pressed.
    bool keyO = false;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DecisionCase; a failing row is then reported by its name.
void PrintTo(const DecisionCase& c, std::ostream* out) {
    *out << c.name;
}

class PilotDecision : public testing::TestWithParam<DecisionCase> {};

TEST_P(PilotDecision, HandsAsAPlayerWouldUseThem) {
    const DecisionCase& c = GetParam();
    // A new pilot for each row, so the table covers first decisions alone; what a pilot remembers
    // between frames is covered by the separate tests below.
    Pilot pilot;
    const PilotInput in = pilot.Decide(c.situation(), 0.02f);
    switch (c.hands) {
        case Hands::LetGo:
            EXPECT_FALSE(in.joystick.has_value());
            break;
        case Hands::Touch:
            // ASSERT, not EXPECT: the next lines dereference the optional, so the test must stop
            // here when it is empty.
            ASSERT_TRUE(in.joystick.has_value());
            EXPECT_GT(glm::length(*in.joystick), 0.0f);
            EXPECT_LT(glm::length(*in.joystick), kRunThreshold);
            break;
        case Hands::Run:
            ASSERT_TRUE(in.joystick.has_value());
            EXPECT_GT(glm::length(*in.joystick), kRunThreshold);
            break;
    }
    if (c.towards) {
        ASSERT_TRUE(in.joystick.has_value());
        // A dot product of unit vectors above 0.95 allows about 18 degrees of deviation. A zero
        // push would normalise to NaN and fail the comparison.
        EXPECT_GT(glm::dot(glm::normalize(*in.joystick), glm::normalize(*c.towards)), 0.95f)
            << in.joystick->x << ", " << in.joystick->y;
    }
    // Compared in every row, so an empty string in the table asserts that no button is tapped.
    EXPECT_EQ(in.click, c.click);
    EXPECT_EQ(in.pressAttackFlyKey, c.keyO);
}

const DecisionCase kDecisions[] = {
    {"NoLevelLetsGo", [] { return PilotSituation{}; }, Hands::LetGo, {}, ""},
    {"WinScreenTapsNext",
     [] {
         PilotSituation s = Level();
         s.levelInPlay = false;
         s.nextShown = true;
         return s;
     },
     Hands::LetGo,
     {},
     "win.next"},
    {"FailScreenTapsTryAgain",
     [] {
         PilotSituation s;
         s.retryShown = true;
         return s;
     },
     Hands::LetGo,
     {},
     "fail.try_again"},
    {"FarEnemyRunsTowardItGathering",
     [] {
         PilotSituation s = Level();
         s.enemies = {Grunt(0, 20)};
         return s;
     },
     Hands::Run, glm::vec2(0, 1), ""},
    {"JustOutOfSightWithTooFewStandsAndGathers",
     [] {
         // Distance 8 lies outside the hero's sight of 7, and one clone is too few: he holds a
         // light push towards the enemy instead of running.
         PilotSituation s = Level(1);
         s.enemies = {Grunt(0, 8)};
         return s;
     },
     Hands::Touch, glm::vec2(0, 1), ""},
    {"InSightWithTooFewBacksOff",
     [] {
         PilotSituation s = Level(1);
         s.enemies = {Grunt(0, 4)};
         return s;
     },
     Hands::Run, glm::vec2(0, -1), ""},
    {"ArmyBigEnoughWalksIn",
     [] {
         // Same distance as with one clone above; the four extra clones alone turn the touch into
         // a run.
         PilotSituation s = Level(5);
         s.enemies = {Grunt(0, 8)};
         return s;
     },
     Hands::Run, glm::vec2(0, 1), ""},
    {"ArmyInReachLetsGoToFight",
     [] {
         PilotSituation s = Level(5);
         s.enemies = {Grunt(0, 4)};
         return s;
     },
     Hands::LetGo,
     {},
     ""},
    {"AGroupWantsABiggerArmy",
     [] {
         // Three grunts against four clones: the wished army grows with the group.
         PilotSituation s = Level(4);
         s.enemies = {Grunt(0, 8), Grunt(1, 9), Grunt(-1, 9)};
         return s;
     },
     Hands::Touch, glm::vec2(0, 1), ""},
    {"AHurtHeroWantsABiggerArmy",
     [] {
         // Differs from ArmyBigEnoughWalksIn in health alone, 3 of 5, and that makes five clones
         // too few.
         PilotSituation s = Level(5);
         s.heroHealth = 3;
         s.enemies = {Grunt(0, 8)};
         return s;
     },
     Hands::Touch, glm::vec2(0, 1), ""},
    {"ACapBelowTheWishIsEnough",
     [] {
         PilotSituation s = Level(3);
         // The army is already at its cap, so waiting for more would never end; he fights three
         // grunts with three clones.
         s.cloneCap = 3;
         s.enemies = {Grunt(0, 4), Grunt(1, 5), Grunt(-1, 5)};
         return s;
     },
     Hands::LetGo,
     {},
     ""},
    {"AWaitingBruteIsWalkedToWithoutAnArmy",
     [] {
         PilotSituation s = Level(0);
         s.enemies = {WaitingBrute(0, 10)};
         return s;
     },
     Hands::Run, glm::vec2(0, 1), ""},
    {"FinishOfferedStandingTouchesAndPressesO",
     [] {
         PilotSituation s = Level(3);
         s.enemies = {WaitingBrute(0, 3)};
         s.finishOffered = true;
         return s;
     },
     Hands::Touch,
     {},
     "",
     true},
    {"FinishOfferedRunningRunsOn",
     [] {
         // The same offer as in the row before, but to a running hero: he keeps running and the
         // key stays up.
         PilotSituation s = Level(3);
         s.heroState = State::Move;
         s.enemies = {WaitingBrute(0, 3)};
         s.finishOffered = true;
         return s;
     },
     Hands::Run,
     {},
     ""},
    {"FinishOfferedShootingStaysLetGo",
     [] {
         PilotSituation s = Level(3);
         s.heroState = State::Attack;
         s.enemies = {WaitingBrute(0, 3)};
         s.finishOffered = true;
         return s;
     },
     Hands::LetGo,
     {},
     ""},
    {"ChargedBlowOnACrowdIsTapped",
     [] {
         PilotSituation s = Level(6);
         s.heroState = State::Attack;
         s.superBlowReady = true;
         // Distances are about 2.2, 2.2 and 3, so all three stand within the blow's radius of 4.
         s.enemies = {Grunt(1, 2), Grunt(-1, 2), Grunt(0, 3)};
         return s;
     },
     Hands::LetGo,
     {},
     "super_blow"},
    {"ChargedBlowIsKeptWhileTheArmyHoldsAFewOff",
     [] {
         PilotSituation s = Level(6);
         s.heroState = State::Attack;
         s.superBlowReady = true;
         // One grunt is within the radius of 4 and the other is at 12, so a blow would reach a
         // single enemy while six clones still stand.
         s.enemies = {Grunt(1, 2), Grunt(0, 12)};
         return s;
     },
     Hands::LetGo,
     {},
     ""},
    {"ChargedBlowSavesAHeroWithoutAnArmy",
     [] {
         PilotSituation s = Level(0);
         s.superBlowReady = true;
         s.enemies = {Grunt(1, 2)};
         return s;
     },
     Hands::Touch,
     {},
     "super_blow"},
};

INSTANTIATE_TEST_SUITE_P(Situations, PilotDecision, testing::ValuesIn(kDecisions),
                         [](const testing::TestParamInfo<DecisionCase>& c) {
                             // GoogleTest builds the test's name from this, so a row's name must
                             // be unique and hold no spaces or punctuation.
                             return std::string(c.param.name);
                         });

TEST(Pilot, TapsAnEndScreenOnceWhileItShows) {
    Pilot pilot;
    PilotSituation s;
    s.nextShown = true;
    EXPECT_EQ(pilot.Decide(s, 0.02f).click, "win.next");
    // The situation is unchanged, so the missing second tap shows that the pilot remembers the
    // first.
    EXPECT_EQ(pilot.Decide(s, 0.02f).click, "");
    s.nextShown = false;
    pilot.Decide(s, 0.02f);
    s.retryShown = true;
    EXPECT_EQ(pilot.Decide(s, 0.02f).click, "fail.try_again");
}

TEST(Pilot, ALostLevelIsPlayedAgainWithABiggerArmy) {
    Pilot pilot;
    // The same situation as the ArmyInReachLetsGoToFight row, where a new pilot lets go; any
    // difference here comes from the loss it remembers.
    PilotSituation fight = Level(5);
    fight.enemies = {Grunt(0, 4)};
    PilotSituation lost;
    lost.retryShown = true;
    ASSERT_EQ(pilot.Decide(lost, 0.02f).click, "fail.try_again");
    // Five clones were enough the first time; now he backs off to gather more.
    const PilotInput again = pilot.Decide(fight, 0.02f);
    ASSERT_TRUE(again.joystick.has_value());
    // The grunt stands at +z, so a negative y is a push away from it.
    EXPECT_LT(again.joystick->y, 0.0f);
    // A win ends the caution.
    PilotSituation won;
    won.nextShown = true;
    pilot.Decide(won, 0.02f);
    EXPECT_FALSE(pilot.Decide(fight, 0.02f).joystick.has_value());
}

TEST(Pilot, KeepsStillForATappedBlowUntilTheHeroTakesIt) {
    Pilot pilot;
    PilotSituation s = Level(0);
    s.heroState = State::Move;
    s.superBlowReady = true;
    s.enemies = {Grunt(1, 2)};
    ASSERT_EQ(pilot.Decide(s, 0.02f).click, "super_blow");
    // The hero still runs for the two passes the tap needs to reach him; the button shows charged.
    for (int frame = 0; frame < 2; ++frame) {
        // superBlowReady is still true here, as in the frame of the tap, so a pilot without memory
        // would tap again.
        const PilotInput in = pilot.Decide(s, 0.02f);
        EXPECT_EQ(in.click, "") << frame;
        ASSERT_TRUE(in.joystick.has_value());
        EXPECT_GT(glm::length(*in.joystick), kRunThreshold);
    }
}

TEST(Pilot, FightsOnWhileEnemiesAreCloseThenMovesOn) {
    Pilot pilot;
    PilotSituation s = Level(5);
    s.enemies = {Grunt(0, 4)};
    ASSERT_FALSE(pilot.Decide(s, 0.02f).joystick.has_value());
    EXPECT_EQ(pilot.mode(), Pilot::Mode::Fight);
    // The army falls below the wish mid-fight: it does not turn away from enemies it is fighting.
    s.clones.resize(1);
    // One clone against a grunt at 4 makes a new pilot back off, as InSightWithTooFewBacksOff
    // shows; a pilot already in Fight stays.
    EXPECT_FALSE(pilot.Decide(s, 0.02f).joystick.has_value());
    // That one is down; the next group is far off.
    s.enemies = {Grunt(0, 30)};
    // 40 frames of 0.02 are 0.8 seconds; the test asks for the change to Gather by then, not at
    // once.
    for (int frame = 0; frame < 40; ++frame) pilot.Decide(s, 0.02f);
    EXPECT_EQ(pilot.mode(), Pilot::Mode::Gather);
    EXPECT_TRUE(pilot.Decide(s, 0.02f).joystick.has_value());
}

TEST(Pilot, AHeroWithoutArmyHurtInAFightBacksOffToGather) {
    Pilot pilot;
    PilotSituation s = Level(5);
    s.enemies = {Grunt(0, 4)};
    // This first decision starts the fight, so what follows tests leaving it: no clones left and
    // health at 3 of 5.
    pilot.Decide(s, 0.02f);
    s.clones.clear();
    s.heroHealth = 3;
    const PilotInput in = pilot.Decide(s, 0.02f);
    EXPECT_EQ(pilot.mode(), Pilot::Mode::Retreat);
    ASSERT_TRUE(in.joystick.has_value());
    EXPECT_LT(in.joystick->y, 0.0f);
}

TEST(Pilot, AChargedBlowIsCarriedToTheEnemyWhenTheArmyIsSpent) {
    Pilot pilot;
    PilotSituation s = Level(5);
    // At distance 6 the grunt is outside the blow's radius of 4, so the blow has to be carried to
    // it first.
    s.enemies = {Grunt(0, 6)};
    pilot.Decide(s, 0.02f);
    ASSERT_EQ(pilot.mode(), Pilot::Mode::Fight);
    s.clones.clear();
    s.heroHealth = 3;
    s.superBlowReady = true;
    const PilotInput run = pilot.Decide(s, 0.02f);
    ASSERT_TRUE(run.joystick.has_value());
    EXPECT_GT(run.joystick->y, kRunThreshold);
    EXPECT_EQ(run.click, "");
    // Three units forward cut the gap from 6 to 3, inside the radius, and now the tap comes.
    s.hero = {0.0f, 3.0f};
    EXPECT_EQ(pilot.Decide(s, 0.02f).click, "super_blow");
}

TEST(Pilot, ShootersTooStrongForTheArmyBendItsWayToAnotherTarget) {
    PilotSituation s = Level(5);
    s.enemies = {Grunt(0, 9)};
    // Each decision is made by a new pilot, so the two directions differ through the shooters
    // alone.
    const glm::vec2 straight = *Pilot().Decide(s, 0.02f).joystick;
    // Both shooters stand to the left; from (0, 6) on the straight way the nearer is 7 away,
    // inside its sight of 9. The way therefore bends to the right, yet still leads forward.
    s.enemies = {Grunt(0, 9), Shooter(-7, 6), Shooter(-8, 7)};
    const glm::vec2 bent = *Pilot().Decide(s, 0.02f).joystick;
    EXPECT_NEAR(straight.x, 0.0f, 1e-4f);
    EXPECT_GT(bent.x, 0.15f);
    EXPECT_GT(bent.y, 0.5f);
}

TEST(Pilot, RunsTheWayRoundWhatStandsBetweenAndStraightWhereThereIsNone) {
    PilotSituation s = Level();
    s.enemies = {Grunt(0, 20)};
    glm::vec2 asked{0.0f};
    s.wayTo = [&asked](glm::vec2 to) -> std::optional<glm::vec2> {
        asked = to;
        return glm::vec2(1, 0);  // a wall ahead: the way starts to the right
    };
    glm::vec2 stick = *Pilot().Decide(s, 0.02f).joystick;
    EXPECT_EQ(asked, glm::vec2(0, 20));
    EXPECT_NEAR(stick.x, 1.0f, 1e-4f);
    // An empty answer means no way is known, and the pilot falls back to the straight line to the
    // enemy.
    s.wayTo = [](glm::vec2) -> std::optional<glm::vec2> { return std::nullopt; };
    stick = *Pilot().Decide(s, 0.02f).joystick;
    EXPECT_NEAR(stick.y, 1.0f, 1e-4f);
}

TEST(Pilot, PushesTheStickAsTheCameraShowsTheGround) {
    PilotSituation s = Level();
    s.enemies = {Grunt(20, 0)};
    // A camera looking along +z in a right-handed world has +x on its left.
    s.stickRight = {-1.0f, 0.0f};
    const glm::vec2 stick = *Pilot().Decide(s, 0.02f).joystick;
    EXPECT_NEAR(stick.x, -1.0f, 1e-4f);
    EXPECT_NEAR(stick.y, 0.0f, 1e-4f);
}

TEST(Pilot, StepsAsideWhenRunningMakesNoHeadway) {
    Pilot pilot;
    PilotSituation s = Level();
    s.heroState = State::Move;
    s.enemies = {Grunt(0, 30)};
    // The hero runs into a rock: he stays where he is for a second of running.
    for (int frame = 0; frame <= 50; ++frame) pilot.Decide(s, 0.02f);
    // The 51 calls before this one add up to 1.02 seconds in the Move state at an unchanged
    // position. Either side will do, hence the absolute value.
    const PilotInput in = pilot.Decide(s, 0.02f);
    ASSERT_TRUE(in.joystick.has_value());
    EXPECT_GT(std::abs(in.joystick->x), 0.5f);
}

}  // namespace

// Stands outside the unnamed namespace, whose helpers and using declarations stay visible in the
// rest of the file.
TEST(Pilot, RunsAChargedBlowIntoACrowdWorthMoreThanItsArmyAndCountsTheBlowsKills) {
    const auto crowd = [](int clones) {
        PilotSituation s = Level(clones);
        s.superBlowReady = true;
        // Distances are 6.5, about 7.1 and about 6.9, all beyond the radius of 4.
        s.enemies = {Grunt(0, 6.5f), Grunt(1, 7), Grunt(-1, 6.8f)};  // out of the blow's reach
        return s;
    };
    Pilot small;
    const PilotInput in = small.Decide(crowd(4), 0.02f);
    ASSERT_TRUE(in.joystick.has_value());
    EXPECT_GT(in.joystick->y, kRunThreshold) << "four clones are worth less than three grunts: in he goes";
    EXPECT_FALSE(Pilot().Decide(crowd(20), 0.02f).joystick.has_value()) << "a big army fights them instead";

    PilotSituation s = crowd(0);
    s.heroState = State::SuperBlow;
    small.Decide(s, 0.02f);
    // Two of the three grunts vanish while the hero is in SuperBlow; those are the two kills
    // expected after he has left that state.
    s.enemies.resize(1);
    small.Decide(s, 0.02f);
    s.heroState = State::Idle;
    small.Decide(s, 0.02f);
    EXPECT_EQ(small.blowStats().blows, 1);
    EXPECT_EQ(small.blowStats().kills, 2);
}

TEST(Pilot, KeepsAChargedBlowWhileShootersBeyondItsReachWouldPickOffTheHeroItLeavesAlone) {
    PilotSituation s = Level(4);
    s.superBlowReady = true;
    // All three are within 2.7, well inside the radius of 4, so without the shooter the blow is
    // tapped.
    s.enemies = {Grunt(0, 2), Grunt(1, 2.5f), Grunt(-1, 2.2f)};
    EXPECT_EQ(Pilot().Decide(s, 0.02f).click, "super_blow");
    // At 12 the shooter is beyond the blow's radius and beyond its own sight of 9, and still its
    // presence holds the tap back.
    s.enemies.push_back(Shooter(0, 12));
    EXPECT_EQ(Pilot().Decide(s, 0.02f).click, "") << "the shooter would be left to an army-less hero";
}
