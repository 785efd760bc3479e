#pragma once
// Re-aims the hero's ranged attack when his eye picks a new target while he is attacking. The
// eye's event is raised later in the schedule, so the hero re-aims in the frame after.
#include "ecs/ecs.h"
#include "game/data/components.h"

namespace client {

class PlayerUpdateTargetSystem : public ecs::System {
  public:
    void Run() override;

  private:
    ecs::Filter<ecs::Inc<Player, EyeAreaUpdateTargetEvent>> _filter{this};
    ecs::WorldRef _world{this};
};

}  // namespace client
