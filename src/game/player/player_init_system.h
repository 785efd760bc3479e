#pragma once
// Makes the hero's entity from the hero object of the scene. It runs first of all init steps, so
// every later one finds the hero.
#include "ecs/ecs.h"
#include "game/data/components.h"
#include "game/data/scene_data.h"

namespace client {

class PlayerInitSystem : public ecs::System {
  public:
    void Init() override;

  private:
    ecs::WorldRef _world{this};
    ecs::Inject<SceneData> _sceneData{this};
};

}  // namespace client
