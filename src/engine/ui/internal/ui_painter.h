#pragma once
// Turns the UI canvas's draw list (screen pixels, origin bottom-left) into HUD drawing (origin top
// left): images with their sprites from content/ui/, texts in the UI font, the joystick's ring and
// knob while it is held.
#include <glm/vec2.hpp>

#include "engine/render/canvas2d.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

void PaintUi(const UiDrawList& ui, glm::vec2 screenSize, Canvas2D* out);

}  // namespace engine
