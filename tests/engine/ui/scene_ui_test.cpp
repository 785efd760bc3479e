// The UI as scene objects: canvases gathered from the hierarchy, input through the engine's Input
// state, buttons, the joystick behaviour with keys, script clicks, health bars.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/camera/camera_brain.h"
#include "engine/camera/internal/camera_module.h"
#include "engine/core/input.h"
#include "engine/render/draw_list.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/health_bar.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/screen_canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_module.h"

namespace engine {
namespace {

// Stands in for the UiEmitter: any behaviour on the canvas object that takes UI actions.
class SinkRecorder : public Behaviour, public UiActionSink {
  public:
    std::vector<std::string> log;
    void OnUiAction(const UiAction& a) override {
        if (a.kind == UiActionKind::Click) log.push_back("click:" + std::string(a.widget));
        if (a.kind == UiActionKind::PointerDown) log.push_back("down:" + std::string(a.widget));
    }
};

RectTransform* Rect(GameObject* o, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 size = {0, 0}) {
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->sizeDelta = size;
    return rt;
}

// A 1000 x 500 screen with the canvas at that reference size: layout values are pixels.
struct SceneHud : ::testing::Test {
    Scene scene{"hud"};
    UiModule ui;
    GameObject* hud = nullptr;
    GameObject* winScreen = nullptr;
    GameObject* next = nullptr;
    GameObject* stickObject = nullptr;
    SinkRecorder* sink = nullptr;
    Joystick* stick = nullptr;

