#pragma once
// A button: a tap that goes down and comes up on it makes a click carrying the object's name (through
// the canvas's UiEmitter). Its state tints the Image on the same object; `interactable` false greys it
// out and makes it deaf.
#include "engine/ui/rect_transform.h"
#include "engine/ui/widget.h"

namespace engine {

class Image;

class Button : public UiPart, public ButtonData {
  public:
    // The Image on the button's own object (the look its state tints), or null.
    Image* targetImage() const;
};

}  // namespace engine
