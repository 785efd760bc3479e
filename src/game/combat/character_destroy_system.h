#pragma once
// Hides a dead character when its removal is due (no TimerCmd left beside the command) and ends
// the explosion trigger its body carried. The entity stays, with DieFlag; only the scene object goes
// out of sight.
#include "ecs/ecs.h"
#include "game/data/components.h"

namespace client {

class CharacterDestroySystem : public ecs::System {
  public:
    void Run() override;

  private:
    ecs::Filter<ecs::Inc<CharacterDestroyCmd>, ecs::Exc<TimerCmd>> _filter{this};
};

}  // namespace client
