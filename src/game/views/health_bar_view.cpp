/*
 * Sets the fill of the bar's image unclamped, or does nothing without one.
 */
#include "game/views/health_bar_view.h"

#include "engine/ui/image.h"

namespace client {

void HealthBarView::SetAmount(float v) {
    if (barImage) barImage->fillAmount = v;
}

}  // namespace client
