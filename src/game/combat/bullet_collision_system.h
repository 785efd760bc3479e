#pragma once
// Ten times a second, decides bullet hits: a homing bullet hits its character on arriving at its
// point; a straight one hits the first collider on the path it covered since the last check. A hit
// queues the bullet's damage on the character; spent bullets, and those at their 100th check, go.
#include "ecs/ecs.h"
#include "game/data/components.h"

namespace client {

class BulletCollisionSystem : public ecs::System {
  public:
    static constexpr float peroid = 0.1f;  // seconds between checks, for all bullets together

    void Run() override;

  private:
    ecs::Filter<ecs::Inc<Bullet>> _filter{this};
    float updatePeriod = 0;  // seconds since the last check; the remainder carries over
};

}  // namespace client
