#pragma once
// Turns the hit moments of melee attack animations into damage: each AnimatorMeleeAttackEvent adds
// the attacker's damage to a DamageCmd on its eye's current target (hits of one frame on one
// target add up in one command) and shows the hit effect. Hits are not tested for distance or
// facing.
#include "ecs/ecs.h"
#include "game/data/components.h"
#include "game/data/scene_data.h"

namespace client {

class AnimatorMeleeAtackSystem : public ecs::System {
  public:
    // Hit effects made at level load, so the first fights make none (a big battle grows the pool).
    static constexpr int kHitEffectsAhead = 32;

    void Init() override;
    void Run() override;

  private:
    void Hit(ecs::Entity attacker, const EyeArea& eye, const BotMeleeAttack& attack);

    ecs::Filter<ecs::Inc<EyeArea, AnimatorMeleeAttackEvent, BotMeleeAttack>> _filter{this};
    ecs::Inject<SceneData> _sceneData{this};
};

}  // namespace client
