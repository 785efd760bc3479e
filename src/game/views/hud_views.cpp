/*
 * Keeps the HUD's widgets in step with the game's state. Three of the views poll: their Update
 * re-reads a button, the joystick or the end screens and sets the look to match. The button and
 * joystick views record the scene's size and alphas in Start, and Update works from those records,
 * so changes don't build up from frame to frame.
 */
#include "game/views/hud_views.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_module.h"

namespace client {

void UI_BotCouterView::SetFilled(float value) {
    if (backImage) backImage->fillAmount = 1 - value;
    if (barImage) barImage->fillAmount = value;
}

void UI_SuperBlowBtnView::SetInteractable(bool interactable) {
    if (!button) return;
    if (engine::Image* look = button->targetImage()) look->sprite = interactable ? unlockSprite : lockSprite;
    button->interactable = interactable;
}

void UI_SuperBlowBtnView::Start() {
    rect_ = button ? button->GetComponent<engine::RectTransform>() : nullptr;
    if (rect_) size_ = rect_->sizeDelta;
}

void UI_SuperBlowBtnView::Update() {
    const bool ready = button && button->interactable;
    if (label) label->color = ready ? readyLabelColor : lockedLabelColor;
    if (readyLabel) {
        readyLabel->text = ready ? readyText : std::string();
        readyLabel->color = readyLabelColor;
    }
    // Real time: the pulse keeps its pace when the game slows down.
    pulseTime_ = ready ? pulseTime_ + engine::Time::unscaledDeltaTime() : 0.0f;
    if (!rect_ || pulsePeriod <= 0.0f) return;
    // Runs from 0 up to 1 at half a period and back: with period 1.6 and scale 0.07, the size
    // peaks at 1.07 times size_ after 0.8 seconds. While the button isn't ready, pulseTime_ is 0
    // and the size rests at size_.
    const float swing = 0.5f - 0.5f * std::cos(glm::two_pi<float>() * pulseTime_ / pulsePeriod);
    rect_->sizeDelta = size_ * (1.0f + pulseScale * swing);
}

void UI_IdleJoystickView::Start() {
    images_.clear();
    std::vector<engine::Image*> found;
    gameObject()->GetComponents(found);
    for (int i = 0; i < transform()->childCount(); ++i)
        transform()->GetChild(i)->gameObject()->GetComponents(found);
    for (engine::Image* image : found) images_.push_back({image, image->color.a});
}

void UI_IdleJoystickView::Update() {
    const engine::Joystick* joystick = engine::UiModule::FindJoystick();
    const bool held = joystick && joystick->Dragged();
    for (const Faded& f : images_) f.image->color.a = held ? 0.0f : f.alpha;
}

void UI_TutorialCardView::Update() {
    const bool endShown =
        (winScreen && winScreen->activeInHierarchy()) || (failScreen && failScreen->activeInHierarchy());
    // Equal flags mean the rectangle is in the wrong state, on under an end screen or off without
    // one; otherwise it is left alone.
    if (auto* rect = GetComponent<engine::RectTransform>(); rect && rect->enabled() == endShown)
        rect->SetEnabled(!endShown);
}

}  // namespace client
