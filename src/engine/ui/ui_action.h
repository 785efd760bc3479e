#pragma once
// A widget action as the canvas reports it, before anything turns it into game data.
#include <string_view>

#include <glm/vec2.hpp>

namespace engine {

enum class UiActionKind {
    Click,
    PointerDown,
    PointerUp,
    PointerEnter,
    PointerExit,
    DragBegin,
    Drag,
    DragEnd,
    Drop,
    Scroll,
    SliderChange,
    DropdownChange,
    InputChange,
};

struct UiAction {
    UiActionKind kind = UiActionKind::Click;
    std::string_view widget;   // name of the widget acted on
    glm::vec2 position{0.0f};  // screen pixels of the pointer, origin bottom-left
    glm::vec2 delta{0.0f};     // drag movement or scroll amount
    std::string_view other;    // Drop: the dragged widget; InputChange: the new text
    float value = 0.0f;        // SliderChange
    int index = 0;             // DropdownChange
};

// Receives the actions of one or more canvases (the UI emitter, a test's recorder).
class UiActionSink {
  public:
    virtual ~UiActionSink() = default;
    virtual void OnUiAction(const UiAction& action) = 0;
};

}  // namespace engine
