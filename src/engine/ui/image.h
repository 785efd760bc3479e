#pragma once
// A UI image: a sprite (content/ui/NAME.png, or a plain rectangle when empty) tinted by a colour,
// optionally cut to a fill amount. Game code writes the fields directly:
//
//   barImage->fillAmount = 0.25f;
//   button->targetImage()->sprite = "super_blow_on";
#include "engine/ui/rect_transform.h"
#include "engine/ui/widget.h"

namespace engine {

class Image : public UiPart, public ImageData {};

}  // namespace engine
