#pragma once
// Takes every living clone off the field at once (super blow, attack fly, won level): each vanishes
// with its spawn effect instead of dying. It is marked dead at once and hidden by the destruction
// step in the next frame. Any number of requests in one frame make one removal.
#include "ecs/ecs.h"
#include "game/data/components.h"

namespace client {

class BotAllRemoveSystem : public ecs::System {
  public:
    void Run() override;

  private:
    ecs::Filter<ecs::Inc<BotsCloneRemoveCmd>> _botsCloneRemoveFilter{this};
    ecs::Filter<ecs::Inc<Bot_PlayerClone>, ecs::Exc<DieFlag>> _botCloneFilter{this};
    ecs::WorldRef _world{this};
};

}  // namespace client
