#pragma once
// Plays the death of a character in the presentation its template chooses (particles, the death
// animation, sinking into the ground, or a physical fall run by the fall system), swaps in the
// death material, raises the death events by kind of character, marks it dead and orders its
// hiding: at once after particles, 1.5 s later for the others, at the end of the fall for PhysFall.
#include "ecs/ecs.h"
#include "game/data/components.h"

namespace client {

class CharacterDieSystem : public ecs::System {
  public:
    void Run() override;

  private:
    ecs::Filter<ecs::Inc<Character, DieCmd>> _filter{this};
    ecs::WorldRef _world{this};
};

}  // namespace client
