// The clone counter's label: "{living}/{cap}", written in the first frame and then only in the
// frames the number of living clones changes.
#include "game/hud/ui_bot_bar_widget_system.h"

#include <gtest/gtest.h>

#include "support/hud_world.h"

namespace {

using client::testing::HudWorld;
using namespace client;

TEST(UI_BotBarWidgetSystem, RewritesTheLabelOnlyInTheFramesTheCountChanges) {
    HudWorld w;
    w.Add<UI_BotBarWidgetSystem>();
    w.Start();
    ASSERT_EQ(w.Count<BotBarWidget>(), 1);
    EXPECT_EQ(w.world.GetFilter<ecs::Inc<BotBarWidget>>().Get1(0).cachedCount, -1);
    w.canvas->botClonePopup->worldBotsCountLabel->text = "scene";
    w.Frame();
    EXPECT_EQ(w.CloneLabel(), "0/50");  // the first frame always writes

    // A label that is not rewritten keeps whatever it holds.
    auto frameShows = [&](const char* expected) {
        w.canvas->botClonePopup->worldBotsCountLabel->text = "untouched";
        w.Frame();
        EXPECT_EQ(w.CloneLabel(), expected);
    };
    frameShows("untouched");
    ecs::Entity a = w.world.NewEntity();
    a.Get<Bot_PlayerClone>();
    w.world.NewEntity().Get<Bot_PlayerClone>();
    frameShows("2/50");
    frameShows("untouched");
    a.Get<DieFlag>();
    frameShows("1/50");
    frameShows("untouched");
}

}  // namespace
