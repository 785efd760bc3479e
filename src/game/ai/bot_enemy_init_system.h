#pragma once
// Makes the level's enemies when the world starts: every active child of SceneData.botsParent
// becomes an entity with Character, Enemy and EyeArea. Then it makes the level's one GameState,
// which marks the level as in play, with the number of enemy objects the level began with
// (inactive ones included).
#include "ecs/ecs.h"
#include "game/data/components.h"
#include "game/data/scene_data.h"

namespace client {

class BotEnemyInitSystem : public ecs::System {
  public:
    void Init() override;

  private:
    void MakeEnemy(engine::Transform& child);

    ecs::WorldRef _world{this};
    ecs::Inject<SceneData> _sceneData{this};
};

}  // namespace client
