#pragma once
// Reacts to an enemy's eye picking a new target: an idle enemy chooses its way of fighting by its
// BotView.attackType, a shooting one is re-aimed. A melee attack reads the eye's target by itself.
#include "ecs/ecs.h"
#include "game/data/components.h"

namespace client {

class BotEnemyNewTargetSystem : public ecs::System {
  public:
    void Run() override;

  private:
    ecs::Filter<ecs::Inc<Enemy, EyeAreaUpdateTargetEvent>> _newTargetFilter{this};
    ecs::WorldRef _world{this};
};

}  // namespace client
