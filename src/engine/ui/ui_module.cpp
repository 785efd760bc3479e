/*
 * Connects the canvases to the frame: pointer state comes in as events, callers look widgets up by
 * name, and quads go out to the renderer. The pointer step and the lookups first call PrepareAll,
 * so they work on rectangles laid out for the current screen size; the drawing functions do not
 * call it. ProcessInput turns the Input pointers into events and Route delivers them, with
 * captures_ remembering between frames which canvas holds which pointer. The lookups are static
 * and share only the batch variables below.
 */
#include "engine/ui/ui_module.h"

#include <algorithm>

#include "engine/core/input.h"
#include "engine/render/graphics.h"
#include "engine/scene/behaviour_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/health_bar.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/notice.h"
#include "engine/ui/screen_canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_emitter.h"
#include "engine/ui/internal/ui_painter.h"

namespace engine {

namespace {
// Counts the live Batch objects, so batches may nest. These are plain globals without a lock: keep
// batches and lookups on one thread.
int batchDepth = 0;
bool preparedInBatch = false;
std::uint64_t preparedCanvases = 0;  // ScreenCanvas::ActiveChanges() when the batch laid them out

// Gathers and lays out every canvas. Script calls may come before this frame's input step, so they
// do it too: no widget destroyed at the end of the last frame is looked at. In a batch once, unless a
// canvas came or went since (a scene torn down under it).
void PrepareAll() {
    // Outside a batch this test fails and each call lays out again. Inside one, Clickable followed
    // by WidgetRect lays out once, unless ActiveChanges() gave a new value in between.
    if (batchDepth > 0 && preparedInBatch && preparedCanvases == ScreenCanvas::ActiveChanges()) return;
    for (ScreenCanvas* c : ScreenCanvas::Active()) c->Prepare(Input::screenSize());
    preparedInBatch = batchDepth > 0;
    preparedCanvases = ScreenCanvas::ActiveChanges();
}

// Asks the canvases about a widget, topmost first: the first that takes the click answers, else the
// first that has the widget (hidden or disabled), else NotFound.
template <class Ask>
ClickResult AskCanvases(Ask ask) {
    PrepareAll();
    ClickResult result = ClickResult::NotFound;
    const auto active = ScreenCanvas::Active();
    // Active() runs from the lowest sort order up, so the reverse walk meets the topmost canvas
    // first.
    for (auto it = active.rbegin(); it != active.rend(); ++it) {
        const ClickResult r = ask((*it)->canvas());
        // Stopping here keeps one Click from landing on same-named widgets of two canvases.
        if (r == ClickResult::Clicked) return r;
        // A refusal is kept but does not end the search. If the top canvas has the widget disabled
        // and a lower one answers Clicked, the result is Clicked; if the lower one answers
        // NotFound, the top one's refusal stands.
        if (r != ClickResult::NotFound && result == ClickResult::NotFound) result = r;
    }
    return result;
}
}  // namespace

// The strings are the registered names and need not match the C++ ones: ScreenCanvas goes by
// "Canvas", and the fields of Image, Text and Button are members of their data structs.
void UiModule::Register(BehaviourRegistry& r) {
    r.AddEnum<FillMethod>("FillMethod", {{"None", FillMethod::None},
                                         {"Horizontal", FillMethod::Horizontal},
                                         {"Vertical", FillMethod::Vertical}});
    r.AddEnum<FillOrigin>("FillOrigin", {{"Start", FillOrigin::Start}, {"End", FillOrigin::End}});
    r.AddEnum<TextAlign>(
        "TextAlign", {{"Left", TextAlign::Left}, {"Center", TextAlign::Center}, {"Right", TextAlign::Right}});
    r.Add<ScreenCanvas>("Canvas")
        .Field("referenceResolution", &ScreenCanvas::referenceResolution)
        .Field("matchWidthOrHeight", &ScreenCanvas::matchWidthOrHeight)
        .Field("sortOrder", &ScreenCanvas::sortOrder);
    r.Add<UiEmitter>("UiEmitter");
    r.Add<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("raycastTarget", &RectTransform::raycastTarget);
    r.Add<Image>("Image")
        .Field("sprite", &ImageData::sprite)
        .Field("color", &ImageData::color)
        .Field("fillMethod", &ImageData::fillMethod)
        .Field("fillOrigin", &ImageData::fillOrigin)
        .Field("fillAmount", &ImageData::fillAmount)
        .Field("cornerRadius", &ImageData::cornerRadius);
    r.Add<Text>("Text")
        .Field("text", &TextData::text)
        .Field("fontSize", &TextData::fontSize)
        .Field("color", &TextData::color)
        .Field("align", &TextData::align);
    r.Add<Button>("Button")
        .Field("interactable", &ButtonData::interactable)
        .Field("normalColor", &ButtonData::normalColor)
        .Field("pressedColor", &ButtonData::pressedColor)
        .Field("disabledColor", &ButtonData::disabledColor);
    r.Add<Joystick>("Joystick")
        .Field("radius", &FloatingJoystick::radius, Range(1.0f, 1e4f))  // reference pixels
        .Field("knobRadius", &FloatingJoystick::knobRadius, Range(0.0f, 1e4f));
    r.Add<HealthBar>("HealthBar")
        .Field("cameraTransform", &HealthBar::cameraTransform)
        .Field("barImage", &HealthBar::barImage)
        .Field("size", &HealthBar::size)
        .Field("backColor", &HealthBar::backColor);
}

// Detaching first means a second Attach moves the module instead of hooking it twice. The hooks
// capture this, and Detach goes through the stored pointer, so the loop must outlive the
// attachment.
void UiModule::Attach(FrameLoop& loop) {
    Detach();
    loop_ = &loop;
    hooks_[0] = loop.Add(
        Phase::Input, "ui", [this] { ProcessInput(); }, kInputOrder);
    hooks_[1] = loop.Add(
        Phase::LateUpdate, "health bars", [] { HealthBar::FaceCameras(); }, kHealthBarOrder);
    drawSource_ = Graphics::AddSource("ui", [this](DrawList& list) { CollectDraws(list); });
}

// A null loop_ marks the module as detached, which makes repeated calls, and the destructor after
// an explicit Detach, do nothing.
void UiModule::Detach() {
    if (!loop_) return;
    for (FrameLoop::HookId id : hooks_) loop_->Remove(id);
    Graphics::RemoveSource(drawSource_);
    loop_ = nullptr;
}

void UiModule::ProcessInput() {
    PrepareAll();
    // Forget captures of canvases that went away.
    const auto active = ScreenCanvas::Active();
    // Must come before routing, because Route dereferences the stored canvas pointers. The canvas
    // is only compared by address here and gets no Cancel; later moves of that pointer count as
    // hover.
    std::erase_if(captures_, [&](const Capture& cap) {
        return std::find(active.begin(), active.end(), cap.canvas) == active.end();
    });

    // The frame's pointer state as events, in the order a real device would send them.
    events_.clear();
    for (int i = 0; i < Input::pointerCount(); ++i) {
        const Pointer& p = Input::pointer(i);
        if (p.pressedThisFrame) {
            // The press is reported where it began, so the hit test uses that spot even if the
            // pointer has since moved. A press at (100, 50) that is lifted at (110, 50) within one
            // frame gives Down at (100, 50), then Move and Up at (110, 50).
            events_.push_back({PointerEvent::Type::Down, p.id, p.pressPosition, {}});
            if (p.position != p.pressPosition)
                events_.push_back({PointerEvent::Type::Move, p.id, p.position, {}});
        } else if (p.delta != glm::vec2(0.0f)) {
            events_.push_back({PointerEvent::Type::Move, p.id, p.position, {}});
        }
        // Not an else branch, so a tap shorter than a frame still gets its Up after its Down.
        if (p.releasedThisFrame) events_.push_back({PointerEvent::Type::Up, p.id, p.position, {}});
    }
    for (const PointerEvent& e : events_) Route(e);
}

// Keeps at most one capture per pointer id, and sends a captured pointer's events to its canvas
// alone, even when it has left that canvas's widgets.
void UiModule::Route(const PointerEvent& e) {
    auto captured =
        std::find_if(captures_.begin(), captures_.end(), [&](const Capture& c) { return c.pointer == e.id; });
    if (e.type == PointerEvent::Type::Down) {
        if (captured != captures_.end()) {
            // A new press while the old capture is still held means its Up never came. The old
            // canvas gets a Cancel first, so that it can end that press before the new one is
            // routed.
            captured->canvas->canvas().HandlePointer({PointerEvent::Type::Cancel, e.id, e.position, {}});
            captures_.erase(captured);
        }
        const auto active = ScreenCanvas::Active();
        for (auto it = active.rbegin(); it != active.rend(); ++it) {
            if ((*it)->canvas().HitTest(e.position) == nullptr) continue;
            captures_.push_back({e.id, *it});
            (*it)->canvas().HandlePointer(e);
            return;
        }
        return;  // a press on the 3D view: no widget hears it
    }
    if (captured != captures_.end()) {
        // Copied out because erasing invalidates the iterator, and the canvas still has to receive
        // the Up or Cancel that ends the capture.
        ScreenCanvas* c = captured->canvas;
        if (e.type == PointerEvent::Type::Up || e.type == PointerEvent::Type::Cancel)
            captures_.erase(captured);
        c->canvas().HandlePointer(e);
        return;
    }
    // Without a capture, an Up or Cancel is dropped, while moves and scrolls go to all active
    // canvases, including moves of a press that began on the 3D view.
    if (e.type == PointerEvent::Type::Move || e.type == PointerEvent::Type::Scroll)
        for (ScreenCanvas* c : ScreenCanvas::Active()) c->canvas().HandlePointer(e);  // hover
}

ClickResult UiModule::Click(std::string_view name) {
    return AskCanvases([name](Canvas& c) { return c.Click(name); });
}

ClickResult UiModule::Clickable(std::string_view name) {
    return AskCanvases([name](Canvas& c) { return c.Clickable(name); });
}

Joystick* UiModule::FindJoystick() {
    PrepareAll();
    // Goes from the lowest canvas up, unlike the lookups by name. The cast relies on a widget's
    // joystick being a Joystick and not a bare FloatingJoystick.
    for (ScreenCanvas* c : ScreenCanvas::Active())
        for (Widget* w : c->canvas().Widgets())
            if (w->joystick && w->visible) return static_cast<Joystick*>(w->joystick);
    return nullptr;
}

std::optional<UiRect> UiModule::WidgetRect(std::string_view name) {
    PrepareAll();
    const auto active = ScreenCanvas::Active();
    // A hidden widget does not end the search, so a visible one of the same name on a lower canvas
    // is still found.
    for (auto it = active.rbegin(); it != active.rend(); ++it)
        if (const Widget* w = (*it)->canvas().Find(name); w && w->visible) return w->rect;
    return std::nullopt;
}

UiModule::Batch::Batch() {
    // Only the outermost batch resets the flag; a nested one goes on using the layout already
    // made.
    if (batchDepth++ == 0) preparedInBatch = false;
}
UiModule::Batch::~Batch() {
    if (--batchDepth == 0) preparedInBatch = false;
}

// Appends without clearing, so a caller that reuses a list has to clear it first.
void UiModule::BuildDrawList(UiDrawList& out) {
    for (ScreenCanvas* c : ScreenCanvas::Active()) c->AppendDrawList(out);
}

void UiModule::CollectDraws(DrawList& out) {
    HealthBar::CollectDraws(out.bars);
    // The list is a member so that its vectors keep their capacity from frame to frame.
    widgets_.Clear();
    BuildDrawList(widgets_);
    // Notices are painted after the canvases, into the same target.
    PaintUi(widgets_, glm::vec2(out.viewport), &out.ui);
    Notice::Paint(glm::vec2(out.viewport), out.ui);
}

}  // namespace engine
