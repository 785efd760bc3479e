#pragma once
// Melee fighting of clones and melee enemies. An attacker with BotMeleeAttack chases its eye's
// current target, switches the attack loop on within reach and faces the target while it swings,
// and chases again when the target steps away. Stop orders are taken every frame; the attackers
// are evaluated together every 0.2 s, and a decision is carried out at the evaluation after it.
#include "ecs/ecs.h"
#include "game/data/components.h"

namespace client {

class BotMeleeAttackSystem : public ecs::System {
  public:
    static constexpr float kPeriod = 0.2f;           // seconds between evaluations
    static constexpr float kReachHysteresis = 0.3f;  // metres past the reach before chasing again
    static constexpr float kFacingSpeed = 360;       // degrees per second

    void Run() override;

  private:
    using State = BotMeleeAttack::State;

    void Stop(const BotMeleeAttackStopCmd& cmd);
    void Evaluate(Character& ch, EyeArea& eye, BotMeleeAttack& attack);
    void ChangeState(Character& ch, const EyeArea& eye, BotMeleeAttack& attack);

    ecs::Filter<ecs::Inc<Character, BotMeleeAttack, EyeArea>, ecs::Exc<DieFlag>> _meleeFilter{this};
    ecs::Filter<ecs::Inc<BotMeleeAttackStopCmd>> _delFilter{this};
    ecs::WorldRef _world{this};
    float updateTimer = 0;
};

}  // namespace client
