// The HUD's buttons: "fail.try_again" replays the level, "win.next" goes on (once per click),
// "super_blow" raises the hero's flag; other names, and names in another case, do nothing.
#include "game/hud/ui_click_router_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/level_load_system.h"
#include "support/hud_world.h"
#include "support/level_schedule_part.h"

namespace {

using client::testing::HudWorld;
using namespace client;

struct RecordingLoader : SceneLoader {
    std::vector<std::string> scenes;
    void LoadScene(const std::string& name) override { scenes.push_back(name); }
};

void Click(HudWorld& w, const std::string& name) {
    w.world.NewEntity().Get<engine::UiClickEvent>().widgetName = name;
}

TEST(UI_ClickRouterSystem, RoutesEachButtonByItsExactName) {
    HudWorld w;
    w.Add<UI_ClickRouterSystem>();
    w.Start();
    for (const char* name : {"Win.Next", "win.next ", "Joystick Area", "super_blow", "fail.try_again"})
        Click(w, name);
    w.Frame();
    EXPECT_EQ(w.Count<LevelNextCmd>(), 0);
    EXPECT_EQ(w.Count<LevelLoadCurrentCmd>(), 1);
    EXPECT_TRUE(w.stats.superBlowCmd);
    EXPECT_EQ(w.Count<engine::UiClickEvent>(), 5);  // the schedule's removal point takes them
}

TEST(UI_ClickRouterSystem, TwoNextClicksInOneFrameGoTwoLevelsOn) {
    HudWorld w;
    LevelConfig config{5};
    RecordingLoader loader;
    w.levelState.currentLevel = 1;
    client::testing::AddLevelScheduleEntries(w.systems, {"UI_ClickRouterSystem", "LevelLoadSystem"});
    w.systems.Inject(&config).Inject<SceneLoader>(&loader);
    w.Start();
    Click(w, "win.next");
    Click(w, "win.next");
    w.Frame();
    EXPECT_EQ(w.levelState.currentLevel, 3);
    EXPECT_EQ(loader.scenes, (std::vector<std::string>{"lvl2", "lvl3"}));
}

}  // namespace
