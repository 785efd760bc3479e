#include "engine/ui/screen_canvas.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_action.h"

namespace engine {

namespace {
std::vector<ScreenCanvas*>& Registry() {
    static std::vector<ScreenCanvas*> canvases;
    return canvases;
}
std::uint64_t activeChanges = 0;
}  // namespace

ScreenCanvas::ScreenCanvas(const ScreenCanvas& other)
    : Behaviour(other),
      referenceResolution(other.referenceResolution),
      matchWidthOrHeight(other.matchWidthOrHeight),
      sortOrder(other.sortOrder) {}

std::span<ScreenCanvas* const> ScreenCanvas::Active() {
    return Registry();
}

std::uint64_t ScreenCanvas::ActiveChanges() {
    return activeChanges;
}

void ScreenCanvas::OnEnable() {
    auto& r = Registry();
    // Stable by sort order, so equal canvases keep the order they came in.
    auto at = std::upper_bound(r.begin(), r.end(), sortOrder,
                               [](int order, const ScreenCanvas* c) { return order < c->sortOrder; });
    r.insert(at, this);
    ++activeChanges;
}

void ScreenCanvas::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    ++activeChanges;
    // Whatever the canvas held is let go: a hidden HUD steers nothing. The widgets live in their
    // RectTransforms, so after one went (destroyed at the end of the last frame, say) the last
    // gathering's list points into freed objects: gather the tree as it stands first.
    if (metLifetimes_ != RectTransform::Lifetimes()) Gather();
    for (Widget* w : canvas_.Widgets())
        if (w->joystick) w->joystick->Reset();
    canvas_.Clear();
}

void ScreenCanvas::Gather() {
    canvas_.Clear();
    if (metLifetimes_ != RectTransform::Lifetimes()) {
        met_.clear();
        metLifetimes_ = RectTransform::Lifetimes();
    }
    meeting_ = 0;
    GatherBelow(*transform(), nullptr, false);
    met_.resize(meeting_);
}

// An object met at the same place as last time is the same object (a transform lives inside its
// object), and while no RectTransform came or went it carries the same one, or none.
RectTransform* ScreenCanvas::RectOf(const Transform& t) {
    const std::size_t at = meeting_++;
    if (at < met_.size() && met_[at].at == &t) return met_[at].rect;
    RectTransform* rect = t.gameObject()->GetComponent<RectTransform>();
    if (at < met_.size())
        met_[at] = {&t, rect};
    else
        met_.push_back({&t, rect});
    return rect;
}

void ScreenCanvas::GatherBelow(const Transform& t, Widget* parent, bool hiddenAbove) {
    for (int i = 0; i < t.childCount(); ++i) {
        const Transform* child = t.GetChild(i);
        GameObject* go = child->gameObject();
        Widget* here = parent;
        // Hidden widgets are gathered too (the canvas hides them), so a script asking for a click on
        // one learns it is hidden rather than missing.
        if (RectTransform* rt = RectOf(*child)) {
            here = &rt->SyncWidget(parent);
            here->active = go->activeSelf() && rt->enabled() && !hiddenAbove;
            canvas_.Add(here);
        }
        // An inactive object without a RectTransform still hides everything below it.
        GatherBelow(*child, here, hiddenAbove || !go->activeSelf());
    }
}

void ScreenCanvas::Prepare(glm::vec2 screen) {
    canvas_.scaler = {referenceResolution, matchWidthOrHeight};
    // The UiEmitter and any other sinks. Behaviours only ever join a living object, so the count
    // tells whether one may have come.
    if (const std::size_t n = gameObject()->behaviours().size(); n != sinkBehaviours_) {
        sinks_.sinks.clear();
        gameObject()->GetComponents(sinks_.sinks);
        sinkBehaviours_ = n;
    }
    const std::size_t sinks = sinks_.sinks.size();
    canvas_.SetSink(sinks == 0 ? nullptr : sinks == 1 ? sinks_.sinks.front() : &sinks_);
    Gather();
    canvas_.Layout(screen);
    // Scene widgets get their joystick part from a Joystick behaviour (RectTransform binds it).
    for (Widget* w : canvas_.Widgets())
        if (w->joystick && w->visible) static_cast<Joystick*>(w->joystick)->ReadKeys();
}

}  // namespace engine
