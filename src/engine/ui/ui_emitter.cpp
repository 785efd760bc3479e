/*
 * Writes widget actions into the bound ECS world as event components, each on a fresh entity.
 * Attach prepares the schedule and binds the world; from then on the canvas calls OnUiAction,
 * which picks the component by the action's kind.
 */
#include "engine/ui/ui_emitter.h"

#include <string>

#include "engine/ui/ui_events.h"

namespace engine {

// Each event kind that OnUiAction can make needs its entry here, or its events would stay in the
// world after the pass.
void UiEmitter::AddRemovalPoints(ecs::Systems& systems) {
    systems.OneFrame<UiClickEvent>()
        .OneFrame<UiPointerDownEvent>()
        .OneFrame<UiPointerUpEvent>()
        .OneFrame<UiPointerEnterEvent>()
        .OneFrame<UiPointerExitEvent>()
        .OneFrame<UiDragBeginEvent>()
        .OneFrame<UiDragEvent>()
        .OneFrame<UiDragEndEvent>()
        .OneFrame<UiDropEvent>()
        .OneFrame<UiScrollEvent>()
        .OneFrame<UiSliderChangeEvent>()
        .OneFrame<UiDropdownChangeEvent>()
        .OneFrame<UiInputChangeEvent>();
}

// Call this after the schedule's own systems have been added: the removal points go in where the
// schedule ends at that moment, and a system added later would run after the events are gone.
void UiEmitter::Attach(ecs::Systems& systems, ecs::World& world) {
    AddRemovalPoints(systems);
    systems.Inject(this);
    Bind(&world);
}

void UiEmitter::OnUiAction(const UiAction& a) {
    // Checked before the entity is made, so an unbound emitter leaves nothing behind.
    if (world_ == nullptr) return;
    ecs::Entity e = world_->NewEntity();
    // The action holds views into text owned elsewhere, while the event lives on until the next
    // pass, so it needs its own copy.
    const std::string name(a.widget);
    switch (a.kind) {
        case UiActionKind::Click:
            e.Get<UiClickEvent>().widgetName = name;
            break;
        case UiActionKind::PointerDown:
            e.Get<UiPointerDownEvent>() = {name, a.position};
            break;
        case UiActionKind::PointerUp:
            e.Get<UiPointerUpEvent>() = {name, a.position};
            break;
        case UiActionKind::PointerEnter:
            e.Get<UiPointerEnterEvent>() = {name, a.position};
            break;
        case UiActionKind::PointerExit:
            e.Get<UiPointerExitEvent>() = {name, a.position};
            break;
        case UiActionKind::DragBegin:
            e.Get<UiDragBeginEvent>() = {name, a.position, a.delta};
            break;
        case UiActionKind::Drag:
            e.Get<UiDragEvent>() = {name, a.position, a.delta};
            break;
        case UiActionKind::DragEnd:
            e.Get<UiDragEndEvent>() = {name, a.position, a.delta};
            break;
        case UiActionKind::Drop:
            // `widget` is the drop target and `other` what was dragged: dropping "gem" on "slot"
            // gives widgetName "slot" and draggedName "gem".
            e.Get<UiDropEvent>() = {name, std::string(a.other), a.position};
            break;
        case UiActionKind::Scroll:
            e.Get<UiScrollEvent>() = {name, a.delta};
            break;
        case UiActionKind::SliderChange:
            e.Get<UiSliderChangeEvent>() = {name, a.value};
            break;
        case UiActionKind::DropdownChange:
            e.Get<UiDropdownChangeEvent>() = {name, a.index};
            break;
        case UiActionKind::InputChange:
            // Here `other` carries the entered text, not a widget's name.
            e.Get<UiInputChangeEvent>() = {name, std::string(a.other)};
            break;
    }
}

}  // namespace engine
