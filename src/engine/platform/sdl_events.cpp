/*
 * Drains SDL's event queue and passes keys, mouse and touches on to Input, with positions turned
 * into drawable pixels measured from the bottom left. Touches go through a finger table shared by
 * the whole process: a finger claims a slot when it goes down, is looked up by its id while it
 * moves, and frees the slot when it lifts. A quit request, once set, stays set.
 */
#include "engine/platform/internal/sdl_events.h"

#include <SDL.h>

#include <array>

namespace engine {
namespace {

// `finger` has meaning only while `used` is true; 0 may be a real SDL finger id, so it cannot mark
// a free slot.
struct FingerSlot {
    std::int64_t finger = 0;
    bool used = false;
};
// Slot i stands for pointer id i + 1, which leaves 0 to the mouse and makes Input::kMaxPointers
// the highest finger id.
std::array<FingerSlot, Input::kMaxPointers> g_fingers;

}  // namespace

// The three ranges are mapped by offset, so Key must list A to Z, Num1 to Num9 and F1 to F12
// without gaps and in SDL's order: SDL_SCANCODE_C is 2 past A and gives Key::A + 2.
Key KeyFromScancode(int sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Num1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (sc - SDL_SCANCODE_F1));
    switch (sc) {
        // SDL places 0 after 9, outside the range from 1 to 9 mapped above.
        case SDL_SCANCODE_0:
            return Key::Num0;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
            return Key::Return;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightControl;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_RALT:
            return Key::RightAlt;
        default:
            return Key::None;
    }
}

// A known finger keeps its id whatever `down` is. A new one takes the lowest free slot: if fingers
// 1 and 2 are down and 1 lifts, the next touch becomes 1 again. Returns -1 when all slots are
// taken, or for an unknown finger that is not going down.
int PointerIdForFinger(std::int64_t fingerId, bool down) {
    for (std::size_t i = 0; i < g_fingers.size(); ++i)
        if (g_fingers[i].used && g_fingers[i].finger == fingerId) return static_cast<int>(i) + 1;
    if (!down) return -1;
    for (std::size_t i = 0; i < g_fingers.size(); ++i) {
        if (g_fingers[i].used) continue;
        g_fingers[i] = {fingerId, true};
        return static_cast<int>(i) + 1;
    }
    return -1;
}

void SdlEventPump::Pump(glm::vec2 screen, glm::vec2 windowToPixels) {
    // Touches arrive as touches; SDL's mouse copies of them would press the UI twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    auto mouseAt = [&](int x, int y) {
        // Scale first, then flip: with a scale of 2 and a drawable height of 1080, window y 100
        // becomes 1080 - 200 = 880.
        return glm::vec2(static_cast<float>(x) * windowToPixels.x,
                         screen.y - static_cast<float>(y) * windowToPixels.y);
    };
    // SDL gives touch positions as fractions of the window from the top left, so they need the
    // drawable size but not windowToPixels.
    auto fingerAt = [&](float x, float y) { return glm::vec2(x * screen.x, (1.0f - y) * screen.y); };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                    e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    Input::LoseFocus();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                Input::LoseFocus();
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Repeats of a held key are dropped, so holding it counts as one press.
                if (e.key.repeat) break;
                const Key key = KeyFromScancode(e.key.keysym.scancode);
                if (key == Key::None) break;
                if (e.type == SDL_KEYDOWN) {
                    Input::PressKey(key);
                    // Escape is passed on as a key as well as setting the quit request.
                    if (key == Key::Escape) quit_ = true;
                } else {
                    Input::ReleaseKey(key);
                }
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    Input::PointerDown(Input::kMousePointer, mouseAt(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    Input::PointerUp(Input::kMousePointer, mouseAt(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    Input::PointerMove(Input::kMousePointer, mouseAt(e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN: {
                const int id = PointerIdForFinger(static_cast<std::int64_t>(e.tfinger.fingerId), true);
                // A touch that found no slot is ignored here, and its later motion and lift are
                // ignored too unless it has a slot by then.
                if (id > 0) Input::PointerDown(id, fingerAt(e.tfinger.x, e.tfinger.y));
                break;
            }
            case SDL_FINGERMOTION: {
                const int id = PointerIdForFinger(static_cast<std::int64_t>(e.tfinger.fingerId), false);
                if (id > 0) Input::PointerMove(id, fingerAt(e.tfinger.x, e.tfinger.y));
                break;
            }
            case SDL_FINGERUP: {
                const int id = PointerIdForFinger(static_cast<std::int64_t>(e.tfinger.fingerId), false);
                if (id > 0) {
                    Input::PointerUp(id, fingerAt(e.tfinger.x, e.tfinger.y));
                    // Freed after PointerUp, because the id had to be looked up through this slot.
                    g_fingers[static_cast<std::size_t>(id - 1)].used = false;
                }
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace engine
