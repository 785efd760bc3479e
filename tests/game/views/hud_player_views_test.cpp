// The HUD's views for the player around the fight: the pause screen with its settings, the SUPER
// button's two looks, the idle joystick that gives way to the real one, the hint card, and the
// tutorial card stepping back for the end screens. Each runs in a hosted scene's frames.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/audio/music.h"
#include "engine/camera/camera_shake.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/screen_canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_module.h"
#include "game/data/settings.h"
#include "game/views/hint_card_view.h"
#include "game/views/hud_views.h"
#include "game/views/pause_menu_view.h"
#include "support/hosted_scene.h"
#include "support/temp_folder.h"

namespace {

using namespace client;
using engine::GameObject;

// Builds small widget trees by hand, puts a view on them, drives it by clicks or direct calls, and
// steps frames of 0.02 seconds to see what it shows. Views get their widgets through public fields
// set before the first frame, while clicks find buttons by object name, so those names are part of
// the setup. Time, input, settings and the sound and shake switches are shared by the process, so
// the fixture puts them back around each test.
constexpr float kDt = 0.02f;

struct HudPlayerViews : ::testing::Test {
    // Declared first, so it is set up before the hosted scene and goes away after it. The settings
    // a test saves belong in this folder.
    testing_support::TempDataFolder data;
    client::testing::HostedScene hosted;
    engine::Scene& scene = hosted.scene;
    GameObject* hud = nullptr;

