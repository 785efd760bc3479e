// The hero's run stopping reaches the tutorial: the flag becomes a stop command in the next frame
// and the one-frame BotsCloneAccumulateStopEvent in the frame after, only while a level is played.
// The fill-and-release gathering releases its clones as one batch on the same stop.
#include "game/army/player_bot_added_system.h"

#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "game/army/bot_player_clone_spawn_system.h"
#include "game/player/player_controll1_system.h"
#include "game/player/player_init_system.h"
#include "support/hero_world.h"

namespace {

using namespace client;
using client::testing::HeroWorld;

constexpr float kDt = 0.25f;

// Counts, per frame, the stop events a system placed after the control sees.
class StopEventProbe : public ecs::System {
  public:
    void Run() override { seen.push_back(_events.GetEntitiesCount()); }
    std::vector<int> seen;

  private:
    ecs::Filter<ecs::Inc<BotsCloneAccumulateStopEvent>> _events{this};
};

class PlayerBotAddedSystemTest : public ::testing::Test {
  protected:
    PlayerBotAddedSystemTest() {
        w.AddFromLevel({"PlayerInitSystem", "removal of BotsCloneAccumulateStopEvent", "PlayerBotAddedSystem",
                        "PlayerControll1System", "Bot_PlayerCloneSpawnSystem"});
        probe = &w.Add<StopEventProbe>();
        w.Start();
        gameState = w.world.NewEntity();
        gameState.Get<GameState>();
        w.Frame(kDt);  // the hero is in Idle
    }
    // Runs, stops, and reports what the probe saw from the frame of the stop on.
    std::vector<int> RunAndStop() {
        w.joystick->Hold({0, 1});
        w.Frame(kDt);
        w.joystick->ReleaseHold();
        probe->seen.clear();
        for (int i = 0; i < 4; ++i) w.Frame(kDt);
        return probe->seen;
    }

    HeroWorld w;
    StopEventProbe* probe;
    ecs::Entity gameState;
};

TEST_F(PlayerBotAddedSystemTest, LeavingMoveRaisesOneStopEventTwoFramesLater) {
    EXPECT_EQ(RunAndStop(), (std::vector<int>{0, 0, 1, 0}));
    EXPECT_FALSE(w.hero->fillStartPartilces->activeSelf());
    EXPECT_FALSE(w.hero->fillMaxPartilces->activeSelf());
    EXPECT_TRUE(w.hero->fillStopPartilces->activeSelf());
    EXPECT_EQ(w.Count<Player_AccumulateBotsStopCmd>(), 0);
}

TEST_F(PlayerBotAddedSystemTest, AfterTheLevelEndedAStopMakesNothing) {
    gameState.Destroy();
    EXPECT_EQ(RunAndStop(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_TRUE(w.stats.stopFillBotCounter) << "the flag stays raised";
    EXPECT_FALSE(w.hero->fillStopPartilces->activeSelf());
}

TEST_F(PlayerBotAddedSystemTest, FillAndReleaseGathersOneBatchOnTheStop) {
    w.hero->speedFillBotBar = 0.25f;
    w.hero->maxBotsForOneFill = 3;
    w.counter->countBotsLabel = w.scene.CreateObject("Count")->AddComponent<engine::Text>();
    w.stats.beginFillBotCounter = true;
    w.Frame(kDt);
    EXPECT_FALSE(w.stats.beginFillBotCounter);
    ASSERT_EQ(w.Count<Player_BotsAccumulate>(), 1);
    EXPECT_TRUE(w.hero->fillStartPartilces->activeSelf());
    for (int i = 0; i < 3; ++i) w.Frame(kDt);  // 0.75 s fill three clones
    const Player_BotsAccumulate& acc = w.world.GetFilter<ecs::Inc<Player_BotsAccumulate>>().Get1(0);
    EXPECT_FLOAT_EQ(acc.fillValue, 1);
    EXPECT_EQ(acc.currentCount, 3);
    EXPECT_EQ(w.counter->countBotsLabel->text, "3");
    EXPECT_FALSE(w.hero->fillStartPartilces->activeSelf());
    EXPECT_TRUE(w.hero->fillMaxPartilces->activeSelf());

    w.stats.stopFillBotCounter = true;
    w.Frame(kDt);  // the stop command
    w.Frame(kDt);  // the release and the first clone of the batch
    EXPECT_EQ(w.Count<Player_BotsAccumulate>(), 0);
    EXPECT_EQ(w.counter->countBotsLabel->text, "0");
    EXPECT_FLOAT_EQ(w.counter->barImage->fillAmount, 0);
    EXPECT_EQ(w.LiveClones(), 1);
    w.Frame(kDt);
    w.Frame(kDt);
    EXPECT_EQ(w.LiveClones(), 3);
    EXPECT_EQ(w.Count<PlayerCloneCmd>(), 0) << "the batch goes after its last clone";
    // Three different points of the ring.
    auto& clones = w.world.GetFilter<ecs::Inc<Bot_PlayerClone, Character>>();
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b)
            EXPECT_NE(clones.Get2(a).transform->position(), clones.Get2(b).transform->position());
}

}  // namespace
