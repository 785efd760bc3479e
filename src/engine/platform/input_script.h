#pragma once
// Timed input from a JSON file (--input FILE), played through the same input paths a player uses,
// so that a headless run can play the game:
//
//   {"events": [
//     {"frame": 10, "joystick": [0.0, 1.0]},     // hold the joystick in that direction (dragged)...
//     {"at": 3.5, "joystick": null},             // ...until the next joystick event; null lets go
//     {"frame": 200, "key": "O"},                // press and release a key in that frame
//     {"at": 6.0, "click": "super_blow"},        // click the widget of that name in that frame
//     {"frame": 300, "pointer": "down", "pos": [0.5, 0.8]}   // down / move / up, screen fractions
//   ]}
//
// "frame" counts frames from the start of the run (the first is 0); "at" is unscaled seconds since
// the start (the event plays in the first frame whose time reaches it). Events due in the same frame
// play in file order. The player runs in the loop's Input phase, before the UI reads the input:
//
//   InputScriptPlayer player(script, {.joystick = ..., .click = ...});
//   loop.Add(Phase::Input, "input script", [&] { if (!player.Play(Time::frameCount(), Time::unscaledTime()))
//   ... });
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/input.h"

namespace engine {

struct InputScriptEvent {
    enum class Kind { Joystick, Key, Click, Pointer };
    enum class PointerAction { Down, Move, Up };

    Kind kind = Kind::Key;
    int frame = -1;                     // -1 when timed by `at`
    double at = -1;                     // seconds, -1 when timed by `frame`
    std::optional<glm::vec2> joystick;  // empty: release
    Key key = Key::None;
    std::string widget;
    PointerAction pointer = PointerAction::Down;
    glm::vec2 pos{0};  // fractions of the screen, origin bottom-left
    int index = 0;     // position in the file's list
    std::string text;  // the event as written, for messages
};

class InputScript {
  public:
    // Reads a script; false with a message naming the file and the event when it is broken.
    static bool Load(const std::string& file, InputScript& out, std::string& error);
    static bool Parse(std::string_view text, const std::string& file, InputScript& out, std::string& error);

    const std::vector<InputScriptEvent>& events() const { return events_; }
    const std::string& file() const { return file_; }

  private:
    std::string file_;
    std::vector<InputScriptEvent> events_;
};

class InputScriptPlayer {
  public:
    struct Targets {
        // Holds the on-screen joystick in a direction, or releases it (empty); false if there is none.
        std::function<bool(std::optional<glm::vec2>)> joystick;
        // Clicks the named widget; returns "" on success, else why not ("no widget", "hidden"...).
        std::function<std::string(std::string_view)> click;
    };

    InputScriptPlayer(InputScript script, Targets targets);

    // Plays the events due at this frame and time. False once an event could not be played; error()
    // then names it, and nothing more is played.
    bool Play(int frame, double seconds);
    const std::string& error() const { return error_; }
    bool finished() const { return played_ == script_.events().size(); }

  private:
    bool PlayOne(const InputScriptEvent& e);
    void Fail(const InputScriptEvent& e, const std::string& why);

    InputScript script_;
    Targets targets_;
    std::vector<bool> done_;
    std::size_t played_ = 0;
    std::string error_;
};

}  // namespace engine