    void SetUp() override {
        Input::Reset();
        Input::SetScreenSize({1000, 500});
        hud = scene.CreateObject("HUD");
        auto* canvas = hud->AddComponent<ScreenCanvas>();
        canvas->referenceResolution = {1000, 500};
        sink = hud->AddComponent<SinkRecorder>();

        stickObject = scene.CreateObject("joystick", 0, hud->transform());
        Rect(stickObject, {0, 0}, {1, 0.5f});  // the lower half
        stick = stickObject->AddComponent<Joystick>();
        stick->radius = 100;

        winScreen = scene.CreateObject("winScreen", 0, hud->transform());
        Rect(winScreen, {0, 0}, {1, 1});
        winScreen->AddComponent<Image>()->color = {0, 0, 0, 0.5f};
        next = scene.CreateObject("win.next", 0, winScreen->transform());
        Rect(next, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 80});  // 400..600 x 210..290
        next->AddComponent<Image>();
        next->AddComponent<Button>();
        next->AddComponent<Text>()->text = "Next";
        winScreen->SetActive(false);
    }
    void TearDown() override {
        scene.Teardown();
        Input::Reset();
    }
    void Frame() {
        ui.ProcessInput();
        Input::BeginFrame();
    }
};

TEST_F(SceneHud, ATapOnAShownButtonClicksWithTheObjectsName) {
    Input::BeginFrame();
    Input::PointerDown(3, {500, 250});  // the screen is hidden: nothing there to hear it
    Input::PointerUp(3, {500, 250});
    Frame();
    EXPECT_TRUE(sink->log.empty());

    winScreen->SetActive(true);
    Input::PointerDown(3, {500, 250});
    Input::PointerUp(3, {500, 250});  // down and up within one frame
    Frame();
    EXPECT_EQ(sink->log, (std::vector<std::string>{"down:win.next", "click:win.next"}));

    UiDrawList list;
    UiModule::BuildDrawList(list);
    ASSERT_EQ(list.items.size(), 3u);  // backdrop, button image, its label
    EXPECT_EQ(list.items[2].text, "Next");
}

TEST_F(SceneHud, ScriptClicksReportMissingHiddenAndDisabledWidgets) {
    EXPECT_EQ(UiModule::Click("win.next"), ClickResult::Hidden);
    EXPECT_EQ(UiModule::Click("no.such"), ClickResult::NotFound);
    winScreen->SetActive(true);
    next->GetComponent<Button>()->interactable = false;
    EXPECT_EQ(UiModule::Click("win.next"), ClickResult::Disabled);
    next->GetComponent<Button>()->interactable = true;
    EXPECT_EQ(UiModule::Clickable("win.next"), ClickResult::Clicked);
    EXPECT_EQ(UiModule::Click("win.next"), ClickResult::Clicked);
    EXPECT_EQ(sink->log, (std::vector<std::string>{"click:win.next"}));
    scene.Destroy(next);  // gone at the end of the frame: a later click finds nothing
    scene.EndOfFrame();
    EXPECT_EQ(UiModule::Click("win.next"), ClickResult::NotFound);
}

// A menu that must answer while the game stands still hears the canvas beside the emitter: every sink
// on the canvas object gets each action, in their order there, and one that comes later is heard too.
TEST_F(SceneHud, EverySinkOnTheCanvasObjectHearsEachAction) {
    winScreen->SetActive(true);
    ASSERT_EQ(UiModule::Click("win.next"), ClickResult::Clicked);
    auto* second = hud->AddComponent<SinkRecorder>();
    ASSERT_EQ(UiModule::Click("win.next"), ClickResult::Clicked);
    EXPECT_EQ(sink->log, (std::vector<std::string>{"click:win.next", "click:win.next"}));
    EXPECT_EQ(second->log, (std::vector<std::string>{"click:win.next"}));
}

TEST_F(SceneHud, JoystickFollowsTheFingerAndTheKeysAndLetsGoWhenHidden) {
    Input::BeginFrame();
    Input::PointerDown(1, {300, 100});
    Frame();
    EXPECT_TRUE(stick->Dragged());
    EXPECT_EQ(stick->Direction(), glm::vec2(0, 0));
    Input::PointerMove(1, {300, 150});
    Frame();
    EXPECT_FLOAT_EQ(stick->Direction().y, 0.5f);
    Input::PointerUp(1, {300, 150});
    Frame();
    EXPECT_FALSE(stick->Dragged());

    Input::PressKey(Key::W);
    Input::PressKey(Key::Right);
    Frame();
    EXPECT_TRUE(stick->Dragged());
    EXPECT_NEAR(stick->Direction().x, 0.70711f, 1e-4f);
    EXPECT_NEAR(stick->Direction().y, 0.70711f, 1e-4f);
    EXPECT_EQ(UiModule::FindJoystick(), stick);

    stickObject->SetActive(false);  // the win hides the joystick while keys are still held
    EXPECT_FALSE(stick->Dragged());
    Frame();
    EXPECT_FALSE(stick->Dragged());
    EXPECT_EQ(stick->Direction(), glm::vec2(0, 0));
    EXPECT_EQ(UiModule::FindJoystick(), nullptr);  // a script cannot hold what is not on screen
}

TEST_F(SceneHud, APressGoesToTheTopmostCanvasOnly) {
    GameObject* popup = scene.CreateObject("Popup");
    popup->AddComponent<ScreenCanvas>()->sortOrder = 5;
    auto* popupSink = popup->AddComponent<SinkRecorder>();
    GameObject* ok = scene.CreateObject("popup.ok", 0, popup->transform());
    Rect(ok, {0, 0}, {1, 1});
    ok->AddComponent<Button>();
    winScreen->SetActive(true);

    Input::BeginFrame();
    Input::PointerDown(2, {500, 250});
    Input::PointerUp(2, {500, 250});
    Frame();
    EXPECT_EQ(popupSink->log, (std::vector<std::string>{"down:popup.ok", "click:popup.ok"}));
    EXPECT_TRUE(sink->log.empty());
}

// A tool's batch keeps one layout through the input step; a canvas that goes meanwhile is not asked.
TEST_F(SceneHud, ABatchLaysOutOnceUntilACanvasComesOrGoes) {
    {
        UiModule::Batch batch;
        EXPECT_EQ(UiModule::Clickable("win.next"), ClickResult::Hidden);
        winScreen->SetActive(true);  // no one changes the scene in a batch: the layout stands
        EXPECT_EQ(UiModule::Clickable("win.next"), ClickResult::Hidden);
        Frame();
        EXPECT_EQ(UiModule::Clickable("win.next"), ClickResult::Hidden);

        GameObject* popup = scene.CreateObject("Popup");
        popup->AddComponent<ScreenCanvas>()->sortOrder = 5;
        Rect(scene.CreateObject("popup.ok", 0, popup->transform()), {0, 0}, {1, 1})
            ->gameObject()
            ->AddComponent<Button>();
        EXPECT_EQ(UiModule::Clickable("popup.ok"), ClickResult::Clicked);
        EXPECT_EQ(UiModule::Clickable("win.next"), ClickResult::Clicked) << "laid out anew";
        hud->SetActive(false);
        EXPECT_EQ(UiModule::Clickable("win.next"), ClickResult::NotFound);
    }
    hud->SetActive(true);
    EXPECT_EQ(UiModule::Clickable("win.next"), ClickResult::Clicked);
}

// Each layout keeps what the one before found in the tree; what changed since must still be seen.
TEST_F(SceneHud, ALayoutSeesObjectsAndPartsThatCameSinceTheLastOne) {
    GameObject* badge = scene.CreateObject("badge", 0, hud->transform());
    EXPECT_EQ(UiModule::Clickable("badge"), ClickResult::NotFound);
    Rect(badge, {0, 0}, {1, 1})->gameObject()->AddComponent<Button>();
    EXPECT_EQ(UiModule::Clickable("badge"), ClickResult::Clicked) << "a RectTransform came to a known object";

    scene.Destroy(badge);
    scene.EndOfFrame();
    EXPECT_EQ(UiModule::Clickable("badge"), ClickResult::NotFound);
    GameObject* plain = scene.CreateObject("plain", 0, hud->transform());  // may take the freed place
    EXPECT_EQ(UiModule::Clickable("plain"), ClickResult::NotFound);
    GameObject* medal = scene.CreateObject("medal", 0, plain->transform());
    Rect(medal, {0, 0}, {1, 1})->gameObject()->AddComponent<Button>();
    EXPECT_EQ(UiModule::Clickable("medal"), ClickResult::Clicked);

    GameObject* popup = scene.CreateObject("Popup");
    popup->AddComponent<ScreenCanvas>()->sortOrder = 5;
    Rect(scene.CreateObject("popup.ok", 0, popup->transform()), {0, 0}, {1, 1})
        ->gameObject()
        ->AddComponent<Button>();
    EXPECT_EQ(UiModule::Click("popup.ok"), ClickResult::Clicked);  // no one hears it yet
    auto* popupSink = popup->AddComponent<SinkRecorder>();
    EXPECT_EQ(UiModule::Click("popup.ok"), ClickResult::Clicked);
    EXPECT_EQ(popupSink->log, (std::vector<std::string>{"click:popup.ok"})) << "a sink that came later hears";
}

TEST(HealthBar, FacesTheMainCameraAfterTheBrainPlacedItAndDrawsItsImagesFill) {
    Scene scene{"bars"};
    GameObject* cam = scene.CreateObject("Main Camera");
    cam->AddComponent<CameraBrain>();
    cam->transform()->SetPosition({0, 10, -10});
    GameObject* bar = scene.CreateObject("bar");
    bar->transform()->SetPosition({0, 2, 0});
    bar->AddComponent<Image>()->fillAmount = 0.4f;
    auto* hb = bar->AddComponent<HealthBar>();

    CameraModule::PlaceMainCamera();  // no virtual camera: the camera stays put
    HealthBar::FaceCameras();
    const glm::vec3 toCamera = glm::normalize(glm::vec3(0, 8, -10));
    EXPECT_NEAR(glm::dot(bar->transform()->forward(), toCamera), 1.0f, 1e-4f);

    std::vector<WorldBar> draws;
    HealthBar::CollectDraws(draws);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_FLOAT_EQ(draws[0].fill, 0.4f);
    EXPECT_EQ(draws[0].size, hb->size);

    bar->SetActive(false);  // a dead character's bar is hidden
    draws.clear();
    HealthBar::CollectDraws(draws);
    EXPECT_TRUE(draws.empty());
    scene.Teardown();
}

}  // namespace
}  // namespace engine
