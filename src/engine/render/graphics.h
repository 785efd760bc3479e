#pragma once
// The renderer as the frame loop sees it. Start() decides between a window and a headless run (with
// no display it says so in one line and goes headless); Attach() adds the window's input hook (events,
// F11 fullscreen, Escape and closing quit) and the render hook, which draws every active mesh renderer
// plus whatever the draw sources add, seen from the view they give (the camera module's), then presents.
//
//   std::string notice;
//   auto gfx = engine::Graphics::Start(options, &notice);
//   if (!notice.empty()) std::puts(notice.c_str());
//   gfx->Attach(loop);
//
// Other modules hand over plain draw data through a source, called once per drawn frame (never headless):
//
//   auto id = engine::Graphics::AddSource("particles", [](engine::DrawList& list) { ... push billboards ...
//   }); engine::Graphics::RemoveSource(id);
#include <functional>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/frame_loop.h"
#include "engine/render/camera_view.h"
#include "engine/render/draw_list.h"

namespace engine {

struct RenderOptions {
    bool headless = false;
    glm::ivec2 size{1280, 720};
    bool vsync = true;
    bool fullscreen = false;
    bool debugNav = false;
    std::string title = "Echo Army";
    // Written after the frame of that number (Time::frameCount()) is drawn.
    std::string screenshotPath;
    int screenshotFrame = -1;
    // Frames from captureFrom on, every captureEvery-th, as FOLDER/frame-00001.png, -00002.png, ...
    std::string captureFolder;
    int captureFrom = 0;
    int captureEvery = 5;
};

class Window;
class GlRenderer;
class FrameBuilder;

class Graphics {
  public:
    using Source = std::function<void(DrawList&)>;

    // Never null: a failure to open the window or GL falls back to headless with the reason in `notice`.
    static std::unique_ptr<Graphics> Start(const RenderOptions& options, std::string* notice);
    ~Graphics();

    void Attach(FrameLoop& loop);
    void Detach();
    bool headless() const { return !window_; }

    // Sources add their draws in the order they were added.
    static int AddSource(std::string name, Source source);
    static void RemoveSource(int id);
    // Whether the navigation debug view was asked for (--debug-nav).
    static bool debugNav();

    // Frames per second the loop should hold to when presenting does not wait for the display (no
    // vsync): the display's rate, 60 when it does not say; 0 when nothing needs holding (headless, a
    // capture run, or vsync doing it).
    int frameCap() const;

    int drawCallsLastFrame() const { return drawCalls_; }
    // A screenshot was asked for and could not be written (or the run was headless).
    bool screenshotFailed() const;

    // Collects, prepares and draws one frame (the render hook calls this).
    void DrawFrame();

  private:
    Graphics() = default;
    void PumpInput();
    void UpdateTitle();

    RenderOptions options_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<FrameBuilder> frame_;
    DrawList list_;
    FrameLoop* loop_ = nullptr;
    FrameLoop::HookId inputHook_ = 0, renderHook_ = 0;
    int drawCalls_ = 0;
    bool screenshotDone_ = false;
    bool screenshotError_ = false;
    int captured_ = 0;
    std::string title_;
    struct EventPump;
    std::unique_ptr<EventPump> pump_;
};

}  // namespace engine
