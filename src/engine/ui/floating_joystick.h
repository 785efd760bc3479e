#pragma once
// The on-screen floating joystick. A press inside its area makes it appear under the finger; the
// direction is the drag offset from that point over the radius (screen up is +y), clamped to a
// length of at most 1, and zero while nothing holds it. `Dragged` is true from the press until its
// release, whatever the offset. Held steering keys and a scripted hold drive the same control; a
// pointer that holds it wins over a scripted hold, which wins over the keys.
#include <optional>

#include <glm/vec2.hpp>

#include "engine/ui/ui_rect.h"

namespace engine {

class FloatingJoystick {
  public:
    static constexpr int kNoPointer = -2;

    float radius = 120.0f;     // reference pixels
    float knobRadius = 48.0f;  // reference pixels, drawing only

    // Pointer input in screen pixels; `scale` is the canvas scale the radius is multiplied by.
    // PointerDown returns true when the press lands in `area` and the joystick takes it.
    bool PointerDown(int pointerId, glm::vec2 pos, const UiRect& area, float scale);
    void PointerMove(int pointerId, glm::vec2 pos);
    void PointerUp(int pointerId);

    // Steering keys: each axis -1, 0 or 1 (screen up = +y); (0, 0) when none is held.
    void SetKeys(glm::vec2 axes);
    // A hold given by an input script; Release ends it.
    void Hold(glm::vec2 direction);
    void ReleaseHold();
    // The scripted hold's direction (clamped), or nothing while there is none.
    std::optional<glm::vec2> ScriptedHold() const {
        return scripted_ ? std::optional<glm::vec2>(scriptDir_) : std::nullopt;
    }
    // Drops every hold, as when the control is hidden.
    void Reset();

    glm::vec2 Direction() const;
    bool Dragged() const { return HeldByPointer() || scripted_ || keys_ != glm::vec2(0.0f); }
    bool HeldByPointer() const { return pointer_ != kNoPointer; }
    int Pointer() const { return pointer_; }
    glm::vec2 Center() const { return center_; }
    float ScreenRadius() const { return radius * scale_; }

  private:
    int pointer_ = kNoPointer;
    glm::vec2 center_{0.0f};
    glm::vec2 pointerDir_{0.0f};
    float scale_ = 1.0f;
    bool scripted_ = false;
    glm::vec2 scriptDir_{0.0f};
    glm::vec2 keys_{0.0f};
};

// A vector no longer than 1; NaN components become 0 so bad input never reaches the game.
glm::vec2 ClampToUnit(glm::vec2 v);

}  // namespace engine
