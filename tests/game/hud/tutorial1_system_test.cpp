// The first tutorial: page 0 from the first frame, page 1 once the gathering has made its first
// clone, page 2 at the hero's next stop; one page turn per frame, a stop before the first clone
// ignored, and nothing at all in a scene without the tutorial.
#include "game/hud/tutorial1_system.h"

#include <gtest/gtest.h>

#include "support/hud_world.h"

namespace {

using client::testing::HudWorld;
using namespace client;

// What the gathering makes in a pass before the tutorial's place; the level's removal points
// take it away again in the next pass.
template <class Event>
void FrameWith(HudWorld& w) {
    ecs::Entity e = w.world.NewEntity();
    e.Get<Event>();
    w.Frame();
    e.Destroy();
}

TEST(Tutorial1System, TurnsOnePagePerStepAndIgnoresAStopBeforeTheFirstClone) {
    HudWorld w;
    w.sceneData->isActiveTutorial1 = true;
    w.Add<Tutorial1System>();
    w.Start();
    EXPECT_TRUE(w.canvas->tutorial1Popup->gameObject()->activeSelf());
    ASSERT_EQ(w.Count<Tutorial1>(), 1);
    FrameWith<Bot_PCloneNewEvent>(w);  // the first frame only shows page 0, whatever happens in it
    EXPECT_EQ(w.Pages(), "100");
    FrameWith<BotsCloneAccumulateStopEvent>(w);
    EXPECT_EQ(w.Pages(), "100");  // a stop before any clone
    w.Frame();
    EXPECT_EQ(w.Pages(), "100");
    FrameWith<Bot_PCloneNewEvent>(w);
    EXPECT_EQ(w.Pages(), "010");
    FrameWith<Bot_PCloneNewEvent>(w);
    EXPECT_EQ(w.Pages(), "010");  // more clones do not end the second wait
    FrameWith<BotsCloneAccumulateStopEvent>(w);
    EXPECT_EQ(w.Pages(), "001");
    EXPECT_EQ(w.Count<Tutorial1>(), 0);
    FrameWith<BotsCloneAccumulateStopEvent>(w);
    EXPECT_EQ(w.Pages(), "001");  // stays until the scene ends
    EXPECT_TRUE(w.canvas->tutorial1Popup->gameObject()->activeSelf());
}

TEST(Tutorial1System, AFilledAccumulationAlsoEndsTheFirstWait) {
    HudWorld w;
    w.sceneData->isActiveTutorial1 = true;
    w.Add<Tutorial1System>();
    w.Start();
    w.Frame();
    ecs::Entity record = w.world.NewEntity();
    record.Get<Player_BotsAccumulate>().currentCount = 0;
    w.Frame();
    EXPECT_EQ(w.Pages(), "100");
    record.Get<Player_BotsAccumulate>().currentCount = 1;
    w.Frame();
    EXPECT_EQ(w.Pages(), "010");
}

TEST(Tutorial1System, ASceneWithoutTheTutorialIsLeftAlone) {
    HudWorld w;
    w.Add<Tutorial1System>();
    w.Start();
    FrameWith<Bot_PCloneNewEvent>(w);
    EXPECT_EQ(w.Count<Tutorial1>(), 0);
    EXPECT_FALSE(w.canvas->tutorial1Popup->gameObject()->activeSelf());
    EXPECT_EQ(w.Pages(), "111");  // as the scene made them
}

}  // namespace