    void SetUp() override {
        engine::Time::Reset();
        engine::Input::Reset();
        Settings::Forget();
        hud = scene.CreateObject("HUD");
        hud->AddComponent<engine::ScreenCanvas>();
    }
    void TearDown() override {
        Settings::Forget();
        // The pause test leaves sound and camera shake switched off in the engine itself.
        // Forgetting the settings is not enough, so the defaults are applied again for whichever
        // test runs next.
        client::ApplySettings(Settings{});
        engine::Time::Reset();
    }
    // Without a parent the widget hangs directly under the HUD, which carries the canvas.
    GameObject* Widget(const std::string& name, GameObject* parent = nullptr) {
        GameObject* o = scene.CreateObject(name, 0, (parent ? parent : hud)->transform());
        o->AddComponent<engine::RectTransform>();
        return o;
    }
    GameObject* ButtonWidget(const std::string& name, GameObject* parent = nullptr) {
        GameObject* o = Widget(name, parent);
        o->AddComponent<engine::Image>();
        o->AddComponent<engine::Button>();
        return o;
    }
    engine::Text* Label(GameObject* parent) { return Widget("Label", parent)->AddComponent<engine::Text>(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) hosted.host.RunFrame(kDt);
    }
};

TEST_F(HudPlayerViews, PauseStopsTheGameFromTheNextFrameAndItsSwitchesAreKeptInTheSettingsFile) {
    ButtonWidget("pause");
    GameObject* screen = Widget("PauseScreen");
    ButtonWidget("pause.resume", screen);
    auto* menu = hud->AddComponent<UI_PauseMenuView>();
    menu->screen = screen;
    menu->soundLabel = Label(ButtonWidget("pause.sound", screen));
    menu->shakeLabel = Label(ButtonWidget("pause.shake", screen));
    Frames(2);
    // The screen was created active and nothing here hid it, so the view must have done so itself.
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_EQ(menu->soundLabel->text, "Sound: on");

    ASSERT_EQ(engine::UiModule::Click("pause"), engine::ClickResult::Clicked);
    EXPECT_TRUE(screen->activeSelf());
    // Taken right after the click with no frame in between, so the exact comparison below shows
    // that not even the first frame after it moves the clock.
    const double played = engine::Time::time();
    Frames(3);
    EXPECT_TRUE(engine::Time::paused());
    EXPECT_DOUBLE_EQ(engine::Time::time(), played);

    ASSERT_EQ(engine::UiModule::Click("pause.sound"), engine::ClickResult::Clicked);
    ASSERT_EQ(engine::UiModule::Click("pause.shake"), engine::ClickResult::Clicked);
    // No frame has run since the clicks: the labels and the engine's switches must change within
    // the click itself.
    EXPECT_EQ(menu->soundLabel->text, "Sound: off");
    EXPECT_EQ(menu->shakeLabel->text, "Camera shake: off");
    EXPECT_FALSE(engine::Audio::effectsOn());
    EXPECT_FALSE(engine::CameraShake::Global().enabled);
    // The sound switch covers effects only; music has its own setting and must stay as it was.
    EXPECT_TRUE(engine::Music::Global().enabled);
    Settings kept = Settings::Load();
    EXPECT_FALSE(kept.sound);
    EXPECT_FALSE(kept.cameraShake);
    EXPECT_TRUE(kept.music);

    ASSERT_EQ(engine::UiModule::Click("pause.resume"), engine::ClickResult::Clicked);
    EXPECT_FALSE(screen->activeSelf());
    Frames(1);
    EXPECT_FALSE(engine::Time::paused());
    EXPECT_GT(engine::Time::time(), played);

    // A scene torn down while paused leaves the next one playing.
    ASSERT_EQ(engine::UiModule::Click("pause"), engine::ClickResult::Clicked);
    // The pause flag belongs to the engine and outlives the menu, so the view has to release it
    // when it is destroyed. No other widget would be left to resume the game.
    scene.Destroy(hud);
    Frames(2);
    EXPECT_FALSE(engine::Time::paused());
}

TEST_F(HudPlayerViews, TheSuperButtonShowsItsLockedLookUntilChargedThenPulsesAndSaysReady) {
    GameObject* object = ButtonWidget("super_blow");
    object->GetComponent<engine::RectTransform>()->sizeDelta = {200, 200};
    auto* view = object->AddComponent<UI_SuperBlowBtnView>();
    view->button = object->GetComponent<engine::Button>();
    view->lockSprite = "locked";
    view->unlockSprite = "ready";
    view->label = Label(object);
    view->readyLabel = Widget("Ready", object)->AddComponent<engine::Text>();
    view->SetInteractable(false);
    // Runs 0.6 seconds while locked, so that a pulse starting too early would show in the size
    // check below.
    Frames(30);
    EXPECT_EQ(view->button->targetImage()->sprite, "locked");
    EXPECT_EQ(view->readyLabel->text, "");
    EXPECT_EQ(view->label->color, view->lockedLabelColor);
    EXPECT_EQ(object->GetComponent<engine::RectTransform>()->sizeDelta, glm::vec2(200, 200));

    view->SetInteractable(true);
    float widest = 0;
    // Covers about one full pulse and samples the width on every frame, so the peak is met
    // wherever in the period it lies.
    for (int i = 0; i < static_cast<int>(view->pulsePeriod / kDt); ++i) {
        Frames(1);
        widest = std::max(widest, object->GetComponent<engine::RectTransform>()->sizeDelta.x);
    }
    EXPECT_EQ(view->button->targetImage()->sprite, "ready");
    EXPECT_EQ(view->readyLabel->text, "READY");
    EXPECT_EQ(view->label->color, view->readyLabelColor);
    // Frames may straddle the exact peak, hence the tolerance of one unit. A pulseScale of 0.1,
    // for example, would call for a width near 220.
    EXPECT_NEAR(widest, 200 * (1 + view->pulseScale), 1.0f);

    view->SetInteractable(false);
    Frames(1);
    // One frame is enough to return to exactly 200, so locking the button in mid-pulse can't leave
    // it enlarged.
    EXPECT_EQ(object->GetComponent<engine::RectTransform>()->sizeDelta, glm::vec2(200, 200));
}

TEST_F(HudPlayerViews, TheIdleJoystickHidesWhileTheRealOneIsHeld) {
    GameObject* area = Widget("Joystick Area");
    area->GetComponent<engine::RectTransform>()->anchorMax = {1, 1};
    auto* stick = area->AddComponent<engine::Joystick>();
    GameObject* ghost = Widget("Ghost");
    auto* ring = ghost->AddComponent<engine::Image>();
    // The ring is made faint while the knob keeps full alpha. With two different values, the
    // checks after the release show that each image gets back its own alpha and not a common one.
    ring->color.a = 0.2f;
    auto* knob = Widget("Knob", ghost)->AddComponent<engine::Image>();
    ghost->AddComponent<UI_IdleJoystickView>();
    Frames(2);
    EXPECT_FLOAT_EQ(ring->color.a, 0.2f);
    stick->Hold({0, 1});
    Frames(1);
    EXPECT_FLOAT_EQ(ring->color.a, 0.0f);
    EXPECT_FLOAT_EQ(knob->color.a, 0.0f);
    stick->ReleaseHold();
    Frames(1);
    EXPECT_FLOAT_EQ(ring->color.a, 0.2f);
    EXPECT_FLOAT_EQ(knob->color.a, 1.0f);
}

TEST_F(HudPlayerViews, AHintCardShowsOneHintAtATimeForItsSeconds) {
    GameObject* holder = Widget("Hint");
    GameObject* card = Widget("Card", holder);
    auto* view = holder->AddComponent<UI_HintCardView>();
    view->card = card;
    view->label = card->AddComponent<engine::Text>();
    view->showSeconds = 1.0f;
    // Only this text is set, which is what makes the "ranged" hint below unavailable.
    view->bruteText = "Finish the brute";
    Frames(1);
    EXPECT_EQ(UI_HintCardView::Current(), view);
    EXPECT_FALSE(card->activeSelf());
    EXPECT_FALSE(view->Show("ranged"));  // no text for it in this scene
    EXPECT_TRUE(view->Show("brute"));
    EXPECT_TRUE(card->activeSelf());
    EXPECT_EQ(view->label->text, "Finish the brute");
    EXPECT_FALSE(view->Show("brute"));  // one card at a time
    // One second is 50 frames of 0.02, and one more goes past the end, so rounding in the summed
    // time doesn't matter.
    Frames(static_cast<int>(1.0f / kDt) + 1);
    EXPECT_FALSE(card->activeSelf());
    EXPECT_FALSE(view->showing());
    scene.Destroy(holder);
    Frames(1);
    // Current() is shared by all callers, so a destroyed view must withdraw itself or they would
    // be left with a dangling pointer.
    EXPECT_EQ(UI_HintCardView::Current(), nullptr);
}

TEST_F(HudPlayerViews, TheTutorialCardStepsBackWhileAnEndScreenIsUp) {
    GameObject* tutorial = Widget("Tutorial");
    GameObject* win = Widget("WinScreen");
    GameObject* fail = Widget("FailScreen");
    win->SetActive(false);
    fail->SetActive(false);
    auto* view = tutorial->AddComponent<UI_TutorialCardView>();
    view->winScreen = win;
    view->failScreen = fail;
    auto* rect = tutorial->GetComponent<engine::RectTransform>();
    Frames(1);
    EXPECT_TRUE(rect->enabled());
    // Only one of the two screens comes up, so either alone must be enough to make the card step
    // back.
    fail->SetActive(true);
    Frames(1);
    // The view hides the card by disabling its RectTransform and leaves the object active.
    EXPECT_FALSE(rect->enabled());
    EXPECT_TRUE(tutorial->activeSelf());  // the tutorial's own state is not touched
}

}  // namespace
