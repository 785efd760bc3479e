// The progress bar: the defeated share of the level's enemies as the bar's fill and a whole
// percentage truncated toward zero, written only while the level is played.
#include "game/hud/ui_progress_bar_system.h"

#include <gtest/gtest.h>

#include <ostream>

#include "support/hud_world.h"

namespace {

using client::testing::HudWorld;
using namespace client;

struct Row {
    int start;
    int defeated;
    float fill;
    const char* label;
};
void PrintTo(const Row& r, std::ostream* out) {
    *out << r.defeated << " of " << r.start << " down";
}

class ProgressRows : public ::testing::TestWithParam<Row> {};

TEST_P(ProgressRows, ShowsTheDefeatedShare) {
    const Row row = GetParam();
    HudWorld w;
    w.Add<UI_ProgressBarSystem>();
    w.Start();
    w.world.NewEntity().Get<GameState>().startCountEnemies = row.start;
    for (int i = 0; i < row.start; ++i) {
        ecs::Entity enemy = w.world.NewEntity();
        enemy.Get<Enemy>();
        if (i < row.defeated) enemy.Get<DieFlag>();
    }
    w.Frame();
    EXPECT_FLOAT_EQ(w.sceneData->progressBarView->barImage->fillAmount, row.fill);
    EXPECT_EQ(w.sceneData->progressBarView->percentLabel->text, row.label);
}

INSTANTIATE_TEST_SUITE_P(Shares, ProgressRows,
                         ::testing::Values(Row{4, 0, 0, "0%"}, Row{4, 1, 0.25f, "25%"},
                                           Row{4, 3, 0.75f, "75%"}, Row{4, 4, 1, "100%"},
                                           Row{3, 1, 1.0f / 3, "33%"}, Row{3, 2, 2.0f / 3, "66%"},
                                           // 1 - 0.3f is a hair below 0.7 in floats
                                           Row{10, 7, 0.7f, "70%"},
                                           // a level without enemies is complete
                                           Row{0, 0, 1, "100%"}));

TEST(UI_ProgressBarSystem, FreezesOnceTheLevelHasEnded) {
    HudWorld w;
    w.Add<UI_ProgressBarSystem>();
    w.Start();
    w.world.NewEntity().Get<Enemy>();
    w.Frame();  // no GameState: the scene's values stay
    EXPECT_EQ(w.sceneData->progressBarView->barImage->fillAmount, 0.5f);
    EXPECT_EQ(w.sceneData->progressBarView->percentLabel->text, "scene");
}

}  // namespace
