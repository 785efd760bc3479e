// The super blow's charge: one point per enemy death up to the hero's pointsForSuperBlow, shown on
// the button's bar; the button unlocks and the blow is offered at full charge; a clear order empties
// it, wiping a death counted in the same run.
#include "game/combat/player_super_blow_fill_system.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/views/hud_views.h"
#include "game/views/player_view.h"
#include "moves_world.h"

namespace {

using namespace client;
using client::moves_testing::MovesWorld;

class PlayerSuperBlowFillSystemTest : public ::testing::Test {
  protected:
    PlayerSuperBlowFillSystemTest() {
        w.sceneData->playerView = w.scene.CreateObject("Hero")->AddComponent<PlayerView>();
        engine::GameObject* object = w.scene.CreateObject("super_blow");
        button = object->AddComponent<UI_SuperBlowBtnView>();
        object->AddComponent<engine::Image>()->sprite = "as_the_layout_sets_it";
        button->button = object->AddComponent<engine::Button>();
        button->barImage =
            w.scene.CreateObject("Charge", 0, object->transform())->AddComponent<engine::Image>();
        button->unlockSprite = "on";
        button->lockSprite = "off";
        w.canvas->superBlowBtn = button;
        w.Add<PlayerSuperBlowFillSystem>();
        w.OneFrame<EnemyDieEvent>();  // where the level puts it: after this system, before the deaths
        w.Start();
    }
    void Deaths(int n) {
        for (int i = 0; i < n; ++i) w.world.NewEntity().Get<EnemyDieEvent>();
    }
    float Bar() const { return button->barImage->fillAmount; }
    bool Unlocked() const {
        return button->button->interactable && button->button->targetImage()->sprite == "on";
    }

    MovesWorld w;
    UI_SuperBlowBtnView* button = nullptr;
};

TEST_F(PlayerSuperBlowFillSystemTest, TenDeathsChargeTheBlowAndTheEleventhChangesNothing) {
    for (int death = 1; death <= 11; ++death) {
        SCOPED_TRACE(death);
        Deaths(1);
        w.Frame(0.02f);
        const int points = death < 10 ? death : 10;
        EXPECT_EQ(w.stats.superBlowPoints, points);
        EXPECT_NEAR(Bar(), 0.1f * static_cast<float>(points), 1e-6f);
        EXPECT_EQ(Unlocked(), death >= 10);
        EXPECT_EQ(w.stats.existsSuperBlow, death >= 10);
        EXPECT_EQ(button->button->targetImage()->sprite, death >= 10 ? "on" : "off");
    }
}

TEST_F(PlayerSuperBlowFillSystemTest, DeathsOfOneFrameCountOneEach) {
    Deaths(3);
    w.Frame(0.02f);
    EXPECT_EQ(w.stats.superBlowPoints, 3);
    EXPECT_NEAR(Bar(), 0.3f, 1e-6f);
    w.Frame(0.02f);  // the events went at their removal point
    EXPECT_EQ(w.stats.superBlowPoints, 3);
}

TEST_F(PlayerSuperBlowFillSystemTest, TheClearOrderEmptiesTheChargeAndWipesADeathOfTheSameRun) {
    Deaths(10);
    w.Frame(0.02f);
    ASSERT_TRUE(Unlocked());
    w.stats.existsSuperBlow = false;  // the hero's control took the blow
    w.world.NewEntity().Get<PlayerSuperBlowClearPointsCmd>();
    Deaths(1);
    w.Frame(0.02f);
    EXPECT_EQ(w.stats.superBlowPoints, 0);
    EXPECT_EQ(Bar(), 0);
    EXPECT_FALSE(Unlocked());
    EXPECT_EQ(w.Count<PlayerSuperBlowClearPointsCmd>(), 0);
    EXPECT_FALSE(w.stats.existsSuperBlow);  // full again for a moment: no blow for an empty bar
    Deaths(1);
    w.Frame(0.02f);
    EXPECT_EQ(w.stats.superBlowPoints, 1);
}

}  // namespace
