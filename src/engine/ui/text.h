#pragma once
// A UI text label, drawn in its RectTransform: `label->text = "Level 3";`
#include "engine/ui/rect_transform.h"
#include "engine/ui/widget.h"

namespace engine {

class Text : public UiPart, public TextData {};

}  // namespace engine
