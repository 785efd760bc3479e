#pragma once
// The hero's finishing move on an enemy that waits at zero health: he turns to it, plays the
// attack-fly animation under root motion, throws five projectiles through its head (one per launch
// point, 0.2 s apart, at most one a frame) and the enemy dies after the fifth. The projectiles are
// only seen; the kill is a DieCmd.
#include "ecs/ecs.h"
#include "game/data/components.h"

namespace client {

class CharacterView;

class CharacterAttackFlySystem : public ecs::System {
  public:
    static constexpr float deltaSpawnBullet = 0.2f;  // seconds between two projectiles
    static constexpr float kWaitFly = 0.5f;          // seconds from the turn to the first throw time
    static constexpr float kTurnTime = 0.5f;
    static constexpr float kBulletFlight = 0.7f;  // seconds a projectile flies and lives
    static constexpr int kBulletCount = 5;

    void Run() override;

  private:
    // False when there is no living character to finish.
    static bool Begin(const Character& attacker, CharacterAttackFly& fly);
    void Throw(const Character& attacker, const CharacterAttackFly& fly);

    ecs::Filter<ecs::Inc<Character, CharacterAttackFly>> _filter{this};
    ecs::WorldRef _world{this};
};

}  // namespace client
