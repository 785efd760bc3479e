#pragma once
// The UI event components the UI emitter puts into an ECS world, one per widget action, each on a new
// entity of its own. They are one-frame components: UiEmitter::Attach appends their removal points
// at the end of a schedule, so an event made between two passes is seen by the whole next pass and
// is gone after it. `widgetName` is the acted-on widget's name ("win.next").
#include <string>

#include <glm/vec2.hpp>

namespace engine {

struct UiClickEvent {
    std::string widgetName;
};
struct UiPointerDownEvent {
    std::string widgetName;
    glm::vec2 position;  // screen pixels, origin top-left
};
struct UiPointerUpEvent {
    std::string widgetName;
    glm::vec2 position;
};
struct UiPointerEnterEvent {
    std::string widgetName;
    glm::vec2 position;
};
struct UiPointerExitEvent {
    std::string widgetName;
    glm::vec2 position;
};
struct UiDragBeginEvent {
    std::string widgetName;
    glm::vec2 position;
    glm::vec2 delta;  // from the press
};
struct UiDragEvent {
    std::string widgetName;
    glm::vec2 position;
    glm::vec2 delta;  // since the previous drag event
};
struct UiDragEndEvent {
    std::string widgetName;
    glm::vec2 position;
    glm::vec2 delta;  // from the press
};
struct UiDropEvent {
    std::string widgetName;  // the widget dropped on
    std::string draggedName;
    glm::vec2 position;
};
struct UiScrollEvent {
    std::string widgetName;
    glm::vec2 delta;
};
struct UiSliderChangeEvent {
    std::string widgetName;
    float value;
};
struct UiDropdownChangeEvent {
    std::string widgetName;
    int index;
};
struct UiInputChangeEvent {
    std::string widgetName;
    std::string text;
};

}  // namespace engine
