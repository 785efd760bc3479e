#pragma once
// A node of a canvas: a named, anchored rectangle with optional looks (image, text), an optional
// button and an optional floating joystick. The canvas owns no widgets; it reads them in tree order
// (parents before children) every frame, so whoever owns them (scene behaviours, a test) can change
// fields at any time. Later widgets draw over earlier ones and are hit first.
#include <cstdint>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/color.h"
#include "engine/render/text_align.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class FloatingJoystick;

enum class FillMethod { None, Horizontal, Vertical };
enum class FillOrigin { Start, End };  // Start = the left edge for horizontal fills, the bottom for vertical

struct ImageData {
    std::string sprite;  // content/ui/NAME.png; empty draws a plain rectangle of `color`
    Color color;
    FillMethod fillMethod = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Start;
    float fillAmount = 1.0f;    // 0..1, used by the fill methods
    float cornerRadius = 0.0f;  // reference pixels
};

struct TextData {
    std::string text;
    float fontSize = 36.0f;  // reference pixels
    Color color;
    TextAlign align = TextAlign::Center;
};

// Colour tints multiplied into the widget's image, as the button's state decides.
struct ButtonData {
    bool interactable = true;
    Color normalColor;
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.55f, 0.55f, 0.55f, 0.6f};
    bool pressed = false;  // written by the canvas: a pointer went down on it and is still over it
};

inline glm::vec4 ToVec4(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

struct Widget {
    std::string name;          // the name UI events carry ("win.next")
    Widget* parent = nullptr;  // null: the canvas itself is the parent
    bool active = true;
    RectLayout layout;
    bool raycastTarget = false;  // takes pointer hits (buttons and joysticks always do)

    ImageData* image = nullptr;
    TextData* text = nullptr;
    ButtonData* button = nullptr;
    FloatingJoystick* joystick = nullptr;

    // Written by the canvas each frame.
    UiRect rect;
    bool visible = false;  // active here and in every ancestor
    std::uint64_t gathering = 0;  // the canvas gathering it was last added in (Canvas::Add)

    bool TakesHits() const { return raycastTarget || button != nullptr || joystick != nullptr; }
};

}  // namespace engine
