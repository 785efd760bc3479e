#pragma once
// Starts, re-aims and stops ranged attacks (the hero's and ranged enemies'). A start switches the
// animator's ranged loop on and turns the shooter towards its target; a start while shooting
// re-aims with the same facing entity; a stop switches the loop off and ends the facing. Starts are
// handled before stops, so both in one frame leave the shooter stopped.
#include "ecs/ecs.h"
#include "game/data/components.h"

namespace client {

class BotRemoteAttackSystem : public ecs::System {
  public:
    static constexpr float kFacingSpeed = 360;  // degrees per second

    void Run() override;

  private:
    void Start(const BotRemoteAttackStartCmd& cmd);
    static void Stop(const BotRemoteAttackStopCmd& cmd);

    ecs::Filter<ecs::Inc<BotRemoteAttackStartCmd>> _startFilter{this};
    ecs::Filter<ecs::Inc<BotRemoteAttackStopCmd>> _stopFilter{this};
    ecs::WorldRef _world{this};
};

}  // namespace client
