// The level label: "Level {n}" with the level counter, written once when the scene starts.
#include "game/hud/ui_level_label_system.h"

#include <gtest/gtest.h>

#include "support/hud_world.h"

namespace {

using client::testing::HudWorld;
using namespace client;

TEST(UI_LevelLabelSystem, IsWrittenOncePerScene) {
    HudWorld w;
    w.levelState.currentLevel = 3;
    w.Add<UI_LevelLabelSystem>();
    w.Start();
    EXPECT_EQ(w.sceneData->levelLabel->text, "Level 3");
    w.levelState.currentLevel = 4;  // "win.next": the next scene writes it
    w.Frame();
    EXPECT_EQ(w.sceneData->levelLabel->text, "Level 3");
}

TEST(UI_LevelLabelSystem, TheTutorialIsLevelZero) {
    HudWorld w;
    w.Add<UI_LevelLabelSystem>();
    w.Start();
    EXPECT_EQ(w.sceneData->levelLabel->text, "Level 0");
}

}  // namespace
