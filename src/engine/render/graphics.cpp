/*
 * Runs the picture side of the frame loop: one hook pumps window events into Input, a later one
 * gathers draw data, renders it, saves requested images and presents. A missing window_ is what
 * marks a headless run, and no hooks are registered then. The draw sources and the navigation
 * debug flag belong to the process, not to a Graphics object, so sources can be added before
 * Start() and outlive the object.
 */
#include "engine/render/graphics.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/internal/sdl_events.h"
#include "engine/render/frame_builder.h"
#include "engine/render/internal/gl_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/internal/window.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

struct SourceEntry {
    int id;
    std::string name;
    Graphics::Source source;
};

// A function-local static is built on first use, so sources may be added even while other files'
// globals are being initialised.
std::vector<SourceEntry>& Sources() {
    static std::vector<SourceEntry> sources;
    return sources;
}

bool g_debugNav = false;

}  // namespace

// Defined here so that the header can hold a pointer to it without including the SDL event code.
struct Graphics::EventPump {
    SdlEventPump pump;
};

// `notice` is written only when a wanted window could not be had; a headless run that was asked
// for returns without touching it.
std::unique_ptr<Graphics> Graphics::Start(const RenderOptions& options, std::string* notice) {
    std::unique_ptr<Graphics> g(new Graphics());
    g->options_ = options;
    g_debugNav = options.debugNav;
    Input::SetScreenSize(glm::vec2(options.size));
    if (options.headless) return g;

    std::string why;
    if (!Window::DisplayAvailable(&why)) {
        *notice = "Echo Army: " + why + "; running headless (pass --headless to run so on purpose)";
        return g;
    }
    WindowOptions wo;
    wo.title = options.title;
    wo.size = options.size;
    wo.vsync = options.vsync;
    wo.fullscreen = options.fullscreen;
    g->window_ = Window::Open(wo, &why);
    if (g->window_) g->renderer_ = GlRenderer::Create(&why);
    // Covers both failures, since without a window no renderer was tried. Dropping the window is
    // what makes headless() true.
    if (!g->renderer_) {
        g->window_.reset();
#ifdef __EMSCRIPTEN__
        // A page without its picture is no game: it says why instead of showing a blank screen.
        EM_ASM({ if (Module.drawingFailed) Module.drawingFailed(UTF8ToString($0)); }, why.c_str());
#endif
        *notice = "Echo Army: " + why + "; running headless";
        return g;
    }
    g->frame_ = std::make_unique<FrameBuilder>();
    g->pump_ = std::make_unique<EventPump>();
    // The drawable size in pixels can differ from the size asked for, so it replaces the value set
    // at the top.
    Input::SetScreenSize(glm::vec2(g->window_->drawableSize()));
    return g;
}

Graphics::~Graphics() {
    // The hooks capture `this`, so they must leave the loop before the object goes. The loop must
    // therefore still exist here, unless Detach() was called earlier.
    Detach();
    // GL objects go while their context still exists.
    renderer_.reset();
    window_.reset();
}

void Graphics::Attach(FrameLoop& loop) {
    // Attaching again first removes the old hooks, so a frame is never pumped or drawn twice.
    Detach();
    loop_ = &loop;
    if (headless()) return;
    // After whoever starts the frame's input (Input::BeginFrame at the phase's lowest order).
    inputHook_ = loop.Add(
        Phase::Input, "window events", [this] { PumpInput(); }, -100);
    renderHook_ = loop.Add(
        Phase::Render, "draw", [this] { DrawFrame(); }, 100);
}

void Graphics::Detach() {
    if (!loop_) return;
    // An id of 0 means no hook, as after a headless Attach().
    if (inputHook_) loop_->Remove(inputHook_);
    if (renderHook_) loop_->Remove(renderHook_);
    inputHook_ = renderHook_ = 0;
    loop_ = nullptr;
}

// Ids start at 1 and are not reused: after adding two and removing the first, the next is 3.
// Removing an old id again therefore cannot hit a newer source.
int Graphics::AddSource(std::string name, Source source) {
    static int next = 1;
    Sources().push_back({next, std::move(name), std::move(source)});
    return next++;
}

