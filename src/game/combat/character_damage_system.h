#pragma once
// Applies the damage queued on characters, once per frame and as one sum: lowers health (never
// below 0), keeps the floating health bar in step, and at zero health orders the death, or, for an
// enemy of an attack-fly kind, asks the hero to finish it instead.
#include "ecs/ecs.h"
#include "game/data/components.h"

namespace client {

class CharacterDamageSystem : public ecs::System {
  public:
    void Run() override;

  private:
    ecs::Filter<ecs::Inc<Character, DamageCmd>> _filter{this};
    ecs::WorldRef _world{this};
};

}  // namespace client
