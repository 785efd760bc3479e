#pragma once
// The super blow lands on its animation's hit frame: every collider of the striker's bullet layers
// inside the blow's radius takes the blow's damage on its character (a character with two such
// colliders takes it twice). The hero's blows are marked so that their kills do not recharge it.
#include <array>
#include <memory>

#include "ecs/ecs.h"
#include "game/data/components.h"

namespace client {

class CharacterSuperBlowSystem : public ecs::System {
  public:
    static constexpr int kMaxHits = 32;  // colliders hit by one blow; more in reach are left out

    void Init() override;
    void Run() override;

  private:
    ecs::Filter<ecs::Inc<Character, CharacerAnimSuperBlowEvent>> _filter{this};
    ecs::WorldRef _world{this};
    std::unique_ptr<std::array<engine::Collider*, kMaxHits>> _cachedColliders;
};

}  // namespace client
