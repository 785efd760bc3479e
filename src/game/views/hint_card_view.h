#pragma once
// A one-line hint card on the HUD: shown for a few seconds when a tool asks (game/tools/hint_cards.h
// decides when), one at a time. The texts are the scene's, one per hint.
#include <string>
#include <string_view>

#include "engine/scene/behaviour.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace client {

class UI_HintCardView : public engine::Behaviour {
  public:
    engine::GameObject* card = nullptr;  // shown while a hint is up
    engine::Text* label = nullptr;
    float showSeconds = 4.5f;  // of real time
    std::string rangedText;
    std::string bruteText;
    std::string attackFlyText;
    std::string superText;

    // The card of the running scene, or null.
    static UI_HintCardView* Current();

    // The scene's text for a hint ("ranged", "brute", "attackFly", "super"); empty for another name.
    const std::string& TextFor(std::string_view hint) const;
    // Shows the hint's text, unless a card is up already or the hint has no text; whether it showed.
    bool Show(std::string_view hint);
    bool showing() const { return left_ > 0.0f; }

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    float left_ = 0.0f;  // seconds the card stays up
};

}  // namespace client
