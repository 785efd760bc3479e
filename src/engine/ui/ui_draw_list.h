#pragma once
// What a canvas hands the renderer each frame: quads and texts in drawing order (later over
// earlier), and the joystick's ring and knob while something holds it. Positions are screen
// pixels (origin bottom-left, +y up). Images arrive already cut to their fill: draw `rect` with the
// part uvMin..uvMax of `sprite`, where (0, 0) is the picture's bottom-left and (1, 1) its top-right. String
// views point into the widgets and stay valid until their owners change them.
#include <cstddef>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/ui_rect.h"
#include "engine/ui/widget.h"

namespace engine {

struct UiDrawItem {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    UiRect rect;
    glm::vec4 color{1.0f};
    std::string_view sprite;  // images; empty = plain colour
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{1.0f};
    float cornerRadius = 0.0f;  // screen pixels
    std::string_view text;      // texts
    float fontSize = 0.0f;      // screen pixels
    TextAlign align = TextAlign::Center;
};

struct UiJoystickDraw {
    bool visible = false;
    glm::vec2 center{0.0f};
    float radius = 0.0f;
    glm::vec2 knob{0.0f};
    float knobRadius = 0.0f;
    // Painted after this many of the list's items: in its place in the widget tree, so a screen
    // shown above it (an end screen's card) covers it as it covers the rest of the HUD.
    std::size_t afterItems = 0;
};

struct UiDrawList {
    std::vector<UiDrawItem> items;
    std::vector<UiJoystickDraw> joysticks;

    void Clear() {
        items.clear();
        joysticks.clear();
    }
};

}  // namespace engine
