#pragma once
// What must hold for any text given to the input-script reader; shared by the fuzzer and the replay
// of its corpus in the tests. Returns the broken rule, or "" when all hold.
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "engine/platform/input_script.h"

namespace testing_support {

inline std::string CheckInputScriptText(std::string_view text) {
    engine::InputScript script;
    std::string error;
    if (!engine::InputScript::Parse(text, "input.json", script, error))
        return error.empty() ? "a refused script gave no reason" : "";
    if (!error.empty()) return "an accepted script came with an error";
    using Kind = engine::InputScriptEvent::Kind;
    for (const engine::InputScriptEvent& e : script.events()) {
        if ((e.frame >= 0) == (e.at >= 0))
            return "an event is timed by both a frame and a time, or by neither";
        if (e.at >= 0 && !std::isfinite(e.at)) return "an event's time is not a number";
        if (e.kind == Kind::Joystick && e.joystick &&
            (!(std::abs(e.joystick->x) <= 1) || !(std::abs(e.joystick->y) <= 1)))
            return "a joystick direction lies outside -1 .. 1";
        if (e.kind == Kind::Pointer && (!std::isfinite(e.pos.x) || !std::isfinite(e.pos.y)))
            return "a pointer position is not a number";
        if (e.kind == Kind::Click && e.widget.empty()) return "a click names no widget";
        if (e.kind == Kind::Key && e.key == engine::Key::None) return "a key event names no key";
    }
    // Whatever is accepted plays, against a screen where every target exists.
    engine::InputScriptPlayer player(script, {[](auto) { return true; }, [](auto) { return std::string(); }});
    if (!player.Play(std::numeric_limits<int>::max(), std::numeric_limits<double>::max()))
        return "an accepted script failed to play: " + player.error();
    if (!player.finished()) return "a played script left events unplayed";
    return "";
}

}  // namespace testing_support
