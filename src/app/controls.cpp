/*
 * Works the on-screen joystick and widgets for scripted players. After a call that changed the
 * hold or reached its widget, the one shared g_listener is told, so repeated holds and missed
 * clicks go unheard.
 */
#include "app/controls.h"

#include "engine/ui/joystick.h"

namespace app::controls {
namespace {
Listener g_listener;
}

bool HoldJoystick(std::optional<glm::vec2> direction) {
    engine::Joystick* joystick = engine::UiModule::FindJoystick();
    if (!joystick) return false;
    // The old hold is compared before Hold or ReleaseHold replaces it; afterwards no change would
    // show.
    const std::optional<glm::vec2> wanted =
        direction ? std::optional<glm::vec2>(engine::ClampToUnit(*direction)) : std::nullopt;
    // The same hold again changes nothing, so a recording need not repeat it.
    const bool changes = joystick->ScriptedHold() != wanted;
    if (direction)
        joystick->Hold(*direction);
    else
        joystick->ReleaseHold();
    if (changes && g_listener.joystick) g_listener.joystick(direction);
    return true;
}

engine::ClickResult Click(std::string_view widget) {
    const engine::ClickResult result = engine::UiModule::Click(widget);
    if (result == engine::ClickResult::Clicked && g_listener.click) g_listener.click(widget);
    return result;
}

void SetListener(Listener listener) {
    g_listener = std::move(listener);
}

}  // namespace app::controls
