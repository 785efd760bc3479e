#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context, resizable, vsync where the driver allows.
// The only owner of SDL's video subsystem; events are read by engine/platform.
//
//   std::string why;
//   if (!engine::Window::DisplayAvailable(&why)) { /* run headless, tell the player `why` */ }
//   auto window = engine::Window::Open({"Echo Army", {1280, 720}}, &why);
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>

struct SDL_Window;

namespace engine {

struct WindowOptions {
    std::string title = "Echo Army";
    glm::ivec2 size{1280, 720};
    bool vsync = true;
    bool fullscreen = false;
};

class Window {
  public:
    // True when a window can be opened here; otherwise false with the reason in one short phrase.
    static bool DisplayAvailable(std::string* reason);
    // Null with the reason when no window or no OpenGL 3.3 context can be had.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void SetTitle(std::string_view title);
    void ToggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    // Size in pixels of what is drawn (differs from the window size on high-density screens).
    glm::ivec2 drawableSize() const;
    void Present();
    // The display's refresh rate in frames per second; 0 when the display does not say.
    int refreshRate() const;
    // Whether presenting waits for the display (vsync took); false where the driver refused it.
    bool vsyncOn() const;

  private:
    Window() = default;
    ::SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
};

// The title the window shows: the game's name, then the level label when there is one.
std::string WindowTitle(std::string_view game, std::string_view levelLabel);

}  // namespace engine
