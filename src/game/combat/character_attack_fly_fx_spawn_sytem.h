#pragma once
// Shows the attack fly's impact effects once their delay has run out. The effect instances remove
// themselves (see effect_spawn.h).
#include "ecs/ecs.h"
#include "game/data/components.h"
#include "game/data/scene_data.h"

namespace client {

class CharacterAttackFlyFxSpawnSytem : public ecs::System {
  public:
    void Run() override;

  private:
    ecs::Filter<ecs::Inc<CharacterAttackFlyFxSpawn>> _fitler{this};
    ecs::WorldRef _world{this};
    ecs::Inject<SceneData> _sceneData{this};
};

}  // namespace client
