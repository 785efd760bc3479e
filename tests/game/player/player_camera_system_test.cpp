// The follow camera's height: a goal of 6 m with no clones up to 12 m at the cap, recomputed only
// on a clone's arrival or death, approached at 1 m per second of frame time.
#include "game/player/player_camera_system.h"

#include <gtest/gtest.h>

#include "engine/camera/virtual_camera.h"
#include "support/hero_world.h"

namespace {

using namespace client;
using client::testing::HeroWorld;

// The tests call Start themselves, so they can still change the scene's height or follow type
// before the system reads them.
class PlayerCameraSystemTest : public ::testing::Test {
  protected:
    PlayerCameraSystemTest() {
        camera = w.scene.CreateObject("PlayerCamera")->AddComponent<engine::VirtualCamera>();
        camera->followOffset = {0, 6, -6};
        w.sceneData->playerCamera = camera;
        w.sceneData->playerCameraFollowOffsetType = PlayerCameraFollowOffsetType::WithCountPlayerClone;
        w.hero->botsCloneMaxCount = 50;
        w.Add<PlayerCameraSystem>();
        // The removal points follow the system, so it sees an event once before the event is taken
        // away.
        w.OneFrame<Bot_PCloneNewEvent>();
        w.OneFrame<Bot_PCloneDieEvent>();
    }
    // However many clones are added, at most one event is sent. The goal must therefore come from
    // counting living clones, not from counting events.
    std::vector<ecs::Entity> AddClones(int n, bool announce) {
        std::vector<ecs::Entity> out;
        for (int i = 0; i < n; ++i) {
            out.push_back(w.world.NewEntity());
            out.back().Get<Bot_PlayerClone>();
        }
        if (announce) w.world.NewEntity().Get<Bot_PCloneNewEvent>();
        return out;
    }
    float Height() const { return camera->followOffset.y; }

    HeroWorld w;
    engine::VirtualCamera* camera;
};

// The goal is 6 + 6 * 25 / 50 = 9. At 1 metre per second a frame of 0.5 seconds climbs 0.5, so the
// 3 metres take six frames and the last two show that the height stops there.
TEST_F(PlayerCameraSystemTest, HalfTheCapRaisesTheCameraToNineAtOneMetrePerSecond) {
    w.Start();
    EXPECT_FLOAT_EQ(w.cameraService.goalOffsetY, 6) << "the scene's height";
    EXPECT_EQ(w.cameraService.transposer, camera->GetTransposer());
    AddClones(25, true);
    const float heights[] = {6.5f, 7, 7.5f, 8, 8.5f, 9, 9, 9};
    for (float h : heights) {
        w.Frame(0.5f);
        EXPECT_FLOAT_EQ(w.cameraService.goalOffsetY, 9);
        EXPECT_FLOAT_EQ(Height(), h);
    }
    EXPECT_FLOAT_EQ(camera->followOffset.x, 0) << "only the height moves";
    EXPECT_FLOAT_EQ(camera->followOffset.z, -6);
}

// 60 living clones would give 6 + 6 * 60 / 50 = 13.2, which is held at 12. Marking 35 of them dead
// leaves 25, but the goal drops to 9 only when a die event asks for a new count.
TEST_F(PlayerCameraSystemTest, TheGoalChangesOnlyWithACloneEventAndStaysAtTwelveBeyondTheCap) {
    w.Start();
    AddClones(10, false);
    w.Frame(0.5f);
    EXPECT_FLOAT_EQ(w.cameraService.goalOffsetY, 6) << "no event, no new goal";
    std::vector<ecs::Entity> clones = AddClones(50, true);
    w.Frame(0.5f);
    EXPECT_FLOAT_EQ(w.cameraService.goalOffsetY, 12);

    for (int i = 0; i < 35; ++i) clones[static_cast<std::size_t>(i)].Get<DieFlag>();  // removed, no event
    w.Frame(0.5f);
    EXPECT_FLOAT_EQ(w.cameraService.goalOffsetY, 12);
    w.world.NewEntity().Get<Bot_PCloneDieEvent>();  // 25 live clones left
    w.Frame(0.5f);
    EXPECT_FLOAT_EQ(w.cameraService.goalOffsetY, 9);
}

// With the follow type on, 40 clones would set a goal of 10.8. The exact comparison shows that not
// even a small step is taken away from 7.25.
TEST_F(PlayerCameraSystemTest, WithoutTheFollowTypeTheSceneHeightStaysExactly) {
    w.sceneData->playerCameraFollowOffsetType = PlayerCameraFollowOffsetType::None;
    camera->followOffset.y = 7.25f;
    w.Start();
    AddClones(40, true);
    for (int i = 0; i < 10; ++i) w.Frame(0.5f);
    EXPECT_EQ(Height(), 7.25f);
}

}  // namespace
