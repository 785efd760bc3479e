/*
 * Paints a UiDrawList onto a Canvas2D, turning its bottom-left coordinates into top-left ones on
 * the way. Items go out in list order, with each joystick slotted in at its afterItems position.
 */
#include "engine/ui/internal/ui_painter.h"

#include <algorithm>

namespace engine {
namespace {

Rect2 Flip(const UiRect& r, float height) {
    return {{r.min.x, height - r.max.y}, {r.max.x, height - r.min.y}};
}

glm::vec2 Flip(glm::vec2 p, float height) {
    return {p.x, height - p.y};
}

void PaintJoystick(const UiJoystickDraw& j, float h, Canvas2D* out) {
    if (!j.visible) return;
    const glm::vec2 c = Flip(j.center, h);
    out->Circle(c, j.radius, {1.0f, 1.0f, 1.0f, 0.12f});
    // The ring is 5% of the radius wide but at least 2 pixels: 5 at radius 100, 2 at radius 30.
    out->Ring(c, j.radius, std::max(2.0f, j.radius * 0.05f), {1.0f, 1.0f, 1.0f, 0.75f});
    out->Circle(Flip(j.knob, h), j.knobRadius, {1.0f, 1.0f, 1.0f, 0.85f});
}

}  // namespace

void PaintUi(const UiDrawList& ui, glm::vec2 screenSize, Canvas2D* out) {
    const float h = screenSize.y;
    std::size_t joystick = 0;
    for (std::size_t i = 0; i < ui.items.size(); ++i) {
        // The index only moves forward, so joysticks must be sorted by afterItems. A value of 2
        // paints after items 0 and 1.
        for (; joystick < ui.joysticks.size() && ui.joysticks[joystick].afterItems <= i; ++joystick)
            PaintJoystick(ui.joysticks[joystick], h, out);
        const UiDrawItem& item = ui.items[i];
        const Rect2 r = Flip(item.rect, h);
        if (item.kind == UiDrawItem::Kind::Text) {
            // Light text gets a soft drop shadow so it reads over a bright, busy scene.
            const float luma = 0.3f * item.color.x + 0.59f * item.color.y + 0.11f * item.color.z;
            // White has luma 1.0 and gets the shadow; pure red, at 0.3, does not.
            if (luma > 0.6f) {
                const glm::vec2 drop(0.0f, std::max(1.0f, item.fontSize * 0.06f));
                out->Text(item.text, {r.min + drop, r.max + drop}, item.fontSize,
                          {0.0f, 0.0f, 0.0f, 0.45f * item.color.w}, item.align);
            }
            out->Text(item.text, r, item.fontSize, item.color, item.align);
            continue;
        }
        // Flipping v also swaps its ends: a fill of 0..0.25 from the bottom reads 0.75..1.
        const TextureId texture = item.sprite.empty() ? kWhiteTexture : Textures::Load(item.sprite);
        // The UI's uv has (0, 0) at the picture's bottom left; images are stored top row first.
        out->ImagePart(r, texture, item.color, {item.uvMin.x, 1.0f - item.uvMax.y},
                       {item.uvMax.x, 1.0f - item.uvMin.y}, item.cornerRadius);
    }
    // Paints joysticks placed after the last item, or all visible ones when there are no items.
    for (; joystick < ui.joysticks.size(); ++joystick) PaintJoystick(ui.joysticks[joystick], h, out);
}

}  // namespace engine
