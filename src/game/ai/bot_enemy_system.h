#pragma once
// The enemies' brain, evaluated for all of them every 0.3 s: wait idle until the eye sees someone,
// ask it for the nearest, attack (in melee or from range, as BotEnemyNewTargetSystem decides), keep
// asking for the nearest while attacking, and go back to idle when nothing is left in sight. A
// decision is carried out at the evaluation after it is made.
#include "ecs/ecs.h"
#include "game/data/components.h"

namespace client {

class BotEnemySystem : public ecs::System {
  public:
    static constexpr float kPeriod = 0.3f;  // seconds between evaluations

    void Run() override;

  private:
    using State = Enemy::State;

    void ChangeState(ecs::Entity enemy, Enemy& e, const Character& ch, const EyeArea& eye);
    static void Decide(Enemy& e, EyeArea& eye);

    ecs::Filter<ecs::Inc<Enemy, Character, EyeArea>> _filter{this};
    ecs::WorldRef _world{this};
    float updateTimer = 0;
};

}  // namespace client
