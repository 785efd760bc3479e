#pragma once
// Views on the HUD: the clone counter, the level progress bar and the super blow button.
#include <string>

#include "engine/scene/behaviour.h"

namespace engine {
class Button;
class Image;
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

class UI_SuperBlowBtnView : public engine::Behaviour {
  public:
    engine::Image* barImage = nullptr;  // the charge
    std::string unlockSprite;
    std::string lockSprite;
    engine::Button* button = nullptr;

    void SetInteractable(bool interactable);
};

}  // namespace client