void Graphics::RemoveSource(int id) {
    auto& s = Sources();
    s.erase(std::remove_if(s.begin(), s.end(), [id](const SourceEntry& e) { return e.id == id; }), s.end());
}

bool Graphics::debugNav() {
    return g_debugNav;
}

// A cap applies only when vsync was asked for and the window does not have it. A 144 Hz display
// then gives 144, and a reported rate of 0 gives 60.
int Graphics::frameCap() const {
    if (!window_ || !options_.vsync || window_->vsyncOn()) return 0;
    const int rate = window_->refreshRate();
    return rate > 0 ? rate : 60;
}

// Also true while the screenshot is still pending, so the answer means something only once the run
// is over.
bool Graphics::screenshotFailed() const {
    return !options_.screenshotPath.empty() && (!screenshotDone_ || screenshotError_);
}

void Graphics::PumpInput() {
    const glm::vec2 pixels(window_->drawableSize());
    Input::SetScreenSize(pixels);
    pump_->pump.Pump(pixels, glm::vec2(1.0f));
    if (pump_->pump.quitRequested() && loop_) loop_->RequestQuit();
    // Read after the pump, so a press that arrived this frame counts at once.
    if (Input::GetKeyDown(Key::F11)) window_->ToggleFullscreen();
    UpdateTitle();
}

void Graphics::UpdateTitle() {
    // The title names the scene that plays.
    const std::string label = Scene::Current() ? Scene::Current()->name() : std::string();
    std::string title = WindowTitle(options_.title, label);
    // This runs every frame; the cached copy limits calls to the window to real changes.
    if (title != title_) {
        window_->SetTitle(title);
        title_ = std::move(title);
    }
}

void Graphics::DrawFrame() {
    if (headless()) return;
    const glm::ivec2 viewport = window_->drawableSize();
    list_.Clear();
    list_.viewport = viewport;
    MeshRenderer::CollectAll(list_.items);
    // Sources run before Build() because they also set the camera it reads. A source must not add
    // or remove sources from inside its call, as this loop walks the live list.
    for (SourceEntry& s : Sources()) s.source(list_);

    const RenderSettings* settings = RenderSettings::current();
    const Environment env = settings ? settings->environment() : Environment{};
    frame_->Build(list_, list_.camera, env, viewport);
    renderer_->Render(*frame_, list_, env, viewport);
    drawCalls_ = frame_->DrawCalls(list_);

    if (!options_.screenshotPath.empty() && !screenshotDone_ &&
        Time::frameCount() >= options_.screenshotFrame) {
        // Set before the attempt, so a failure is reported once and not retried each frame.
        screenshotDone_ = true;
        PixelImage image;
        std::string error;
        if (!renderer_->ReadPixels(viewport, &image) || !WritePng(options_.screenshotPath, image, &error)) {
            screenshotError_ = true;
            // `error` is still empty if ReadPixels() failed, because WritePng() was then not
            // called.
            Log::Error("Render| screenshot failed: " +
                       (error.empty() ? std::string("cannot read the frame") : error));
        } else {
            Log::Info("Render| screenshot written to " + options_.screenshotPath);
        }
    }
    const int frame = Time::frameCount() - options_.captureFrom;
    // With captureFrom 10 and captureEvery 5, frames 10, 15 and 20 become files 1, 2 and 3. The
    // max keeps a captureEvery of 0 from dividing by zero.
    if (!options_.captureFolder.empty() && frame >= 0 && frame % std::max(1, options_.captureEvery) == 0) {
        PixelImage image;
        std::string error;
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%05d.png", ++captured_);
        if (!renderer_->ReadPixels(viewport, &image) || !WritePng(options_.captureFolder + name, image, &error))
            screenshotError_ = true;
    }
    // Comes last because both readbacks take the back buffer, whose contents are undefined once it
    // has been swapped.
    window_->Present();
}

}  // namespace engine
