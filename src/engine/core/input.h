#pragma once
// The input state of the current frame, read anywhere: Input::GetKeyDown(Key::O) is true in the frame
// the key went down; pointers (the mouse and each touch) are listed with their state this frame.
// Producers (the platform's event pump, input scripts) fill it through the "fill" calls after the
// frame loop's Input phase has started with BeginFrame(); consumers (joystick, UI) read it later in
// that phase or any phase after.
//
// Pointer positions are in pixels with the origin at the bottom-left corner of the screen and +y up.
// A press and a release in the same frame (a click) leave pressedThisFrame and releasedThisFrame both
// set and down clear. A floating control takes pressPosition as where the finger went down.
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include <glm/vec2.hpp>

namespace engine {

enum class Key : std::uint16_t {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Space,
    Return,
    Escape,
    Tab,
    Backspace,
    Left,
    Right,
    Up,
    Down,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

// "O", "Space", "Escape", "F1", "0"..."9", "Left" ...; case does not matter. Key::None when unknown.
Key KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

struct Pointer {
    int id = 0;
    bool down = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    glm::vec2 position{0};
    glm::vec2 pressPosition{0};
    glm::vec2 delta{0};  // movement since the previous frame
};

// One call of a fill function, as a recorder sees it. Screen is a change of the screen size.
struct InputFill {
    enum class Kind { KeyDown, KeyUp, PointerDown, PointerMove, PointerUp, Screen };
    Kind kind = Kind::KeyDown;
    Key key = Key::None;
    int pointer = 0;
    glm::vec2 position{0};  // pixels; the new size for Screen
};

class Input {
  public:
    static constexpr int kMaxPointers = 10;
    // Well-known pointer ids: the mouse, and the fingers input scripts use.
    static constexpr int kMousePointer = 0;
    static constexpr int kScriptJoystickPointer = 1000;
    static constexpr int kScriptClickPointer = 1001;

    static bool GetKey(Key key);      // held now
    static bool GetKeyDown(Key key);  // went down this frame
    static bool GetKeyUp(Key key);    // went up this frame

    // Pointers that are down or changed this frame, in the order they went down.
    static int pointerCount();
    static const Pointer& pointer(int index);
    static const Pointer* FindPointer(int id);

    // The drawable size in pixels; headless runs keep the default 1280 x 720.
    static glm::vec2 screenSize();
    static void SetScreenSize(glm::vec2 pixels);

    // The window lost the keyboard focus this frame (the player went to another window, a phone
    // went to its home screen). Headless runs never lose it.
    static bool focusLostThisFrame();

    // --- fill ---
    static void LoseFocus();
    // Clears this-frame flags and forgets pointers released last frame. The loop's Input phase starts here.
    static void BeginFrame();
    static void PressKey(Key key);
    static void ReleaseKey(Key key);
    // A pointer goes down, moves or goes up; ids are the producer's (0 for the mouse). Presses beyond
    // kMaxPointers simultaneous pointers are ignored.
    static void PointerDown(int id, glm::vec2 position);
    static void PointerMove(int id, glm::vec2 position);
    static void PointerUp(int id, glm::vec2 position);
    // Everything released and cleared, screen size back to the default.
    static void Reset();

    // Hears every fill call as it is made, presses that change nothing included, so that a recording
    // plays back through the same calls (--record). One listener; an empty one stops listening.
    using FillListener = std::function<void(const InputFill&)>;
    static void SetFillListener(FillListener listener);
};

}  // namespace engine
