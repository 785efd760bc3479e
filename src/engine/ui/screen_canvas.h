#pragma once
// A screen-space canvas as a scene object: the UI objects below it (each with a RectTransform) are
// laid out for the screen, take the frame's pointer input and draw over the 3D view. A UiEmitter on
// the same object receives its widget actions, and so does every other UiActionSink there (a menu
// that must answer while the game's passes stand still). Canvases with a higher `sortOrder` draw on top and
// are hit first.
//
//   {"name": "HUD", "components": [
//       {"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5},
//       {"type": "UiEmitter"}],
//    "children": [ ... objects with RectTransform, Image, Text, Button, Joystick ... ]}
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/scene/behaviour.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_action.h"

namespace engine {

class RectTransform;

class ScreenCanvas : public Behaviour {
  public:
    glm::vec2 referenceResolution{1920.0f, 1080.0f};
    float matchWidthOrHeight = 0.5f;
    int sortOrder = 0;

    ScreenCanvas() = default;
    ScreenCanvas(const ScreenCanvas& other);

    // The enabled canvases of the running scene, lowest sortOrder first.
    static std::span<ScreenCanvas* const> Active();
    // Goes up each time a canvas joins or leaves Active(): a layout kept from before is stale.
    static std::uint64_t ActiveChanges();

    // Input phase, first step: gathers the widgets, lays them out for `screen` and reads the
    // steering keys into its joysticks. Pointer events then go to canvas().HandlePointer.
    void Prepare(glm::vec2 screen);
    void AppendDrawList(UiDrawList& out) const { canvas_.BuildDrawList(out); }
    Canvas& canvas() { return canvas_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Gather();
    void GatherBelow(const Transform& t, Widget* parent, bool hiddenAbove);
    RectTransform* RectOf(const Transform& t);

    Canvas canvas_;
    // The objects below as the last gathering met them, in its order, each with its RectTransform
    // (or null): the tree rarely changes, and finding the component costs a cast per behaviour.
    struct Met {
        const Transform* at;
        RectTransform* rect;
    };
    std::vector<Met> met_;
    std::size_t meeting_ = 0;         // the next entry of met_ this gathering checks
    std::uint64_t metLifetimes_ = 0;  // RectTransform::Lifetimes() when met_ was last valid
    std::size_t sinkBehaviours_ = 0;  // how many behaviours the object had when sinks_ were found
    // Hands each action to every sink on the object, in their order there.
    struct FanOut : UiActionSink {
        std::vector<UiActionSink*> sinks;
        void OnUiAction(const UiAction& action) override {
            for (UiActionSink* sink : sinks) sink->OnUiAction(action);
        }
    };
    FanOut sinks_;
};

}  // namespace engine
