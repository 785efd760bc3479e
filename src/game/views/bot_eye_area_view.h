#pragma once
// A character's eye: a trigger volume whose enter and leave notifications become the one-frame
// BotEyeFoundTargetEvent / BotEyeLostTargetEvent of the owning character. Several notifications
// between two passes collect in one list per event.
#include "ecs/entity.h"
#include "engine/scene/behaviour.h"

namespace client {

class BotEyeAreaView : public engine::Behaviour {
  public:
    ecs::Entity ecsEntity;  // the owning character, written by its creator

  protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace client
