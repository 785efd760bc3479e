// The win: the frame in which no enemy is left alive closes the level, hides the joystick, sends
// the clones away and starts the countdown of the win screen, which shows in the frame after the
// countdown runs out. It comes before the fail test, so a hero who falls with the last enemy wins.
#include "game/flow/game_win_system.h"

#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "game/data/sounds.h"
#include "support/level_end_world.h"

namespace {

using client::testing::LevelEndWorld;
using namespace client;

TEST(GameWinSystem, TheLastEnemyDownEndsTheLevelAndTheScreenFollowsItsDelay) {
    LevelEndWorld w;
    w.config.delayShowWinScreen = 0.5f;
    w.Start(2);
    w.Kill(w.enemies[0]);
    w.Frame(0.25f);
    EXPECT_TRUE(w.Playing());  // one is still alive
    w.Kill(w.enemies[1]);
    w.Frame(0.25f);  // frame N: the win; its countdown already counted once
    EXPECT_FALSE(w.Playing());
    EXPECT_FALSE(w.JoystickShown());
    EXPECT_EQ(w.Count<BotsCloneRemoveCmd>(), 1);
    EXPECT_EQ(w.Count<WinScreenShowCmd>(), 1);
    EXPECT_FALSE(w.WinShown());
    w.Frame(0.25f);  // N+1: the countdown runs out
    EXPECT_FALSE(w.WinShown());
    w.Frame(0.25f);  // N+2: shown, and the marker's entity is gone
    EXPECT_TRUE(w.WinShown());
    EXPECT_EQ(w.Count<WinScreenShowCmd>(), 0);
    EXPECT_FALSE(w.FailShown());
}

TEST(GameWinSystem, ALevelWithoutEnemiesIsWonInItsFirstFrame) {
    LevelEndWorld w;
    w.Start(0);
    w.Frame();
    EXPECT_FALSE(w.Playing());
    EXPECT_EQ(w.Count<WinScreenShowCmd>(), 1);
}

TEST(GameWinSystem, AScreenDelayOfZeroShowsTheScreenInTheNextFrame) {
    LevelEndWorld w;
    w.config.delayShowWinScreen = 0;
    w.Start(1);
    w.KillAll();
    w.Frame();
    EXPECT_FALSE(w.WinShown());
    EXPECT_EQ(w.Count<TimerCmd>(), 0);  // removed in the frame it was added
    w.Frame();
    EXPECT_TRUE(w.WinShown());
}

TEST(GameWinSystem, WinsOverTheHeroFallingInTheSameFrame) {
    LevelEndWorld w;
    w.Start(1);
    w.KillAll();
    w.Kill(w.hero);
    w.Frame();
    EXPECT_FALSE(w.Playing());
    EXPECT_EQ(w.Count<WinScreenShowCmd>(), 1);
    EXPECT_EQ(w.Count<GameFailTimerFlag>(), 0);
    EXPECT_EQ(w.time.goalTimeScale, 1.0f);
    EXPECT_EQ(w.DieCameraPriority(), 5);
}

TEST(GameWinSystem, TheWinStingPlaysOnceAsTheLevelEndsAndNoFailStingFollows) {
    engine::AudioCapture sounds;
    LevelEndWorld w;
    w.Start(1);
    w.Frame();
    EXPECT_TRUE(sounds.played().empty());
    w.KillAll();
    w.Kill(w.hero);
    for (int i = 0; i < 50; ++i) w.Frame(0.1f);
    EXPECT_EQ(sounds.played(), std::vector{static_cast<engine::SoundId>(Sound::Win)});
}

TEST(GameWinSystem, TheHeroDyingAfterTheWinChangesNothing) {
    LevelEndWorld w;
    w.config.delayShowWinScreen = 0;
    w.Start(1);
    w.KillAll();
    w.Frame();
    w.Kill(w.hero);
    for (int i = 0; i < 200; ++i) w.Frame();
    EXPECT_TRUE(w.WinShown());
    EXPECT_FALSE(w.FailShown());
    EXPECT_EQ(w.Count<GameFailTimerFlag>(), 0);
    EXPECT_EQ(w.time.goalTimeScale, 1.0f);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(w.DieCameraPriority(), 5);
}

}  // namespace
