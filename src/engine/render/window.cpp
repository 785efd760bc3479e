/*
 * Opens an SDL window with an OpenGL context and wraps the calls made on it. Open acquires the
 * video subsystem, the window and the context in that order; each failure releases what was
 * already taken, and the destructor releases all three in reverse. DisplayAvailable is a separate
 * probe that leaves nothing open.
 */
#include "engine/render/internal/window.h"

#include <SDL.h>
#include <cstdlib>

namespace engine {

bool Window::DisplayAvailable(std::string* reason) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // A variable that is set but empty counts as unset, here and for the two display variables
    // below.
    const bool named = driver && *driver;
#if defined(__linux__)
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A driver named explicitly skips this check, since one such as SDL's dummy driver needs no
    // display server.
    if (!named && !(x11 && *x11) && !(wayland && *wayland)) {
        *reason = "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
        return false;
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *reason = std::string("no display (") + SDL_GetError() + ")";
        return false;
    }
    // SDL counts subsystem starts, so this undoes only the probe's own and leaves a window that is
    // already open untouched.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

// Returns null and fills `error` on failure. On success the window takes over the reference to the
// video subsystem taken here.
std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
#ifdef __EMSCRIPTEN__
    // WebGL2.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 4);

    // High DPI is allowed, so the framebuffer can have more pixels than the window's size;
    // drawableSize gives the real number.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* sdlWindow = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                             SDL_WINDOWPOS_CENTERED, options.size.x, options.size.y, flags);
    if (!sdlWindow) {
        // Some software drivers offer no multisampling; a plain framebuffer is still fine.
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        sdlWindow = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     options.size.x, options.size.y, flags);
    }
    if (!sdlWindow) {
        *error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
    if (!context) {
#ifdef __EMSCRIPTEN__
        *error = std::string("no WebGL2 context (") + SDL_GetError() + ")";
#else
        *error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
#endif
        SDL_DestroyWindow(sdlWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Adaptive vsync first, then plain vsync; without either the frame loop still runs.
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    // Turned off explicitly, because the driver's default interval may be on.
    if (!options.vsync) SDL_GL_SetSwapInterval(0);

    std::unique_ptr<Window> window(new Window());
    window->window_ = sdlWindow;
    window->context_ = context;
    window->fullscreen_ = options.fullscreen;
    return window;
}

Window::~Window() {
    // The context goes before the window it was made for, and the video subsystem last.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The refresh rate in hertz, or 0 when it is not known.
int Window::refreshRate() const {
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window_, &mode) != 0) return 0;
    return mode.refresh_rate;
}

bool Window::vsyncOn() const {
    // Adaptive vsync reports -1, so anything but 0 counts as on.
    return SDL_GL_GetSwapInterval() != 0;
}

void Window::SetTitle(std::string_view title) {
    // SDL needs a terminated string, which a string_view does not promise; hence the copy.
    SDL_SetWindowTitle(window_, std::string(title).c_str());
}

void Window::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    // Desktop fullscreen keeps the display's current mode and fits the window to it; 0 goes back
    // to a normal window.
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// The size in pixels, which is what a GL viewport needs. On a display scaled by two, an 800 by 600
// window can give 1600 by 1200.
glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

void Window::Present() {
    SDL_GL_SwapWindow(window_);
}

// "Game" and "Level 3" give "Game - Level 3"; an empty label leaves the game's name alone, without
// the dash.
std::string WindowTitle(std::string_view game, std::string_view levelLabel) {
    std::string title(game);
    if (!levelLabel.empty()) {
        title += " - ";
        title += levelLabel;
    }
    return title;
}

}  // namespace engine
