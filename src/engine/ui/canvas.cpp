/*
 * Lays out a list of widgets gathered anew each frame, turns pointer events into UiActions for a
 * sink, and produces the draw list. The order per frame is Clear, Add with parents first, then
 * Layout; hit tests, clicks and drawing use the visibility and rectangles that Layout stored in
 * the widgets. List order is also depth: later widgets are drawn over earlier ones and are hit
 * first. Pointer states outlive Clear, so a press can span many frames, and Layout drops those
 * whose widget has gone.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/ui/floating_joystick.h"

namespace engine {

namespace {

// std::clamp lets NaN through, which would slip past the `f <= 0` test in ApplyFill, so NaN is
// turned into 0 first.
float Fraction(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

// Cuts an image's rectangle and texture window down to its fill amount.
bool ApplyFill(const ImageData& img, UiDrawItem& item) {
    if (img.fillMethod == FillMethod::None) return true;
    const float f = Fraction(img.fillAmount);
    // False tells the caller to draw nothing, instead of an item of zero size.
    if (f <= 0.0f) return false;
    const glm::vec2 size = item.rect.Size();
    const bool start = img.fillOrigin == FillOrigin::Start;
    if (img.fillMethod == FillMethod::Horizontal) {
        if (start) {
            // Rectangle and texture window are cut by the same fraction, so the picture is
            // uncovered and not squeezed. For x from 100 to 300 and f = 0.25, Start gives 100 to
            // 150 with uvMax.x 0.25, and the other origin gives 250 to 300 with uvMin.x 0.75.
            item.rect.max.x = item.rect.min.x + size.x * f;
            item.uvMax.x = f;
        } else {
            item.rect.min.x = item.rect.max.x - size.x * f;
            item.uvMin.x = 1.0f - f;
        }
    } else {
        if (start) {  // grows from the bottom edge upwards
            item.rect.max.y = item.rect.min.y + size.y * f;
            item.uvMax.y = f;
        } else {
            item.rect.min.y = item.rect.max.y - size.y * f;
            item.uvMin.y = 1.0f - f;
        }
    }
    return true;
}

// The disabled colour wins over the pressed one. BuildDrawList multiplies the result into the
// image's own colour.
glm::vec4 ButtonTint(const ButtonData& b) {
    if (!b.interactable) return ToVec4(b.disabledColor);
    return ToVec4(b.pressed ? b.pressedColor : b.normalColor);
}

}  // namespace

// A widget without a button counts as interactive while visible, so plain widgets can be hovered,
// pressed and dragged too.
bool IsInteractive(const Widget& w) {
    return w.visible && (w.button == nullptr || w.button->interactable);
}

namespace {
// Gatherings are numbered across all canvases, so that a widget stamped by another canvas (or by
// none: 0) never counts as here.
std::uint64_t NextGathering() {
    static std::uint64_t gatherings = 0;
    return ++gatherings;
}
}  // namespace

Canvas::Canvas() : gathering_(NextGathering()) {}

// A new number outdates all earlier stamps at once, without touching the old widgets. pointers_ is
// kept on purpose: presses and hovers must last into the next gathering.
void Canvas::Clear() {
    gathering_ = NextGathering();
    widgets_.clear();
}

// The canvas is gathered anew every frame: the parent's stamp answers in constant time what a search
// of the widgets so far would.
bool Canvas::Add(Widget* widget) {
    if (widget == nullptr) return false;
    // Layout makes a single pass and reads the parent's result, so a parent has to come earlier in
    // the list.
    if (widget->parent != nullptr && widget->parent->gathering != gathering_) {
        Log::Error("UI| widget \"" + widget->name + "\" added before its parent \"" + widget->parent->name +
                   "\"");
        return false;
    }
    widget->gathering = gathering_;
    widgets_.push_back(widget);
    return true;
}

// Compares addresses only, so it can be asked about a widget that no longer exists.
bool Canvas::Contains(const Widget* w) const {
    return std::find(widgets_.begin(), widgets_.end(), w) != widgets_.end();
}

// Parents precede children, so p->visible and p->rect already belong to this pass, and hiding a
// widget hides everything below it. Stale presses are dropped after the loop, because that needs
// the new visibility, and before the button states are derived from them.
void Canvas::Layout(glm::vec2 screenSize) {
    screen_ = glm::max(screenSize, glm::vec2(0.0f));
    scale_ = scaler.ScaleFor(screen_);
    const UiRect root{{0.0f, 0.0f}, screen_};
    for (Widget* w : widgets_) {
        const Widget* p = w->parent;
        w->visible = w->active && (p == nullptr || p->visible);
        w->rect = ResolveRect(w->layout, p ? p->rect : root, scale_);
        if (w->joystick != nullptr && !w->visible) w->joystick->Reset();
    }
    ForgetStale();
    RefreshButtonStates();
}

void Canvas::ForgetStale() {
    // A widget that left the canvas or was hidden ends every press and hover on it, silently:
    // it can no longer be clicked, and its owner may be gone.
    for (PointerState& s : pointers_) {
        // Contains must be asked first: it guards the read of `visible` on a widget that may be
        // gone.
        if (s.hovered && (!Contains(s.hovered) || !s.hovered->visible)) s.hovered = nullptr;
        if (s.pressed && (!Contains(s.pressed) || !s.pressed->visible)) {
            // `down` stays set, so the pointer still counts as held; its later release finds no
            // pressed widget and emits nothing for it.
            s.pressed = nullptr;
            s.dragging = false;
        }
    }
}

// Rebuilt from nothing each time, since several pointers may hold one button and one letting go
// must not release it for the others. A button looks pressed only while its pointer is over it:
// sliding off shows the normal colour, sliding back the pressed one.
void Canvas::RefreshButtonStates() {
    for (Widget* w : widgets_)
        if (w->button) w->button->pressed = false;
    for (const PointerState& s : pointers_)
        if (s.pressed && s.pressed->button && s.hovered == s.pressed) s.pressed->button->pressed = true;
}

// Walks backwards to find the topmost widget. It does not ask whether the widget is interactive,
// so a disabled button that takes hits still shields what lies under it.
Widget* Canvas::HitTest(glm::vec2 pos) const {
    for (auto it = widgets_.rbegin(); it != widgets_.rend(); ++it) {
        Widget* w = *it;
        if (w->visible && w->TakesHits() && w->rect.Contains(pos)) return w;
    }
    return nullptr;
}

// Prefers the first visible widget of that name and falls back to the first hidden one, which lets
// Clickable tell Hidden from NotFound.
Widget* Canvas::Find(std::string_view name) const {
    Widget* hidden = nullptr;
    for (Widget* w : widgets_) {
        if (w->name != name) continue;
        if (w->visible) return w;
        if (!hidden) hidden = w;
    }
    return hidden;
}

ClickResult Canvas::Clickable(std::string_view name) const {
    const Widget* w = Find(name);
    if (w == nullptr) return ClickResult::NotFound;
    if (!w->visible) return ClickResult::Hidden;
    if (!IsInteractive(*w)) return ClickResult::Disabled;
    return ClickResult::Clicked;
}

// Clicks by name at the widget's centre, without a pointer: no PointerDown or PointerUp is emitted
// and no pointer state changes. Whether another widget covers it is not checked.
ClickResult Canvas::Click(std::string_view name) {
    const ClickResult r = Clickable(name);
    if (r == ClickResult::Clicked) {
        const Widget* w = Find(name);
        Emit(UiActionKind::Click, w, w->rect.Center());
    }
    return r;
}

// The first event from an id creates its state; press, drag and hover then carry over to its later
// events.
Canvas::PointerState& Canvas::StateFor(int id) {
    for (PointerState& s : pointers_)
        if (s.id == id) return s;
    pointers_.push_back(PointerState{.id = id});
    return pointers_.back();
}

void Canvas::Emit(UiActionKind kind, const Widget* w, glm::vec2 pos, glm::vec2 delta,
                  std::string_view other) {
    // Nameless widgets emit nothing, as the name is how an action says which widget it is about.
    if (sink_ == nullptr || w == nullptr || w->name.empty()) return;
    UiAction a;
    a.kind = kind;
    a.widget = w->name;
    a.position = pos;
    a.delta = delta;
    a.other = other;
    sink_->OnUiAction(a);
}

// A widget that is not interactive counts as no hit, so moving onto a disabled button ends the
// previous hover. The exit goes out before the enter, and staying on the same widget emits
// nothing.
void Canvas::SetHover(PointerState& s, Widget* hit, glm::vec2 pos) {
    if (hit != nullptr && !IsInteractive(*hit)) hit = nullptr;
    if (hit == s.hovered) return;
    if (s.hovered) Emit(UiActionKind::PointerExit, s.hovered, pos);
    s.hovered = hit;
    if (hit) Emit(UiActionKind::PointerEnter, hit, pos);
}

void Canvas::HandlePointer(const PointerEvent& e) {
    PointerState& s = StateFor(e.id);
    switch (e.type) {
        case PointerEvent::Type::Down:
            PointerDown(s, e.position);
            break;
        case PointerEvent::Type::Move:
            PointerMove(s, e.position);
            break;
        case PointerEvent::Type::Up:
            PointerUp(s, e.position, false);
            break;
        case PointerEvent::Type::Cancel:
            PointerUp(s, e.position, true);
            break;
        case PointerEvent::Type::Scroll: {
            // Scrolling goes to whatever is under the pointer and leaves hover and press alone.
            Widget* hit = HitTest(e.position);
            if (hit && IsInteractive(*hit)) Emit(UiActionKind::Scroll, hit, e.position, e.scroll);
            break;
        }
    }
    RefreshButtonStates();
}

void Canvas::PointerDown(PointerState& s, glm::vec2 pos) {
    // Ends the old press as cancelled, so its widget gets PointerUp, and DragEnd if it was
    // dragging, but no Click or Drop.
    if (s.down) PointerUp(s, pos, true);  // a lost release: never click on a guess
    s.down = true;
    s.downAt = s.last = pos;
    s.dragging = false;
    Widget* hit = HitTest(pos);
    if (hit && hit->joystick) {
        // The joystick takes the pointer over: the canvas records no press or hover, and later
        // moves reach the stick by its pointer id.
        hit->joystick->PointerDown(s.id, pos, hit->rect, scale_);
        s.pressed = nullptr;
        SetHover(s, nullptr, pos);
        return;
    }
    // Hover goes before press, so a touch emits PointerEnter and then PointerDown.
    SetHover(s, hit, pos);
    s.pressed = (hit && IsInteractive(*hit)) ? hit : nullptr;
    if (s.pressed) Emit(UiActionKind::PointerDown, s.pressed, pos);
}

void Canvas::PointerMove(PointerState& s, glm::vec2 pos) {
    const glm::vec2 delta = pos - s.last;
    s.last = pos;
    // A held joystick gets the moves wherever the pointer is, even far outside its rectangle, and
    // nothing else sees them.
    for (Widget* w : widgets_)
        if (w->joystick && w->joystick->Pointer() == s.id) {
            w->joystick->PointerMove(s.id, pos);
            return;
        }
    // A touch hovers only while it is down; the mouse hovers always.
    Widget* hit = (s.down || s.id == PointerEvent::kMouse) ? HitTest(pos) : nullptr;
    if (hit && hit->joystick) hit = nullptr;
    SetHover(s, hit, pos);
    if (!s.pressed) return;
    // The threshold is scaled like the layout: 10 at scale 2 means 20 screen units. DragBegin
    // carries the whole offset since the press and each Drag only the latest step, so their sum is
    // the distance from the press to the last move.
    if (!s.dragging && glm::length(pos - s.downAt) >= dragThreshold * scale_) {
        s.dragging = true;
        Emit(UiActionKind::DragBegin, s.pressed, pos, pos - s.downAt);
    } else if (s.dragging) {
        Emit(UiActionKind::Drag, s.pressed, pos, delta);
    }
}

void Canvas::PointerUp(PointerState& s, glm::vec2 pos, bool cancelled) {
    for (Widget* w : widgets_)
        if (w->joystick && w->joystick->Pointer() == s.id) w->joystick->PointerUp(s.id);
    s.down = false;
    // The press is taken out of the state before anything is emitted, so code run by the sink no
    // longer finds it there. The order of actions is PointerUp, Drop, DragEnd, Click.
    Widget* pressed = s.pressed;
    s.pressed = nullptr;
    if (pressed) {
        Widget* hit = cancelled ? nullptr : HitTest(pos);
        Emit(UiActionKind::PointerUp, pressed, pos);
        if (s.dragging) {
            // Drop is addressed to the widget under the pointer and names the dragged one in
            // `other`.
            if (hit && hit != pressed && IsInteractive(*hit))
                Emit(UiActionKind::Drop, hit, pos, {}, pressed->name);
            Emit(UiActionKind::DragEnd, pressed, pos, pos - s.downAt);
        }
        // Needs a button and a release on the widget that was pressed; a cancelled release has a
        // null hit and cannot match. Dragging does not rule out a click if the pointer comes back.
        if (hit == pressed && pressed->button) Emit(UiActionKind::Click, pressed, pos);
    }
    s.dragging = false;
    // A lifted finger is over nothing, while the mouse is still where it was and keeps its hover.
    if (s.id != PointerEvent::kMouse) SetHover(s, nullptr, pos);
}

// Appends in list order, back to front, with a widget's image before its text so that the label
// lies on top. Sizes given in layout units, such as corner radius and font size, are multiplied by
// scale_; rectangles were scaled in Layout.
void Canvas::BuildDrawList(UiDrawList& out) const {
    for (const Widget* w : widgets_) {
        if (!w->visible) continue;
        if (w->image) {
            UiDrawItem item;
            item.kind = UiDrawItem::Kind::Image;
            item.rect = w->rect;
            item.color = ToVec4(w->image->color);
            if (w->button) item.color *= ButtonTint(*w->button);
            item.sprite = w->image->sprite;
            item.cornerRadius = w->image->cornerRadius * scale_;
            if (ApplyFill(*w->image, item)) out.items.push_back(item);
        }
        if (w->text && !w->text->text.empty()) {
            UiDrawItem item;
            item.kind = UiDrawItem::Kind::Text;
            item.rect = w->rect;
            item.color = ToVec4(w->text->color);
            item.text = w->text->text;
            item.fontSize = w->text->fontSize * scale_;
            item.align = w->text->align;
            out.items.push_back(item);
        }
        if (w->joystick && w->joystick->Dragged()) {
            const FloatingJoystick& j = *w->joystick;
            UiJoystickDraw d;
            d.visible = true;
            // A stick that is deflected without a pointer holding it is drawn at the middle of its
            // widget.
            d.center = j.HeldByPointer() ? j.Center() : w->rect.Center();
            d.radius = j.radius * scale_;
            const glm::vec2 dir = j.Direction();
            // A direction of length 1 puts the knob's centre on the ring: radius 50 at scale 2
            // with direction (0.5, 0) moves it 50 to the right.
            d.knob = d.center + dir * d.radius;
            d.knobRadius = j.knobRadius * scale_;
            // Joysticks have a list of their own, so this count of items already added records
            // their place in the drawing order.
            d.afterItems = out.items.size();
            out.joysticks.push_back(d);
        }
    }
}

}  // namespace engine
