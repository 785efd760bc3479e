#pragma once
// The batch spawner of the fill-and-release gathering: a PlayerCloneCmd makes `count` clones, one
// every 0.15 s, on the hero's spawn points in a shuffled order, and then goes.
#include "ecs/ecs.h"
#include "game/data/components.h"
#include "game/data/scene_data.h"

namespace client {

class Bot_PlayerCloneSpawnSystem : public ecs::System {
  public:
    static constexpr float kSpawnInterval = 0.15f;  // seconds between two clones of a batch

    void Run() override;

  private:
    ecs::Filter<ecs::Inc<PlayerCloneCmd>> _cloneFilter{this};
    ecs::WorldRef _world{this};
    ecs::Inject<SceneData> _sceneData{this};
};

}  // namespace client
