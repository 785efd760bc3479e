// Virtual cameras and the brain as scene objects: following with the transposer's offset, the
// brain switching to the higher-priority camera with a blend, and the view a frame is drawn from.
#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/internal/camera_module.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

// A hero, a main camera with a brain, and two virtual cameras of which the follow camera starts
// with the higher priority. The pointers belong to objects in the scene and are not to be used
// after its teardown.
struct Rig : ::testing::Test {
    Scene scene{"rig"};
    GameObject* hero = nullptr;
    GameObject* main = nullptr;
    CameraBrain* brain = nullptr;
    VirtualCamera* follow = nullptr;
    VirtualCamera* death = nullptr;

    void SetUp() override {
        // Time is global, so it is reset before and after each test; otherwise the slowed time
        // scale of one test would carry over into the next.
        Time::Reset();
        hero = scene.CreateObject("Hero");
        hero->transform()->SetPosition({2, 0, 3});
        main = scene.CreateObject("Main Camera");
        main->AddComponent<Camera>();
        brain = main->AddComponent<CameraBrain>();
        // One second, so the frame lengths in the tests read directly as fractions of a blend.
        brain->defaultBlend = 1.0f;
        follow = scene.CreateObject("cmPlayer")->AddComponent<VirtualCamera>();
        follow->priority = 10;
        follow->follow = hero->transform();
        follow->lookAt = hero->transform();
        follow->followOffset = {0, 6, -6};
        follow->fieldOfView = 42;
        death = scene.CreateObject("cmPlayerDie")->AddComponent<VirtualCamera>();
        death->priority = 5;
        death->gameObject()->transform()->SetPosition({20, 3, 3});
    }
    void TearDown() override {
        scene.Teardown();
        Time::Reset();
    }
    // Time moves first, because the brain advances its blend by the step of the current frame.
    void Frame(float dt) {
        Time::BeginFrame(dt);
        CameraModule::PlaceMainCamera();
    }
    glm::vec3 MainPosition() const { return main->transform()->position(); }
};

TEST_F(Rig, MainCameraFollowsTheHeroAtTheTransposersOffsetLookingAtHim) {
    Frame(0.1f);
    EXPECT_EQ(brain->Live(), follow);
    // The first live camera is taken without a blend: hero (2, 0, 3) plus offset (0, 6, -6).
    EXPECT_EQ(MainPosition(), glm::vec3(2, 6, -3));
    const glm::vec3 toHero = glm::normalize(glm::vec3(0, -6, 6));
    EXPECT_NEAR(glm::dot(main->transform()->forward(), toHero), 1.0f, 1e-4f);

    // The live virtual camera's field of view is carried over to the real camera.
    EXPECT_FLOAT_EQ(main->GetComponent<Camera>()->fieldOfView, 42.0f);

    follow->GetTransposer()->followOffset.y = 9;  // the game raises the camera
    hero->transform()->SetPosition({4, 0, 3});
    Frame(0.1f);
    EXPECT_EQ(MainPosition(), glm::vec3(4, 9, -3));
}

TEST_F(Rig, RaisingTheDeathCameraTo11SwitchesTheBrainWithABlend) {
    // Makes the follow camera live first; without this frame the death camera would be the first
    // one taken, and there would be nothing to blend from.
    Frame(0.1f);
    death->priority = 11;
    Frame(0.5f);
    EXPECT_EQ(brain->Live(), death);
    EXPECT_TRUE(brain->Blending());
    const glm::vec3 half = MainPosition();
    EXPECT_NEAR(half.x, (2.0f + 20.0f) / 2.0f, 1e-3f);  // eased blend, halfway in time and place
    Frame(0.5f);
    EXPECT_FALSE(brain->Blending());
    EXPECT_EQ(MainPosition(), glm::vec3(20, 3, 3));

    death->gameObject()->SetActive(false);  // gone: back to the follow camera
    Frame(0.1f);
    // The live camera changes at once, even though the move back is only beginning.
    EXPECT_EQ(brain->Live(), follow);
}

TEST_F(Rig, FramesAreSeenFromTheMainCameraOrFromTheBrainsObjectWithoutOne) {
    Frame(0.1f);
    CameraView v = MainView();
    EXPECT_EQ(v.position, MainPosition());
    EXPECT_FLOAT_EQ(v.fieldOfView, 42.0f);
    EXPECT_FLOAT_EQ(v.farPlane, main->GetComponent<Camera>()->farClipPlane);

    // With no enabled camera, the view falls back to the brain's object, which must go on being
    // placed each frame.
    main->GetComponent<Camera>()->SetEnabled(false);
    hero->transform()->SetPosition({4, 0, 3});
    Frame(0.1f);
    v = MainView();
    EXPECT_EQ(v.position, glm::vec3(4, 6, -3)) << "the brain's object, where it placed it";
    EXPECT_FLOAT_EQ(v.fieldOfView, 42.0f) << "with the live camera's lens";
}

TEST_F(Rig, TheBlendRunsOnRealTimeWhenTheGameIsSlowed) {
    Frame(0.1f);
    Time::SetTimeScale(0.5f);
    death->priority = 11;
    Frame(0.5f);
    // Two half-second frames finish the one-second blend in real time; at half speed, game time
    // would have reached just 0.5 s.
    Frame(0.5f);
    EXPECT_FALSE(brain->Blending());
}

}  // namespace
}  // namespace engine
