/*
 * Keeps each UI object's widget in step with its fields and parts. Adding or destroying a part
 * only sets a flag on the RectTransform; the next SyncWidget then looks the parts up again, while
 * name, parent and layout are refreshed on each call. A global count of constructions and
 * destructions lets a canvas tell whether its remembered lookups still hold.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/screen_canvas.h"
#include "engine/ui/text.h"

namespace engine {

namespace {
// It only goes up, so destroying one RectTransform and making another adds 2 and cannot look like
// no change.
std::uint64_t lifetimes = 0;
}  // namespace

RectTransform::RectTransform() {
    ++lifetimes;
}

// A copy belongs to another object: its parts are found anew.
RectTransform::RectTransform(const RectTransform& other)
    : Behaviour(other),
      anchorMin(other.anchorMin),
      anchorMax(other.anchorMax),
      pivot(other.pivot),
      anchoredPosition(other.anchoredPosition),
      sizeDelta(other.sizeDelta),
      raycastTarget(other.raycastTarget) {
    // The copy constructor does not run the default one, so it has to count itself.
    ++lifetimes;
}

RectTransform::~RectTransform() {
    ++lifetimes;
}

std::uint64_t RectTransform::Lifetimes() {
    return lifetimes;
}

Widget& RectTransform::SyncWidget(Widget* parent) {
    Widget& w = widget_;
    // A new or copied RectTransform starts with the flag set, so its first sync binds the parts of
    // its own object.
    if (partsChanged_) {
        partsChanged_ = false;
        w.image = GetComponent<Image>();
        w.text = GetComponent<Text>();
        w.button = GetComponent<Button>();
        w.joystick = GetComponent<Joystick>();
    }
    if (w.name != gameObject()->name()) w.name = gameObject()->name();
    w.parent = parent;
    w.layout = {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta};
    w.raycastTarget = raycastTarget;
    return w;
}

void UiPart::Awake() {
    if (auto* rt = GetComponent<RectTransform>()) rt->MarkPartsChanged();
    // World-space parts (a health bar's image) need none; under a canvas it is a content mistake.
    else if (GetComponentInParentCanvas())
        Log::Error("UI| " + gameObject()->path() +
                   " is under a Canvas but has no RectTransform; it is not shown");
}

bool UiPart::GetComponentInParentCanvas() const {
    return gameObject()->GetComponentInParent<ScreenCanvas>() != nullptr;
}

void UiPart::OnDestroy() {
    if (auto* rt = GetComponent<RectTransform>()) rt->MarkPartsChanged();
}

}  // namespace engine
