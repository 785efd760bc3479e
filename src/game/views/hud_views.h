#pragma once
// Views on the HUD: the clone counter, the level progress bar and the super blow button.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/color.h"
#include "engine/scene/behaviour.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace client {

class UI_BotCouterView : public engine::Behaviour {
  public:
    engine::Image* backImage = nullptr;
    engine::Image* barImage = nullptr;
    engine::Text* countBotsLabel = nullptr;
    engine::Text* worldBotsCountLabel = nullptr;  // "{live}/{cap}"

    // The two images always add up to a full bar.
    void SetFilled(float value);
};

class UI_ProgressBarView : public engine::Behaviour {
  public:
    engine::Image* barImage = nullptr;
    engine::Text* percentLabel = nullptr;
};

// The button's looks follow its state: the locked sprite, a dim label and no pulse while it charges;
// the unlocked sprite, a slow pulse of its size and "READY" once the blow is on offer.
class UI_SuperBlowBtnView : public engine::Behaviour {
  public:
    engine::Image* barImage = nullptr;  // the charge
    std::string unlockSprite;
    std::string lockSprite;
    engine::Button* button = nullptr;
    engine::Text* label = nullptr;       // "SUPER"
    engine::Text* readyLabel = nullptr;  // shows readyText while charged
    std::string readyText = "READY";
    engine::Color lockedLabelColor{0.72f, 0.74f, 0.78f, 1.0f};
    engine::Color readyLabelColor{0.3f, 0.12f, 0.0f, 1.0f};
    float pulsePeriod = 1.6f;  // seconds of real time
    float pulseScale = 0.07f;  // the share the size grows by at the top of a pulse

    void SetInteractable(bool interactable);

  protected:
    void Start() override;
    void Update() override;

  private:
    engine::RectTransform* rect_ = nullptr;
    glm::vec2 size_{0.0f};  // the size the scene gives it, which the pulse swings around
    float pulseTime_ = 0.0f;
};

// An idle picture of the joystick (the tutorial's hint of where to press) that gives way to the real
// one: hidden while anything holds the joystick, so the screen never shows two.
class UI_IdleJoystickView : public engine::Behaviour {
  protected:
    void Start() override;
    void Update() override;

  private:
    struct Faded {
        engine::Image* image;
        float alpha;  // as the scene gives it
    };
    std::vector<Faded> images_;  // its own and its children's
};

// The tutorial's card steps back while the win or the fail screen is up: those screens are the
// news then, and the card would show through and below them. Sits on the tutorial popup, whose
// pages the tutorial keeps turning as it likes (only the popup's rectangle is switched off).
class UI_TutorialCardView : public engine::Behaviour {
  public:
    engine::GameObject* winScreen = nullptr;
    engine::GameObject* failScreen = nullptr;

  protected:
    void Update() override;
};

}  // namespace client
