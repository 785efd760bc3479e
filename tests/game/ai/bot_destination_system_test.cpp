// Walking bots to a target: orders taken every frame, evaluations every 0.3 s of frame time, stop
// inside the stop distance, give up after three pushes in the band just outside it.
#include "game/ai/bot_destination_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/time.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_module.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene.h"
#include "game/views/character_view.h"

namespace {

using namespace client;

// Runs the destination system alone against a real nav mesh and agent. Frame advances only the
// clock and the systems, so with the bot at the origin the x given to PlaceTarget is its distance
// from the target.
class BotDestinationSystemTest : public ::testing::Test {
  protected:
    BotDestinationSystemTest() : systems(world) {
        engine::Time::Reset();
        // The cap on a frame's delta is raised to one second so that the 0.5 s frames of the
        // throttle cases count in full.
        engine::Time::SetMaximumDeltaTime(1.0f);
        engine::GameObject* floor = scene.CreateObject("Floor");
        // A box one unit high centred at -0.5 has its top at y = 0. It reaches 30 units each way,
        // so the farthest target used, at x = 16, is still above the floor.
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->size = {60, 1, 60};
        floor->AddComponent<engine::NavMeshStatic>();

        engine::GameObject* object = scene.CreateObject("Bot");
        agent = object->AddComponent<engine::NavMeshAgent>();
        view = object->AddComponent<CharacterView>();
        view->navAgent = agent;
        target = scene.CreateObject("Hero")->transform();
        nav.crowd();  // the mesh is built and the agent joins

        bot = world.NewEntity();
        Character& ch = bot.Get<Character>();
        ch.transform = object->transform();
        ch.view = view;
        ch.navAgent = agent;

        systems.Add(std::make_unique<BotDestinationSystem>());
        systems.Init();
    }
    // The clock is static and outlives the fixture, so it is reset for whichever test runs next.
    ~BotDestinationSystemTest() override { engine::Time::Reset(); }

    // Get adds the command when the bot has none, so this works both for a first order and for a
    // new one to a bot that is already following.
    void Order(float stop, float stopIfNoWay) {
        auto& cmd = bot.Get<BotDestinationCmd>();
        cmd.target = target;
        cmd.stopDisance = stop;
        cmd.stopDistanceIfNoWay = stopIfNoWay;
    }
    // The clock moves first because the systems read this frame's delta while they run.
    void Frame(float dt = 0.1f) {
        engine::Time::BeginFrame(dt);
        systems.Run();
    }
    // Three frames of 0.1 s: one evaluation.
    void Evaluation() {
        // Any three frames in a row hold exactly one evaluation, wherever in the period they
        // begin. After a single Frame that took the order, the evaluation falls on the second of
        // these three and the last one already counts toward the next.
        for (int i = 0; i < 3; ++i) Frame();
    }
    void PlaceTarget(float distance) { target->SetPosition({distance, 0, 0}); }
    // Both the view's flag and the agent must agree. Either one alone reporting a halt makes this
    // false.
    bool Walking() const { return view->isMove && !agent->isStopped(); }
    // The destination lies on the mesh, a little above the floor.
    bool AimedAtTarget() const {
        // Height is left out of the comparison. The 0.05 tolerance is smaller than the 0.1 steps
        // by which the tests move the target, so an old destination does not pass for a new one.
        const glm::vec3 d = agent->destination() - target->position();
        return std::abs(d.x) < 0.05f && std::abs(d.z) < 0.05f;
    }

