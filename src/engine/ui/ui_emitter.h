#pragma once
// Turns widget actions into UI event components (ui_events.h) of the ECS world it is bound to. It
// sits on a HUD canvas object (the Canvas sends it that canvas's actions). At level start:
//
//   uiEmitter->Attach(systems, world);  // removal points for every UI event kind at the end of the
//                                       // schedule, the emitter injected, and bound to `world`
//
// Actions arrive in the input phase, between two schedule passes, so the next pass sees them and
// they are gone after it. Unbind (Bind(nullptr)) before the world is destroyed; unbound, actions
// are dropped.
#include "ecs/ecs.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/ui_action.h"

namespace engine {

class UiEmitter : public Behaviour, public UiActionSink {
  public:
    UiEmitter() = default;
    // A copy (a template instance) starts unbound.
    UiEmitter(const UiEmitter& other) : Behaviour(other) {}

    void Bind(ecs::World* world) { world_ = world; }
    ecs::World* BoundWorld() const { return world_; }

    void Attach(ecs::Systems& systems, ecs::World& world);
    // Only the removal points, for a schedule whose world gets its events elsewhere.
    static void AddRemovalPoints(ecs::Systems& systems);

    void OnUiAction(const UiAction& action) override;

  protected:
    void OnDestroy() override { world_ = nullptr; }

  private:
    ecs::World* world_ = nullptr;
};

}  // namespace engine
