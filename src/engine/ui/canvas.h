#pragma once
// A screen-space canvas: lays its widgets out for the screen size, routes pointer input to them
// (hit testing, button presses and clicks, hover, drags, drops, scrolls, the floating joystick) and
// reports what happened to a UiActionSink; then hands the renderer a draw list.
//
// Each frame: Layout(screen), HandlePointer(...) for every pointer event of the frame, then
// BuildDrawList. Widgets are added in tree order (a parent before its children); the canvas keeps
// pointers to them, so remove a widget (Clear and add the rest again) before destroying it.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/ui_action.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/widget.h"

namespace engine {

struct PointerEvent {
    enum class Type { Down, Move, Up, Cancel, Scroll };
    static constexpr int kMouse = 0;  // as the engine's input numbers it; touches use other ids

    Type type = Type::Move;
    int id = kMouse;
    glm::vec2 position{0.0f};  // screen pixels, origin bottom-left
    glm::vec2 scroll{0.0f};    // Scroll only
};

enum class ClickResult { Clicked, NotFound, Hidden, Disabled };

class Canvas {
  public:
    CanvasScaler scaler;
    float dragThreshold = 12.0f;  // reference pixels a press must travel before it becomes a drag

    Canvas();

    void SetSink(UiActionSink* sink) { sink_ = sink; }

    void Clear();
    // Returns false (and leaves the widget out) when its parent has not been added before it.
    bool Add(Widget* widget);
    std::span<Widget* const> Widgets() const { return widgets_; }

    // Visibility and rectangles for this frame; a hidden joystick lets go of everything it held.
    void Layout(glm::vec2 screenSize);
    void HandlePointer(const PointerEvent& event);
    void BuildDrawList(UiDrawList& out) const;

    float Scale() const { return scale_; }
    // The topmost visible widget that takes hits at `pos`, or null.
    Widget* HitTest(glm::vec2 pos) const;
    // The first widget of that name, preferring a visible one.
    Widget* Find(std::string_view name) const;
    // A click from outside the pointer path (an input script): the same action a tap would make.
    ClickResult Click(std::string_view name);
    // What Click would answer now, without clicking (Clicked: a tap would land).
    ClickResult Clickable(std::string_view name) const;

  private:
    struct PointerState {
        int id = 0;
        Widget* hovered = nullptr;
        Widget* pressed = nullptr;
        bool down = false;
        bool dragging = false;
        glm::vec2 downAt{0.0f};
        glm::vec2 last{0.0f};
    };

    PointerState& StateFor(int id);
    void Emit(UiActionKind kind, const Widget* w, glm::vec2 pos, glm::vec2 delta = {},
              std::string_view other = {});
    void SetHover(PointerState& s, Widget* hit, glm::vec2 pos);
    void PointerDown(PointerState& s, glm::vec2 pos);
    void PointerMove(PointerState& s, glm::vec2 pos);
    void PointerUp(PointerState& s, glm::vec2 pos, bool cancelled);
    bool Contains(const Widget* w) const;
    void ForgetStale();
    void RefreshButtonStates();

    std::vector<Widget*> widgets_;
    std::uint64_t gathering_;  // unique to each Clear: a widget stamped with it is in widgets_
    std::vector<PointerState> pointers_;
    UiActionSink* sink_ = nullptr;
    glm::vec2 screen_{0.0f};
    float scale_ = 1.0f;
};

// Whether a widget would respond to a pointer: visible, and not a disabled button.
bool IsInteractive(const Widget& w);

}  // namespace engine
