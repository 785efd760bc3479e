/*
 * Computes widget rectangles from anchors and the canvas scale from the screen size.
 */
#include "engine/ui/ui_rect.h"

#include <algorithm>
#include <cmath>

namespace engine {

UiRect ResolveRect(const RectLayout& layout, const UiRect& parent, float scale) {
    const glm::vec2 parentSize = parent.Size();
    const glm::vec2 anchorMin = parent.min + layout.anchorMin * parentSize;
    const glm::vec2 anchorMax = parent.min + layout.anchorMax * parentSize;
    const glm::vec2 size = (anchorMax - anchorMin) + layout.size * scale;
    // With anchors 0 and 1 across a 1920 wide parent, size -40, pivot 0.5 and scale 1, the width
    // is 1880 and the pivot sits at 960, so the widget spans 20 to 1900.
    const glm::vec2 pivotAt = anchorMin + (anchorMax - anchorMin) * layout.pivot + layout.position * scale;
    UiRect r;
    r.min = pivotAt - size * layout.pivot;
    r.max = r.min + size;
    return r;
}

float CanvasScaler::ScaleFor(glm::vec2 screenSize) const {
    // A zero or negative size (a minimised window, a broken setting) would give inf or NaN rects.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenSize.x <= 0.0f ||
        screenSize.y <= 0.0f)
        return 1.0f;
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Twice the reference width at the reference height gives logs 1 and 0; match 0.5 yields
    // 2^0.5, about 1.41.
    const float logW = std::log2(screenSize.x / referenceResolution.x);
    const float logH = std::log2(screenSize.y / referenceResolution.y);
    return std::exp2(logW + (logH - logW) * match);
}

}  // namespace engine
