#pragma once
// Turns attackers to face their targets about the vertical axis, at a limited angular speed. The
// attack systems put a SmoothLookAt on an entity of their own and destroy it to end the facing.
#include "ecs/ecs.h"
#include "game/data/components.h"

namespace client {

class SmoothLookAtSystem : public ecs::System {
  public:
    void Run() override;

  private:
    ecs::Filter<ecs::Inc<SmoothLookAt>> _filter{this};
};

}  // namespace client
