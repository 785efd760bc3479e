/*
 * Pushes values into the HUD's widgets, skipping an image that is not set; without a button,
 * SetInteractable changes nothing, sprite included.
 */
#include "game/views/hud_views.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace client {

void UI_BotCouterView::SetFilled(float value) {
    // A value of 0.3 leaves 0.7 here.
    if (backImage) backImage->fillAmount = 1 - value;
    if (barImage) barImage->fillAmount = value;
}

void UI_SuperBlowBtnView::SetInteractable(bool interactable) {
    if (!button) return;
    if (engine::Image* look = button->targetImage()) look->sprite = interactable ? unlockSprite : lockSprite;
    button->interactable = interactable;
}

}  // namespace client