    // Members are destroyed in reverse order: the systems go before the world they were built on,
    // and the scene with its agent goes before the nav module.
    engine::NavModule nav;
    engine::Scene scene;
    ecs::World world;
    ecs::Systems systems;
    engine::NavMeshAgent* agent;
    CharacterView* view;
    engine::Transform* target;
    ecs::Entity bot;
};

TEST_F(BotDestinationSystemTest, WalksAtTheFirstEvaluationReAimsAndStopsInsideTheStopDistance) {
    PlaceTarget(10);
    Order(2, 4);
    Frame();
    EXPECT_FALSE(bot.Has<BotDestinationCmd>()) << "taken in the frame it arrived";
    ASSERT_TRUE(bot.Has<BotDestinationState>());
    // The state's isMove means the bot still wants to reach its target, while the view's isMove
    // means it is walking now. The two differ here and again when a bot gives up.
    EXPECT_TRUE(bot.Get<BotDestinationState>().isMove);
    EXPECT_FALSE(view->isMove) << "no movement ordered with the command";
    Frame();
    Frame();  // 0.3 s: the first evaluation
    EXPECT_TRUE(Walking());
    EXPECT_TRUE(AimedAtTarget());

    PlaceTarget(12);
    Frame();
    Frame();
    EXPECT_FALSE(AimedAtTarget()) << "between evaluations the agent keeps its old destination";
    Frame();
    EXPECT_TRUE(AimedAtTarget());

    // 1.5 is inside the stop distance of 2, so this is an arrival: the walk ends and the wish to
    // move is cleared as well.
    PlaceTarget(1.5f);
    Evaluation();
    EXPECT_FALSE(Walking());
    EXPECT_FALSE(bot.Get<BotDestinationState>().isMove);
}

// With distances 2 and 4 the band is between them. Targets at 3.1, 3.2 and 3.3 raise ticksRadius2
// to 1, 2 and 3, and the fourth evaluation stops the bot.
TEST_F(BotDestinationSystemTest, GivesUpAfterThreePushesInTheBandAndStartsOverBeyondIt) {
    PlaceTarget(3);
    Order(2, 4);
    Frame();
    for (int push = 1; push <= 3; ++push) {
        PlaceTarget(3 + 0.1f * static_cast<float>(push));  // a new point each time shows the re-aim
        Evaluation();
        EXPECT_TRUE(Walking()) << "push " << push;
        EXPECT_TRUE(AimedAtTarget()) << "push " << push;
        EXPECT_EQ(bot.Get<BotDestinationState>().ticksRadius2, push);
    }
    Evaluation();
    EXPECT_FALSE(Walking()) << "given up in the band";
    EXPECT_TRUE(bot.Get<BotDestinationState>().isMove) << "still trying to reach the target";
    Evaluation();
    EXPECT_FALSE(Walking());

    // 6 lies beyond the outer distance of 4, which clears the counter. Without that, the return to
    // 3 below would find the pushes used up and the bot would stay put.
    PlaceTarget(6);
    Evaluation();
    EXPECT_TRUE(Walking());
    EXPECT_EQ(bot.Get<BotDestinationState>().ticksRadius2, 0);
    PlaceTarget(3);
    Evaluation();
    EXPECT_TRUE(Walking()) << "the counter started over";
}

TEST_F(BotDestinationSystemTest, AStandingBotResumesOneEvaluationAfterTheTargetLeaves) {
    PlaceTarget(1);
    Order(2, 4);
    Frame();
    Frame();
    Frame();  // arrived at the first evaluation
    ASSERT_FALSE(bot.Get<BotDestinationState>().isMove);
    PlaceTarget(2);  // exactly the stop distance: not far enough to resume
    Evaluation();
    EXPECT_FALSE(bot.Get<BotDestinationState>().isMove);
    // Past 2 the evaluation only sets the state's isMove. The walk itself comes from the next
    // evaluation, which finds that flag already set.
    PlaceTarget(2.1f);
    Evaluation();
    EXPECT_TRUE(bot.Get<BotDestinationState>().isMove);
    EXPECT_FALSE(Walking()) << "the walk is ordered one evaluation later";
    Evaluation();
    EXPECT_TRUE(Walking());
}

TEST_F(BotDestinationSystemTest, ANewOrderKeepsTheBandCounterButANewStateStartsAtZero) {
    PlaceTarget(3);
    Order(2, 4);
    Frame();
    // Three evaluations push and the fourth gives up, which leaves the counter at its limit for
    // the new order.
    for (int i = 0; i < 4; ++i) Evaluation();
    ASSERT_FALSE(Walking());
    Order(2, 4);  // a new order while following: the bot gives up again at once
    Evaluation();
    EXPECT_FALSE(Walking());
    EXPECT_GE(bot.Get<BotDestinationState>().ticksRadius2, 3);

    bot.Del<BotDestinationState>();  // the clone went to fight; its storage may be reused
    Order(2, 4);
    // No evaluation falls in this frame, so the zero checked next is what the creation of the
    // state left and not the result of a later reset.
    Frame();
    EXPECT_EQ(bot.Get<BotDestinationState>().ticksRadius2, 0);
    Frame();
    Frame();
    EXPECT_TRUE(Walking()) << "pushed again in the band";
}

struct ThrottleCase {
    float dt;
    std::vector<bool> evaluated;  // per frame after the order
};
// GoogleTest finds this by its name and prints the delta instead of the raw bytes of the struct.
void PrintTo(const ThrottleCase& c, std::ostream* out) {
    *out << "dt " << c.dt;
}

class BotDestinationThrottleTest : public BotDestinationSystemTest,
                                   public ::testing::WithParamInterface<ThrottleCase> {};

TEST_P(BotDestinationThrottleTest, EvaluatesOnceTheFrameTimeReachesThePeriod) {
    const ThrottleCase& c = GetParam();
    PlaceTarget(10);
    Order(2, 4);
    Frame(0.0f);  // taken, no time passes
    for (std::size_t f = 0; f < c.evaluated.size(); ++f) {
        // The target moves one unit every frame, so the agent is aimed at it only if this very
        // frame evaluated. An aim left from an earlier frame is at least one unit off.
        PlaceTarget(10 + static_cast<float>(f) + 1);
        Frame(c.dt);
        EXPECT_EQ(AimedAtTarget(), c.evaluated[f]) << "frame " << f + 1;
    }
}

// The remainder is dropped at each evaluation, so 0.25 s frames evaluate every second frame.
INSTANTIATE_TEST_SUITE_P(FrameDeltas, BotDestinationThrottleTest,
                         ::testing::Values(ThrottleCase{0.1f, {false, false, true, false, false, true}},
                                           ThrottleCase{0.15f, {false, true, false, true}},  // half
                                           ThrottleCase{0.25f, {false, true, false, true}},
                                           ThrottleCase{0.5f, {true, true, true}}),
                         [](const ::testing::TestParamInfo<ThrottleCase>& c) {
                             // Hundredths of a second keep the names distinct and free of the
                             // decimal point that a test name may not contain: 0.15 becomes
                             // Delta15cs.
                             return "Delta" + std::to_string(static_cast<int>(c.param.dt * 100)) + "cs";
                         });

TEST_F(BotDestinationSystemTest, ADeadBotKeepsItsStateButIsNotEvaluated) {
    PlaceTarget(10);
    Order(2, 4);
    Evaluation();
    ASSERT_TRUE(Walking());
    bot.Get<DieFlag>();
    // At distance 1 a living bot would arrive and stop, so the walk going on below shows that the
    // evaluation was skipped.
    PlaceTarget(1);
    Evaluation();
    EXPECT_TRUE(bot.Has<BotDestinationState>());
    EXPECT_TRUE(bot.Get<BotDestinationState>().isMove);
    EXPECT_TRUE(Walking()) << "neither stopped nor moved";
}

}  // namespace
