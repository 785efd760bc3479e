#pragma once
// Turns the shot moments of ranged attack animations into bullet orders: each
// BotAnimatorRemoteAttackEvent of a shooter makes a BulletNewCmd from its throw point towards the
// head of the target it shoots at. A shot is not tested for distance, sight or anyone's death.
#include "ecs/ecs.h"
#include "game/data/components.h"

namespace client {

class BotAnimatorRemoteAttack : public ecs::System {
  public:
    void Run() override;

  private:
    void Shoot(const Character& shooter, ecs::Entity target);

    ecs::Filter<ecs::Inc<Character, BotRemoteAttack, BotAnimatorRemoteAttackEvent>> _filter{this};
    ecs::WorldRef _world{this};
};

}  // namespace client
