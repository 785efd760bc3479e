#pragma once
// Reads the window system's events (SDL) into the engine's Input state: keys, the mouse as pointer 0,
// touches as pointers 1 and up, the window losing its focus, and window closing as a quit request. Only
// windowed runs pump; the caller has started the frame's input with Input::BeginFrame.
//
//   SdlEventPump pump;
//   loop.Add(Phase::Input, "sdl events", [&] { pump.Pump(); if (pump.quitRequested()) loop.RequestQuit(); });
#include <cstdint>
#include <glm/vec2.hpp>

#include "engine/core/input.h"

namespace engine {

class SdlEventPump {
  public:
    // `windowToPixels` scales window coordinates to drawable pixels (high-density screens);
    // `screen` is the drawable size, needed to flip y to the engine's bottom-left origin.
    void Pump(glm::vec2 screen, glm::vec2 windowToPixels = glm::vec2(1.0f));
    // The window was closed or Escape pressed.
    bool quitRequested() const { return quit_; }

  private:
    bool quit_ = false;
};

// The engine key for an SDL scancode; Key::None for keys the game does not use.
Key KeyFromScancode(int scancode);
// Pointer id of a touch finger: the mouse keeps 0, fingers get 1, 2, ... in the order they touch.
int PointerIdForFinger(std::int64_t fingerId, bool down);

}  // namespace engine
