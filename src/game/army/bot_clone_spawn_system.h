#pragma once
// Turns every clone spawn order of the gathering cycle into a clone, in the same frame. No cap
// here: the gathering cycle keeps the count under it.
#include "ecs/ecs.h"
#include "game/data/components.h"
#include "game/data/scene_data.h"

namespace client {

class BotClone_Spawn_System : public ecs::System {
  public:
    void Run() override;

  private:
    ecs::Filter<ecs::Inc<BotClone_Spawn_Cmd>> _filter{this};
    ecs::WorldRef _world{this};
    ecs::Inject<SceneData> _sceneData{this};
};

}  // namespace client
