/*
 * Turns clicks on named widgets into pausing, resuming and setting changes. Start hides the screen
 * and applies the current settings. open_ makes a repeated Open or Close do nothing, and tells
 * OnDestroy whether there is a pause to lift. Labels are redrawn from the shared Settings after
 * each change.
 */
#include "game/views/pause_menu_view.h"

#include <string_view>

#include "engine/core/time.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "game/data/settings.h"

namespace client {
namespace {

void Label(engine::Text* label, std::string_view what, bool on) {
    if (label) label->text = std::string(what) + (on ? ": on" : ": off");
}

}  // namespace

void UI_PauseMenuView::Start() {
    if (screen) screen->SetActive(false);
    ApplySettings(Settings::Current());
    ShowSettings();
}

void UI_PauseMenuView::OnDestroy() {
    // A scene that goes while paused leaves the next one playing.
    if (open_) engine::Time::SetPaused(false);
    open_ = false;
}

void UI_PauseMenuView::OnUiAction(const engine::UiAction& action) {
    if (action.kind != engine::UiActionKind::Click) return;
    const std::string_view name = action.widget;
    if (name == kPauseButton)
        Open();
    else if (name == kResumeButton)
        Close();
    else if (name == "pause.sound")
        Toggle(&Settings::sound);
    else if (name == "pause.music")
        Toggle(&Settings::music);
    else if (name == "pause.shake")
        Toggle(&Settings::cameraShake);
}

void UI_PauseMenuView::Open() {
    // The app's own click on losing focus can come while the screen is already up.
    if (open_) return;
    open_ = true;
    if (screen) screen->SetActive(true);
    ShowSettings();
    engine::Time::SetPaused(true);
}

void UI_PauseMenuView::Close() {
    if (!open_) return;
    open_ = false;
    if (screen) screen->SetActive(false);
    engine::Time::SetPaused(false);
}

// The member pointer picks the field, so the three switches share one path: flip, apply, save,
// redraw.
void UI_PauseMenuView::Toggle(bool Settings::*setting) {
    Settings& s = Settings::Current();
    s.*setting = !(s.*setting);
    ApplySettings(s);
    s.Save();
    ShowSettings();
}

void UI_PauseMenuView::ShowSettings() const {
    const Settings& s = Settings::Current();
    Label(soundLabel, "Sound", s.sound);
    Label(musicLabel, "Music", s.music);
    Label(shakeLabel, "Camera shake", s.cameraShake);
}

}  // namespace client
