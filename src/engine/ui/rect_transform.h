#pragma once
// The anchored rectangle of a UI object under a ScreenCanvas. Every UI object carries one; the
// object's Image, Text, Button and Joystick draw in it and take hits in it. The widget's name is the
// object's name ("win.next"), which UI events carry.
//
//   {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
//    "anchoredPosition": [-40, 40], "sizeDelta": [220, 220]}      // bottom-right, 220 px square
//
// Anchors are fractions of the parent rectangle, (0, 0) bottom-left; positions and sizes are reference
// pixels of the canvas (see ui_rect.h).
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/scene/behaviour.h"
#include "engine/ui/widget.h"

namespace engine {

class RectTransform : public Behaviour {
  public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};
    bool raycastTarget = false;  // an Image that blocks presses (buttons and joysticks always do)

    RectTransform();
    RectTransform(const RectTransform& other);
    ~RectTransform() override;

    // Goes up each time a RectTransform is made or destroyed: which objects carry one, as a canvas
    // found it earlier, still holds while this stays the same.
    static std::uint64_t Lifetimes();

    // The widget as the canvas reads it, brought up to date with the fields and the object's parts.
    Widget& SyncWidget(Widget* parent);
    const Widget& widget() const { return widget_; }
    // The object's parts changed (a part was added or removed).
    void MarkPartsChanged() { partsChanged_ = true; }

  private:
    Widget widget_;
    bool partsChanged_ = true;
};

// Base of the behaviours that give a RectTransform its looks or behaviour.
class UiPart : public Behaviour {
  protected:
    UiPart() = default;
    UiPart(const UiPart& other) = default;
    void Awake() override;
    void OnDestroy() override;

  private:
    bool GetComponentInParentCanvas() const;
};

}  // namespace engine
