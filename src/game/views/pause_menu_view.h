#pragma once
// The pause button and the pause screen on the HUD. It hears the canvas's widget actions itself (a
// UiActionSink beside the UiEmitter), because the game's passes, and so the click router, stand still
// while it is open:
//
//   "pause"         opens the screen and pauses the game (engine::Time::SetPaused: no game time
//                   passes; the time scale stays the game's)
//   "pause.resume"  closes it and plays on
//   "pause.sound", "pause.music", "pause.shake"   turn a setting on or off, kept in settings.json
//
// The app clicks "pause" itself when the window loses its focus.
#include <string>

#include "engine/scene/behaviour.h"
#include "engine/ui/ui_action.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace client {

struct Settings;

class UI_PauseMenuView : public engine::Behaviour, public engine::UiActionSink {
  public:
    static constexpr const char* kPauseButton = "pause";
    static constexpr const char* kResumeButton = "pause.resume";

    engine::GameObject* screen = nullptr;  // the pause screen, inactive while playing
    engine::Text* soundLabel = nullptr;
    engine::Text* musicLabel = nullptr;
    engine::Text* shakeLabel = nullptr;

    void OnUiAction(const engine::UiAction& action) override;
    bool open() const { return open_; }

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void Open();
    void Close();
    void Toggle(bool Settings::*setting);
    void ShowSettings() const;

    bool open_ = false;
};

}  // namespace client
