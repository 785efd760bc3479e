#pragma once
// The floating joystick as a scene object under a ScreenCanvas: its RectTransform is the area where a
// press makes it appear. The game reads Direction() and Dragged(). While its object is active, the
// steering keys (WASD and the arrows) drive it too; hiding the object lets go of it.
#include "engine/ui/floating_joystick.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Joystick : public UiPart, public FloatingJoystick {
  public:
    // Reads the steering keys of this frame (the canvas calls it in the input phase).
    void ReadKeys();

  protected:
    void OnDisable() override { Reset(); }
};

}  // namespace engine
