#pragma once
// Counts invulnerability down in half-second ticks on one clock shared by every character, so an
// invulnerability of T seconds ends between T - 0.5 and T seconds after it was set.
#include "ecs/ecs.h"
#include "game/data/components.h"

namespace client {

class CharacterIgnoreDamageSystem : public ecs::System {
  public:
    static constexpr float periodUpdate = 0.5f;  // seconds

    void Run() override;

  private:
    ecs::Filter<ecs::Inc<Character>> _characterFilter{this};
    float updateTime = 0;  // seconds since the last tick; the remainder carries over
};

}  // namespace client
