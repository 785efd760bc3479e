#pragma once
// Moves every bullet each frame by the smoothed delta: a straight one along its own forward, a
// homing one straight at its point, never past it. A bullet's rotation never changes.
#include "ecs/ecs.h"
#include "game/data/components.h"

namespace client {

class BulletMoveSystem : public ecs::System {
  public:
    void Run() override;

  private:
    ecs::Filter<ecs::Inc<Bullet>> _filter{this};
};

}  // namespace client
