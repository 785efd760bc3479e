// The fail: the hero's death closes the level, sets the slow-down goal, cuts to the death camera
// and starts the fail screen's countdown, which runs on the slowed game time; once shown, the
// screen is shown again every frame.
#include "game/flow/game_fail_system.h"

#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "game/data/sounds.h"
#include "support/level_end_world.h"

namespace {

using client::testing::LevelEndWorld;
using namespace client;

TEST(GameFailSystem, TheHerosDeathSlowsTheGameCutsToTheDeathCameraAndShowsTheScreenOnSlowTime) {
    LevelEndWorld w;
    w.config.delayShowFailScreen = 0.5f;
    w.Start(2);
    w.Frame(0.25f);
    EXPECT_TRUE(w.Playing());
    w.Kill(w.hero);
    w.Frame(0.25f);  // frame N: 0.25 of the delay counted at full speed; the scale eases to 0.75
    EXPECT_FALSE(w.Playing());
    EXPECT_EQ(w.time.goalTimeScale, 0.5f);
    EXPECT_EQ(w.DieCameraPriority(), 11);
    EXPECT_TRUE(w.JoystickShown());
    EXPECT_EQ(engine::Time::timeScale(), 0.75f);
    w.Frame(0.25f);  // N+1: 0.1875 counted, 0.0625 left; the scale reaches 0.5
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);
    EXPECT_EQ(w.Count<TimerCmd>(), 1);
    w.Frame(0.25f);  // N+2: runs out
    EXPECT_EQ(w.Count<TimerCmd>(), 0);
    EXPECT_FALSE(w.FailShown());
    w.Frame(0.25f);  // N+3: shown
    EXPECT_TRUE(w.FailShown());
    w.sceneData->failScreen->SetActive(false);
    w.Frame(0.25f);
    EXPECT_TRUE(w.FailShown());  // again, every frame
    EXPECT_EQ(w.Count<GameFailTimerFlag>(), 1);
    EXPECT_FALSE(w.WinShown());
}

TEST(GameFailSystem, TheFailStingPlaysOnceAsTheHeroFalls) {
    engine::AudioCapture sounds;
    LevelEndWorld w;
    w.Start(2);
    w.Frame();
    w.Kill(w.hero);
    for (int i = 0; i < 50; ++i) w.Frame(0.1f);
    EXPECT_EQ(sounds.played(), std::vector{static_cast<engine::SoundId>(Sound::Fail)});
}

TEST(GameFailSystem, KillingTheEnemiesAfterTheFailIsNoWin) {
    LevelEndWorld w;
    w.Start(1);
    w.Kill(w.hero);
    w.Frame();
    w.KillAll();
    w.Frame();
    EXPECT_EQ(w.Count<WinScreenShowCmd>(), 0);
    EXPECT_TRUE(w.JoystickShown());
}

}  // namespace
