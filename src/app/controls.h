#pragma once
// The on-screen controls as the scripted players (input scripts, autoplay) work them: a hold of the
// joystick and a click of a widget by name. A recording listens here for the calls that change
// something, and hears the platform's keys and pointers through engine::Input.
#include <functional>
#include <optional>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/ui/ui_module.h"

namespace app::controls {

// Holds the joystick in a direction, or lets it go (empty); false when there is none on screen.
bool HoldJoystick(std::optional<glm::vec2> direction);
engine::ClickResult Click(std::string_view widget);

struct Listener {
    // A hold that changed the joystick's scripted hold.
    std::function<void(std::optional<glm::vec2>)> joystick;
    // A click that reached its widget.
    std::function<void(std::string_view)> click;
};
// One listener; an empty one stops listening.
void SetListener(Listener listener);

}  // namespace app::controls
