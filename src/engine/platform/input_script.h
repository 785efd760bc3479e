#pragma once
// Timed input from a JSON file (--input FILE), played through the same input paths a player uses,
// so that a headless run can play the game:
//
//   {"events": [
//     {"frame": 10, "joystick": [0.0, 1.0]},     // hold the joystick in that direction (dragged)...
//     {"at": 3.5, "joystick": null},             // ...until the next joystick event; null lets go
//     {"frame": 200, "key": "O"},                // press and release a key in that frame
//     {"at": 6.0, "click": "super_blow"},        // click the widget of that name in that frame
//     {"frame": 300, "pointer": "down", "pos": [0.5, 0.8]},  // down / move / up, screen fractions
//     {"frame": 0, "dt": 0.016},                 // this frame and the next ones last 0.016 s...
//     {"frame": 40, "dt": 0.021}                 // ...until the next "dt"
//   ]}
//
// "frame" counts frames from the start of the run (the first is 0); "at" is unscaled seconds since
// the start (the event plays in the first frame whose time reaches it). Events due in the same frame
// play in file order. A "dt" sets the frame delta from its frame on (FrameDelta, read before the
// frame starts); frames before the first one take the run's own. A key may be held ("action":
// "down", then "up"); a pointer may name its finger ("id", 0 the mouse); "screen": [w, h] sets the
// screen's size in pixels from that frame on. A recording (--record) adds a "recording" object
// beside "events", kept as it stands for the program that reads it (header()).
//
// The player runs in the loop's Input phase, before the UI reads the input:
//
//   InputScriptPlayer player(script, {.joystick = ..., .click = ...});
//   loop.Add(Phase::Input, "input script", [&] { if (!player.Play(Time::frameCount(), Time::unscaledTime()))
//   ... });
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/ext/vector_double2.hpp>

#include "engine/core/input.h"

namespace engine {

struct InputScriptEvent {
    enum class Kind { Joystick, Key, Click, Pointer, Delta, Screen };
    enum class PointerAction { Down, Move, Up };
    enum class KeyAction { Press, Down, Up };

    Kind kind = Kind::Key;
    int frame = -1;                     // -1 when timed by `at`
    double at = -1;                     // seconds, -1 when timed by `frame`
    std::optional<glm::vec2> joystick;  // empty: release
    Key key = Key::None;
    KeyAction keyAction = KeyAction::Press;
    std::string widget;
    PointerAction pointer = PointerAction::Down;
    int pointerId = Input::kMousePointer;
    // Fractions of the screen, origin bottom-left; kept in double so that a recorded pixel comes back
    // exactly when multiplied by the same screen size.
    glm::dvec2 pos{0};
    float dt = 0;             // seconds, for Delta
    glm::vec2 screen{0};      // pixels, for Screen
    int index = 0;            // position in the file's list
    std::string text;         // the event as written, for messages
};

class InputScript {
  public:
    // A recording holds about 175 KB a minute at 60 frames a second (a delta every frame and the
    // joystick's moves); touch drags about double it. This keeps an hour of that at 120 Hz.
    static constexpr std::size_t kMaxFileBytes = 64u << 20;

    // Reads a script from a regular file of at most kMaxFileBytes; false with a message naming the
    // file and the event when it is broken.
    static bool Load(const std::string& file, InputScript& out, std::string& error);
    static bool Parse(std::string_view text, const std::string& file, InputScript& out, std::string& error);

    const std::vector<InputScriptEvent>& events() const { return events_; }
    const std::string& file() const { return file_; }
    // The event as a line of a script (frame-timed), as Parse reads it back to the same event.
    static std::string EventText(const InputScriptEvent& e);
    // The "recording" object as JSON text; empty when the script has none.
    const std::string& header() const { return header_; }

  private:
    std::string file_;
    std::string header_;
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
    // then names it, and nothing more is played. Frames come in rising order.
    bool Play(int frame, double seconds);
    // The delta the script gives this frame, or nothing before its first "dt". Frames come in rising
    // order.
    std::optional<float> FrameDelta(int frame);
    bool hasDeltas() const { return !deltas_.empty(); }
    const std::string& error() const { return error_; }
    bool finished() const { return nextByFrame_ == byFrame_.size() && nextByTime_ == byTime_.size(); }
    const InputScript& script() const { return script_; }

  private:
    bool PlayOne(const InputScriptEvent& e);
    void Fail(const InputScriptEvent& e, const std::string& why);

    InputScript script_;
    Targets targets_;
    // Event indices by due frame and by due time, each stably sorted, with the next one not played:
    // a frame looks only at what is due, so a long recording plays in time linear in its length.
    std::vector<std::size_t> byFrame_, byTime_;
    std::size_t nextByFrame_ = 0, nextByTime_ = 0;
    std::vector<std::size_t> due_;  // this frame's, reused
    std::vector<std::pair<int, float>> deltas_;  // (from frame, dt), by frame
    std::size_t nextDelta_ = 0;
    std::optional<float> delta_;
    std::string error_;
};

}  // namespace engine
