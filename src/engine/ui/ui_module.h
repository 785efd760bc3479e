#pragma once
// The UI in the frame loop. In the input phase every enabled ScreenCanvas is laid out for the screen
// and gets the frame's pointers: a press goes to the topmost canvas with a widget under it, which keeps
// that pointer until it is lifted. In late update, after the behaviours' own late updates, the health
// bars turn to the camera (after the camera brain has placed it). Every drawn frame gets the health
// bars and the canvases' quads (CollectDraws, a draw source while attached).
//
//   UiModule::Register(BehaviourRegistry::Global());   // before content loads
//   UiModule ui;  ui.Attach(loop);
//   UiModule::Click("super_blow");                     // input scripts
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/ui/canvas.h"

namespace engine {

class BehaviourRegistry;
struct DrawList;
class Joystick;
class ScreenCanvas;

class UiModule {
  public:
    // Hook orders in their phases: late update work runs after the behaviours' LateUpdate (order 0).
    static constexpr int kInputOrder = 100;  // after the platform and input scripts fill Input
    static constexpr int kHealthBarOrder = 200;

    static void Register(BehaviourRegistry& registry);

    UiModule() = default;
    ~UiModule() { Detach(); }
    UiModule(const UiModule&) = delete;
    UiModule& operator=(const UiModule&) = delete;

    void Attach(FrameLoop& loop);
    void Detach();

    // The input phase's work, for drivers without a FrameLoop (tests).
    void ProcessInput();

    // A click on the named widget of the topmost canvas that has one, as a tap would make it.
    static ClickResult Click(std::string_view name);
    // What Click would answer now, without clicking: Clicked when a tap on that widget would land.
    static ClickResult Clickable(std::string_view name);
    // The first joystick on screen (input scripts hold it), or null.
    static Joystick* FindJoystick();
    // Where the named widget shows now, in screen pixels from the bottom left (the topmost canvas's
    // visible one); empty when none shows. A tap there is a real tap (the browser's tests make one).
    static std::optional<UiRect> WidgetRect(std::string_view name);
    // Every enabled canvas's draw list, lowest sort order first.
    static void BuildDrawList(UiDrawList& out);
    // The frame's health bars and the canvases painted as quads for the renderer.
    void CollectDraws(DrawList& out);

    // While one lives, the calls above and the input step lay the canvases out once instead of at
    // every call: for a tool that asks several questions in a row with nothing changing the scene in
    // between (a canvas that comes or goes meanwhile is noticed).
    class Batch {
      public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

  private:
    void Route(const PointerEvent& e);

    FrameLoop* loop_ = nullptr;
    FrameLoop::HookId hooks_[2] = {0, 0};
    int drawSource_ = 0;
    UiDrawList widgets_;
    std::vector<PointerEvent> events_;
    struct Capture {
        int pointer;
        ScreenCanvas* canvas;
    };
    std::vector<Capture> captures_;
};

}  // namespace engine
