/*
 * Turns pointer drags, steering keys and scripted holds into one direction. Each source keeps its
 * own clamped vector and Direction picks among them when it is read, so letting go of a stronger
 * source uncovers a weaker one that is still held.
 */
#include "engine/ui/floating_joystick.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

// Infinities are replaced before the length is taken, since infinity divided by infinity is NaN:
// (inf, inf) becomes (1, 1), then about (0.71, 0.71).
glm::vec2 ClampToUnit(glm::vec2 v) {
    if (!std::isfinite(v.x)) v.x = std::isnan(v.x) ? 0.0f : std::copysign(1.0f, v.x);
    if (!std::isfinite(v.y)) v.y = std::isnan(v.y) ? 0.0f : std::copysign(1.0f, v.y);
    const float len = glm::length(v);
    return len > 1.0f ? v / len : v;
}

bool FloatingJoystick::PointerDown(int pointerId, glm::vec2 pos, const UiRect& area, float scale) {
    if (HeldByPointer() || !area.Contains(pos)) return false;
    pointer_ = pointerId;
    center_ = pos;
    pointerDir_ = glm::vec2(0.0f);
    scale_ = scale > 0.0f ? scale : 1.0f;
    return true;
}

void FloatingJoystick::PointerMove(int pointerId, glm::vec2 pos) {
    // The second test covers an id equal to kNoPointer, which would otherwise match an idle
    // joystick.
    if (pointerId != pointer_ || pointer_ == kNoPointer) return;
    const float r = ScreenRadius();
    if (r <= 0.0f) return;
    const glm::vec2 offset = pos - center_;
    // With radius 120 and scale 0.5 the reach is 60 pixels: 30 to the right gives (0.5, 0), 90
    // gives (1, 0).
    pointerDir_ = ClampToUnit(offset / r);
}

void FloatingJoystick::PointerUp(int pointerId) {
    if (pointerId != pointer_ || pointer_ == kNoPointer) return;
    pointer_ = kNoPointer;
    pointerDir_ = glm::vec2(0.0f);
}

void FloatingJoystick::SetKeys(glm::vec2 axes) {
    keys_ = ClampToUnit(axes);
}

void FloatingJoystick::Hold(glm::vec2 direction) {
    scripted_ = true;
    scriptDir_ = ClampToUnit(direction);
}

void FloatingJoystick::ReleaseHold() {
    scripted_ = false;
    scriptDir_ = glm::vec2(0.0f);
}

void FloatingJoystick::Reset() {
    pointer_ = kNoPointer;
    pointerDir_ = glm::vec2(0.0f);
    ReleaseHold();
    keys_ = glm::vec2(0.0f);
}

glm::vec2 FloatingJoystick::Direction() const {
    if (HeldByPointer()) return pointerDir_;
    if (scripted_) return scriptDir_;
    // Diagonal keys give a unit vector, like a stick pushed to its rim.
    const float len = glm::length(keys_);
    return len > 0.0f ? keys_ / len : glm::vec2(0.0f);
}

}  // namespace engine
